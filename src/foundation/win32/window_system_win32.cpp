#include "foundation/win32/window_system_win32.h"

#include <windows.h>

#include "foundation/utf16_text.h"
#include "foundation/win32/system_function.h"
#include "foundation/win32/unique_handle.h"
#include "foundation/win_constants.h"

namespace pemka {
namespace {

static_assert(win::kWsCaption == WS_CAPTION && win::kWsThickFrame == WS_THICKFRAME &&
              win::kWsExLayered == WS_EX_LAYERED && win::kGwHwndNext == GW_HWNDNEXT &&
              win::kSwpAsyncWindowPos == SWP_ASYNCWINDOWPOS && win::kLwaAlpha == LWA_ALPHA &&
              win::kScMaximize == SC_MAXIMIZE && win::kEmLimitText == EM_LIMITTEXT &&
              win::kIdYes == IDYES && win::kMbIconError == MB_ICONERROR &&
              win::kColorBtnFace == COLOR_BTNFACE && win::kGwlExStyle == GWL_EXSTYLE);

HWND H(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle W(HWND h) { return reinterpret_cast<WindowHandle>(h); }

constexpr DWORD kDwmCloaked = 14;             // DWMWA_CLOAKED
constexpr DWORD kDwmExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS

// The integrity level of a process (its mandatory label's last sub-authority: 0x2000 medium,
// 0x3000 high); nullopt when it cannot be read.
std::optional<DWORD> IntegrityOf(HANDLE process) {
  HANDLE opened = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &opened)) return std::nullopt;
  const win32::UniqueHandle token = win32::Adopt<win32::UniqueHandle>(opened);
  std::optional<DWORD> level;
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
  if (size >= sizeof(TOKEN_MANDATORY_LABEL) && size < 4096) {
    alignas(TOKEN_MANDATORY_LABEL) unsigned char buffer[4096];
    auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer);
    if (::GetTokenInformation(token.get(), TokenIntegrityLevel, buffer, size, &size) &&
        ::IsValidSid(label->Label.Sid)) {
      const UCHAR count = *::GetSidSubAuthorityCount(label->Label.Sid);
      if (count > 0) level = *::GetSidSubAuthority(label->Label.Sid, count - 1u);
    }
  }
  return level;
}

}  // namespace

WindowHandle Win32WindowSystem::WindowFromPoint(Point p) {
  return W(::WindowFromPoint(POINT{p.x, p.y}));
}

Point Win32WindowSystem::GetCursorPos() {
  POINT p{};
  ::GetCursorPos(&p);
  return {p.x, p.y};
}

WindowHandle Win32WindowSystem::GetParent(WindowHandle h) { return W(::GetParent(H(h))); }

WindowHandle Win32WindowSystem::GetWindow(WindowHandle h, unsigned relation) {
  return W(::GetWindow(H(h), relation));
}

WindowHandle Win32WindowSystem::GetForegroundWindow() { return W(::GetForegroundWindow()); }

std::string Win32WindowSystem::GetProcessImageName(WindowHandle h) {
  DWORD pid = 0;
  if (!::GetWindowThreadProcessId(H(h), &pid)) return {};
  const win32::UniqueHandle process = win32::Adopt<win32::UniqueHandle>(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return {};
  wchar_t path[MAX_PATH * 2];
  DWORD size = MAX_PATH * 2;
  if (!::QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
  std::u16string_view full(reinterpret_cast<const char16_t*>(path), size);
  const size_t slash = full.find_last_of(u"\\/");
  return ToUtf8(slash == std::u16string_view::npos ? full : full.substr(slash + 1));
}

WindowHandle Win32WindowSystem::GetDesktopWindow() { return W(::GetDesktopWindow()); }

WindowHandle Win32WindowSystem::FindWindowByTitle(const std::string& title) {
  std::u16string wide = ToUtf16(title);
  return W(::FindWindowW(nullptr, reinterpret_cast<const wchar_t*>(wide.c_str())));
}

bool Win32WindowSystem::IsWindow(WindowHandle h) { return ::IsWindow(H(h)) != FALSE; }

bool Win32WindowSystem::IsWindowVisible(WindowHandle h) { return ::IsWindowVisible(H(h)) != FALSE; }

bool Win32WindowSystem::BelongsToOtherProcess(WindowHandle h) {
  DWORD pid = 0;
  if (!::GetWindowThreadProcessId(H(h), &pid)) return false;
  return pid != ::GetCurrentProcessId();
}

bool Win32WindowSystem::IsCloaked(WindowHandle h) {
  const auto get = win32::Late<win32::kDwmGetWindowAttribute>();
  if (!get) return false;
  DWORD cloaked = 0;
  if (FAILED(get(H(h), kDwmCloaked, &cloaked, sizeof cloaked))) return false;
  return cloaked != 0;
}

bool Win32WindowSystem::IsHungAppWindow(WindowHandle h) {
  const auto isHung = win32::Late<win32::kIsHungAppWindow>();
  return isHung && isHung(H(h));
}

Rect Win32WindowSystem::GetWindowRect(WindowHandle h) {
  RECT r{};
  if (!::GetWindowRect(H(h), &r)) return {};
  return {r.left, r.top, r.right, r.bottom};
}

std::optional<Rect> Win32WindowSystem::GetVisibleFrame(WindowHandle h) {
  const auto get = win32::Late<win32::kDwmGetWindowAttribute>();
  RECT r{};
  if (!get || FAILED(get(H(h), kDwmExtendedFrameBounds, &r, sizeof r)) || r.right <= r.left ||
      r.bottom <= r.top)
    return std::nullopt;
  return Rect{r.left, r.top, r.right, r.bottom};
}

std::optional<Rect> Win32WindowSystem::GetClientArea(WindowHandle h) {
  RECT r{};
  POINT origin{};
  if (!::GetClientRect(H(h), &r) || !::ClientToScreen(H(h), &origin)) return std::nullopt;
  return Rect{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
}

bool Win32WindowSystem::IsOfHigherIntegrity(WindowHandle h) {
  DWORD pid = 0;
  if (!::GetWindowThreadProcessId(H(h), &pid) || pid == ::GetCurrentProcessId()) return false;
  const win32::UniqueHandle process = win32::Adopt<win32::UniqueHandle>(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return false;
  const std::optional<DWORD> theirs = IntegrityOf(process.get());
  const std::optional<DWORD> ours = IntegrityOf(::GetCurrentProcess());
  return theirs && ours && *theirs > *ours;
}

std::int32_t Win32WindowSystem::GetWindowLongValue(WindowHandle h, int index) {
  return ::GetWindowLongW(H(h), index);
}

// For another program's window this reads the title the system keeps, without sending a
// message, so a hung window cannot block it.
std::string Win32WindowSystem::GetWindowTextUtf8(WindowHandle h) {
  // Most titles fit a small buffer: one call reads them; a longer one is read at its length.
  wchar_t small[256];
  int n = ::GetWindowTextW(H(h), small, 256);
  if (n <= 0) return {};
  if (n < 255)
    return ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(small), static_cast<size_t>(n)));
  int length = ::GetWindowTextLengthW(H(h));
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  n = ::GetWindowTextW(H(h), reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return ToUtf8(text);
}

bool Win32WindowSystem::IsZoomed(WindowHandle h) { return ::IsZoomed(H(h)) != FALSE; }
bool Win32WindowSystem::IsIconic(WindowHandle h) { return ::IsIconic(H(h)) != FALSE; }

namespace {

// Changing the place or show state of another thread's window waits until that window answers.
// A window the system already reports hung, or one that does not answer a message within a short
// bound (the system takes about five seconds to call a window hung), gets the change posted, so
// Pemka never waits on it.
bool NotAnswering(HWND h) {
  DWORD pid = 0;
  DWORD thread = ::GetWindowThreadProcessId(h, &pid);
  if (!thread || thread == ::GetCurrentThreadId()) return false;
  static const auto isHung = win32::Late<win32::kIsHungAppWindow>();
  if (isHung && isHung(h)) return true;
  DWORD_PTR ignored = 0;
  return !::SendMessageTimeoutW(h, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                kAnswerProbeTimeoutMs, &ignored) &&
         ::IsWindow(h);
}

}  // namespace

bool Win32WindowSystem::SetWindowPos(WindowHandle h, std::intptr_t insertAfter, std::int32_t x,
                                     std::int32_t y, std::int32_t cx, std::int32_t cy,
                                     std::uint32_t flags) {
  if (NotAnswering(H(h))) flags |= SWP_ASYNCWINDOWPOS;
  return ::SetWindowPos(H(h), reinterpret_cast<HWND>(insertAfter), x, y, cx, cy, flags) != FALSE;
}

bool Win32WindowSystem::MoveWindow(WindowHandle h, std::int32_t x, std::int32_t y, std::int32_t cx,
                                   std::int32_t cy, bool repaint) {
  if (NotAnswering(H(h))) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS | (repaint ? 0 : SWP_NOREDRAW);
    return ::SetWindowPos(H(h), nullptr, x, y, cx, cy, flags) != FALSE;
  }
  return ::MoveWindow(H(h), x, y, cx, cy, repaint) != FALSE;
}

Point Win32WindowSystem::ScreenToClient(WindowHandle h, Point screen) {
  POINT p{screen.x, screen.y};
  ::ScreenToClient(H(h), &p);
  return {p.x, p.y};
}

bool Win32WindowSystem::ShowWindow(WindowHandle h, int command) {
  if (NotAnswering(H(h))) return ::ShowWindowAsync(H(h), command) != FALSE;
  return ::ShowWindow(H(h), command) != FALSE;
}

bool Win32WindowSystem::OpenIcon(WindowHandle h) {
  if (NotAnswering(H(h))) return ::IsIconic(H(h)) && ::ShowWindowAsync(H(h), SW_RESTORE) != FALSE;
  return ::OpenIcon(H(h)) != FALSE;
}

bool Win32WindowSystem::SetForegroundWindow(WindowHandle h) {
  return ::SetForegroundWindow(H(h)) != FALSE;
}

// A style change on another thread's window sends it messages and waits for them: a window
// that does not answer keeps its style, and the call reports failure (0, as SetWindowLong does).
std::int32_t Win32WindowSystem::SetWindowLongValue(WindowHandle h, int index, std::int32_t value) {
  if (NotAnswering(H(h))) return 0;
  return ::SetWindowLongW(H(h), index, value);
}

std::optional<std::intptr_t> Win32WindowSystem::SendMessageBounded(WindowHandle h,
                                                                   std::uint32_t message,
                                                                   std::uintptr_t wParam,
                                                                   std::intptr_t lParam,
                                                                   std::uint32_t timeoutMs) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(H(h), message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             timeoutMs, &result))
    return std::nullopt;
  return static_cast<std::intptr_t>(result);
}

bool Win32WindowSystem::SetLayeredWindowAttributes(WindowHandle h, std::uint32_t colorKey,
                                                   std::uint8_t alpha, std::uint32_t flags) {
  static const auto set = win32::Late<win32::kSetLayeredWindowAttributes>();
  // Like a style change, it may wait for the window.
  return set && !NotAnswering(H(h)) && set(H(h), colorKey, alpha, flags);
}

bool Win32WindowSystem::CanReadTranslucency() {
  return win32::Late<win32::kGetLayeredWindowAttributes>() != nullptr;
}

std::optional<LayeredAttributes> Win32WindowSystem::GetLayeredWindowAttributes(WindowHandle h) {
  const auto get = win32::Late<win32::kGetLayeredWindowAttributes>();
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!get || !get(H(h), &key, &alpha, &flags)) return std::nullopt;
  return LayeredAttributes{key, alpha, flags};
}

Rect Win32WindowSystem::GetWorkArea() {
  RECT r{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {r.left, r.top, r.right, r.bottom};
}

namespace {
// A plain function with the system's calling convention (a lambda has none on 32-bit Windows).
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (::GetMonitorInfoW(monitor, &info)) {
    const RECT& w = info.rcWork;
    reinterpret_cast<std::vector<Rect>*>(param)->push_back({w.left, w.top, w.right, w.bottom});
  }
  return TRUE;
}
}  // namespace

std::vector<Rect> Win32WindowSystem::GetMonitorWorkAreas() {
  std::vector<Rect> areas;
  ::EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

Rect Win32WindowSystem::GetScreenRect() {
  return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

std::int32_t Win32WindowSystem::GetOsMajorVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = 148;
  ::GetVersionExA(&info);
  return static_cast<std::int32_t>(info.dwMajorVersion);
}

}  // namespace pemka
