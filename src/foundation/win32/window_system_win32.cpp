/*
 * Implements WindowSystem on Win32 by turning each WindowHandle into an HWND and calling the
 * matching system function. Reads go straight to the system; dwmapi and the layered-window
 * functions are looked up late, so their answers fall back to false or nullopt where the system
 * lacks them. Position, show, style, system-command and translucency changes are packed into a
 * win32::WindowChange and handed to win32::MakeChange with a wait from Wait. That wait shrinks to
 * what remains of a deadline opened by BeginDeadline and closed by EndDeadline. CheckAnswering and
 * SendMessageBounded first ask win32::AwaitingChange, so such a window gets no further message.
 */
#include "foundation/win32/window_system_win32.h"

#include <windows.h>

#include <algorithm>

#include "foundation/utf16_text.h"
#include "foundation/win32/foreign_change_win32.h"
#include "foundation/win32/system_function.h"
#include "foundation/win32/unique_handle.h"
#include "foundation/win_constants.h"

namespace pemka {
namespace {

// The win:: constants let code without windows.h pass these values; the build fails here if any of
// them differs from the system's.
static_assert(win::kWsCaption == WS_CAPTION && win::kWsThickFrame == WS_THICKFRAME &&
              win::kWsExLayered == WS_EX_LAYERED && win::kWsExToolWindow == WS_EX_TOOLWINDOW &&
              win::kGwHwndNext == GW_HWNDNEXT && win::kSwpAsyncWindowPos == SWP_ASYNCWINDOWPOS &&
              win::kLwaAlpha == LWA_ALPHA && win::kScMaximize == SC_MAXIMIZE &&
              win::kEmLimitText == EM_LIMITTEXT && win::kIdYes == IDYES &&
              win::kMbIconError == MB_ICONERROR && win::kColorBtnFace == COLOR_BTNFACE &&
              win::kGwlExStyle == GWL_EXSTYLE);

// WindowHandle and HWND carry the same pointer value; H and W only reinterpret it in either
// direction.
HWND H(WindowHandle h) { return reinterpret_cast<HWND>(h); }
WindowHandle W(HWND h) { return reinterpret_cast<WindowHandle>(h); }

using ChangeKind = win32::WindowChange::Kind;

// Attribute numbers passed to the late-found DwmGetWindowAttribute in IsCloaked and
// GetVisibleFrame.
constexpr DWORD kDwmCloaked = 14;             // DWMWA_CLOAKED
constexpr DWORD kDwmExtendedFrameBounds = 9;  // DWMWA_EXTENDED_FRAME_BOUNDS

// The integrity level of a process (its mandatory label's last sub-authority: 0x2000 medium,
// 0x3000 high); nullopt when it cannot be read.
std::optional<DWORD> IntegrityOf(HANDLE process) {
  HANDLE opened = nullptr;
  if (!::OpenProcessToken(process, TOKEN_QUERY, &opened)) return std::nullopt;
  // The token is adopted at once so it is closed on every return below.
  const win32::UniqueHandle token = win32::Adopt<win32::UniqueHandle>(opened);
  std::optional<DWORD> level;
  // The first call, with no buffer, only reports the size the label needs; its failure is
  // expected.
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenIntegrityLevel, nullptr, 0, &size);
  // Sizes beyond the 4096-byte stack buffer give nullopt rather than an allocation; the label's
  // SID points into that same buffer.
  if (size >= sizeof(TOKEN_MANDATORY_LABEL) && size < 4096) {
    alignas(TOKEN_MANDATORY_LABEL) unsigned char buffer[4096];
    auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer);
    if (::GetTokenInformation(token.get(), TokenIntegrityLevel, buffer, size, &size) &&
        ::IsValidSid(label->Label.Sid)) {
      // A count of zero is skipped, since count - 1u would wrap to a huge index.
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
  // A window that is gone gives thread id 0, hence an empty name.
  if (!::GetWindowThreadProcessId(H(h), &pid)) return {};
  const win32::UniqueHandle process = win32::Adopt<win32::UniqueHandle>(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return {};
  wchar_t path[MAX_PATH * 2];
  // size goes in as the buffer's capacity in characters and comes back as the path's length
  // without the terminator.
  DWORD size = MAX_PATH * 2;
  if (!::QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
  std::u16string_view full(reinterpret_cast<const char16_t*>(path), size);
  // Only the part after the last backslash or slash is kept: a path ending in \Tools\app.exe gives
  // app.exe; a path with neither is returned whole.
  const size_t slash = full.find_last_of(u"\\/");
  return ToUtf8(slash == std::u16string_view::npos ? full : full.substr(slash + 1));
}

WindowHandle Win32WindowSystem::GetDesktopWindow() { return W(::GetDesktopWindow()); }

WindowHandle Win32WindowSystem::FindWindowByTitle(const std::string& title) {
  std::u16string wide = ToUtf16(title);
  // The null class name accepts any class; only top-level windows are searched.
  return W(::FindWindowW(nullptr, reinterpret_cast<const wchar_t*>(wide.c_str())));
}

bool Win32WindowSystem::IsWindow(WindowHandle h) { return ::IsWindow(H(h)) != FALSE; }

bool Win32WindowSystem::IsWindowVisible(WindowHandle h) { return ::IsWindowVisible(H(h)) != FALSE; }

bool Win32WindowSystem::BelongsToOtherProcess(WindowHandle h) {
  DWORD pid = 0;
  // A window whose thread cannot be read, such as one already destroyed, counts as the program's
  // own.
  if (!::GetWindowThreadProcessId(H(h), &pid)) return false;
  return pid != ::GetCurrentProcessId();
}

std::optional<ProcessIdentity> Win32WindowSystem::ProcessOfWindow(WindowHandle h) {
  DWORD pid = 0;
  // Process id 0 is refused along with a failed read.
  if (!::GetWindowThreadProcessId(H(h), &pid) || !pid) return std::nullopt;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return std::nullopt;
  // The creation time pairs with the id, so a later process that reuses the id gives a different
  // identity.
  FILETIME created{}, exited{}, kernel{}, user{};
  const bool read = ::GetProcessTimes(process, &created, &exited, &kernel, &user) != 0;
  ::CloseHandle(process);
  if (!read) return std::nullopt;
  // FILETIME's two 32-bit halves joined into one 64-bit count, high half shifted up.
  return ProcessIdentity{
      pid, (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime};
}

bool Win32WindowSystem::IsCloaked(WindowHandle h) {
  // dwmapi.dll is found at the first call; where it is absent every window counts as not cloaked.
  const auto get = win32::Late<win32::kDwmGetWindowAttribute>();
  if (!get) return false;
  DWORD cloaked = 0;
  if (FAILED(get(H(h), kDwmCloaked, &cloaked, sizeof cloaked))) return false;
  // Any non-zero cloak reason counts as cloaked.
  return cloaked != 0;
}

bool Win32WindowSystem::IsShellWindow(WindowHandle h) {
  if (H(h) == ::GetShellWindow() || H(h) == ::GetDesktopWindow()) return true;
  // Class names longer than the buffer come back cut short and so match none of the names below.
  wchar_t name[64] = {};
  if (!::GetClassNameW(H(h), name, 64)) return false;
  // lstrcmpW compares with case, so only these exact spellings match.
  for (const wchar_t* shell : {L"Progman", L"WorkerW", L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"})
    if (::lstrcmpW(name, shell) == 0) return true;
  return false;
}

// The same test that CheckAnswering uses before probing.
bool Win32WindowSystem::IsHungAppWindow(WindowHandle h) { return win32::IsHung(H(h)); }

Rect Win32WindowSystem::GetWindowRect(WindowHandle h) {
  RECT r{};
  // A failed read gives an all-zero rectangle rather than an error.
  if (!::GetWindowRect(H(h), &r)) return {};
  return {r.left, r.top, r.right, r.bottom};
}

std::optional<Rect> Win32WindowSystem::GetVisibleFrame(WindowHandle h) {
  // The extended frame bounds leave out the invisible resize border that GetWindowRect includes.
  const auto get = win32::Late<win32::kDwmGetWindowAttribute>();
  RECT r{};
  // No dwmapi, a failed call, or an empty or inverted rectangle all give nullopt.
  if (!get || FAILED(get(H(h), kDwmExtendedFrameBounds, &r, sizeof r)) || r.right <= r.left ||
      r.bottom <= r.top)
    return std::nullopt;
  return Rect{r.left, r.top, r.right, r.bottom};
}

std::optional<Rect> Win32WindowSystem::GetClientArea(WindowHandle h) {
  RECT r{};
  POINT origin{};
  // GetClientRect starts at (0, 0), so right and bottom are the size; ClientToScreen of the origin
  // places it: an 800 by 600 client at screen (100, 50) gives {100, 50, 900, 650}.
  if (!::GetClientRect(H(h), &r) || !::ClientToScreen(H(h), &origin)) return std::nullopt;
  return Rect{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
}

bool Win32WindowSystem::IsOfHigherIntegrity(WindowHandle h) {
  DWORD pid = 0;
  // The program's own process is never above itself, so no token is read for it.
  if (!::GetWindowThreadProcessId(H(h), &pid) || pid == ::GetCurrentProcessId()) return false;
  const win32::UniqueHandle process = win32::Adopt<win32::UniqueHandle>(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process) return false;
  const std::optional<DWORD> theirs = IntegrityOf(process.get());
  const std::optional<DWORD> ours = IntegrityOf(::GetCurrentProcess());
  // Both levels must be known: a window at 0x3000 over a program at 0x2000 gives true, and an
  // unreadable level on either side gives false.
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
  // n counts the characters copied; 0 covers an empty title and a failed call alike.
  int n = ::GetWindowTextW(H(h), small, 256);
  if (n <= 0) return {};
  // 255 characters fill the buffer, so the title may have been cut; fewer means it is whole.
  if (n < 255)
    return ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(small), static_cast<size_t>(n)));
  // A 300-character title: the first call gives 255, length is 300, the buffer holds 301 with the
  // terminator, and the second call reads all 300.
  int length = ::GetWindowTextLengthW(H(h));
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  n = ::GetWindowTextW(H(h), reinterpret_cast<wchar_t*>(text.data()), length + 1);
  // The title can change between the calls, so the string is cut to what the second call actually
  // copied.
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return ToUtf8(text);
}

std::string Win32WindowSystem::GetClassNameUtf8(WindowHandle h) {
  // A class name has at most 256 characters.
  wchar_t name[257];
  const int n = ::GetClassNameW(H(h), name, 257);
  if (n <= 0) return {};
  return ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(n)));
}

bool Win32WindowSystem::IsZoomed(WindowHandle h) { return ::IsZoomed(H(h)) != FALSE; }
bool Win32WindowSystem::IsIconic(WindowHandle h) { return ::IsIconic(H(h)) != FALSE; }

void Win32WindowSystem::BeginDeadline(std::uint32_t ms) {
  // Opens a span that every later Wait shares until EndDeadline; opening again restarts it.
  inDeadline_ = true;
  deadlineStart_ = ::GetTickCount();
  deadlineMs_ = ms;
}

void Win32WindowSystem::EndDeadline() { inDeadline_ = false; }

std::uint32_t Win32WindowSystem::Wait(std::uint32_t bound) const {
  // Outside a deadline each call keeps its own bound.
  if (!inDeadline_) return bound;
  // Unsigned subtraction keeps spent right across the wrap of the millisecond tick count.
  const DWORD spent = ::GetTickCount() - deadlineStart_;
  // With a 1000 ms deadline and 700 ms spent, Wait(500) gives 300; once 1000 ms are spent it gives
  // 0.
  return spent >= deadlineMs_ ? 0 : std::min<std::uint32_t>(bound, deadlineMs_ - spent);
}

CallResult Win32WindowSystem::CheckAnswering(WindowHandle h) {
  // Thread 0 means the handle names no window, reported as Failed.
  const DWORD thread = ::GetWindowThreadProcessId(H(h), nullptr);
  if (!thread) return CallStatus::Failed;
  // A window of this thread needs no probe, and a send to it would run its procedure here.
  if (thread == ::GetCurrentThreadId()) return CallStatus::Done;
  // A window still awaiting an earlier change, or one the system marks hung, is not probed again.
  if (win32::AwaitingChange(H(h)) || win32::IsHung(H(h))) return CallStatus::NotAnswering;
  const std::uint32_t wait = Wait(kAnswerProbeTimeoutMs);
  DWORD_PTR ignored = 0;
  // WM_NULL does nothing, so a reply only shows the thread is pumping messages; SMTO_ABORTIFHUNG
  // returns at once for a hung thread, and a wait of 0 skips the send.
  if (wait > 0 &&
      ::SendMessageTimeoutW(H(h), WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, wait, &ignored))
    return CallStatus::Done;
  // Without a reply, a window that still exists is not answering and one that vanished meanwhile
  // is Failed.
  return ::IsWindow(H(h)) ? CallStatus::NotAnswering : CallStatus::Failed;
}

// Every change below goes through MakeChange, which bounds it on a window of another thread.

CallResult Win32WindowSystem::SetWindowPos(WindowHandle h, std::intptr_t insertAfter,
                                           std::int32_t x, std::int32_t y, std::int32_t cx,
                                           std::int32_t cy, std::uint32_t flags) {
  // insertAfter carries an HWND or one of the system's special z-order values, cast back
  // unchanged.
  win32::WindowChange c{.kind = ChangeKind::Place,
                        .hwnd = H(h),
                        .insertAfter = reinterpret_cast<HWND>(insertAfter),
                        .x = x,
                        .y = y,
                        .cx = cx,
                        .cy = cy,
                        .flags = flags};
  // The change gets the foreign-message bound or the deadline's remainder, whichever is shorter.
  return win32::MakeChange(c, Wait(kForeignMessageTimeoutMs));
}

CallResult Win32WindowSystem::MoveWindow(WindowHandle h, std::int32_t x, std::int32_t y,
                                         std::int32_t cx, std::int32_t cy, bool repaint) {
  win32::WindowChange c{.kind = ChangeKind::Move,
                        .hwnd = H(h),
                        .x = x,
                        .y = y,
                        .cx = cx,
                        .cy = cy,
                        .repaint = repaint};
  return win32::MakeChange(c, Wait(kForeignMessageTimeoutMs));
}

Point Win32WindowSystem::ScreenToClient(WindowHandle h, Point screen) {
  POINT p{screen.x, screen.y};
  ::ScreenToClient(H(h), &p);
  return {p.x, p.y};
}

CallResult Win32WindowSystem::ShowWindow(WindowHandle h, int command) {
  win32::WindowChange c{.kind = ChangeKind::Show, .hwnd = H(h), .command = command};
  return win32::MakeChange(c, Wait(kForeignMessageTimeoutMs));
}

CallResult Win32WindowSystem::OpenIcon(WindowHandle h) {
  win32::WindowChange c{.kind = ChangeKind::OpenIcon, .hwnd = H(h)};
  return win32::MakeChange(c, Wait(kForeignMessageTimeoutMs));
}

bool Win32WindowSystem::LeaveNoChangeBehind() { return win32::TakeBackBeforeExit(); }

bool Win32WindowSystem::SetForegroundWindow(WindowHandle h) {
  // Made directly rather than through MakeChange, so no deadline bounds it.
  return ::SetForegroundWindow(H(h)) != FALSE;
}

CallResult Win32WindowSystem::SetWindowLongValue(WindowHandle h, int index, std::int32_t value) {
  win32::WindowChange c{.kind = ChangeKind::Style, .hwnd = H(h), .index = index, .value = value};
  return win32::MakeChange(c, Wait(kForeignMessageTimeoutMs));
}

CallResult Win32WindowSystem::SystemCommand(WindowHandle h, std::uint32_t command) {
  win32::WindowChange c{
      .kind = ChangeKind::SysCommand, .hwnd = H(h), .command = static_cast<int>(command)};
  return win32::MakeChange(c, Wait(kForeignMessageTimeoutMs));
}

std::optional<std::intptr_t> Win32WindowSystem::SendMessageBounded(WindowHandle h,
                                                                   std::uint32_t message,
                                                                   std::uintptr_t wParam,
                                                                   std::intptr_t lParam,
                                                                   std::uint32_t timeoutMs) {
  // A window still awaiting a change gets no further message.
  if (win32::AwaitingChange(H(h))) return std::nullopt;
  DWORD_PTR result = 0;
  // timeoutMs is used as given, not shortened by a deadline; a timeout, a hung thread or a failed
  // send all give nullopt.
  if (!::SendMessageTimeoutW(H(h), message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             timeoutMs, &result))
    return std::nullopt;
  return static_cast<std::intptr_t>(result);
}

CallResult Win32WindowSystem::SetLayeredWindowAttributes(WindowHandle h, std::uint32_t colorKey,
                                                         std::uint8_t alpha, std::uint32_t flags) {
  // Without the late-found setter no change is attempted and the call reports false.
  const auto set = win32::Late<win32::kSetLayeredWindowAttributes>();
  if (!set) return false;
  // The reader travels with the setter and may be null where the system has none.
  win32::WindowChange c{.kind = ChangeKind::Layered,
                        .hwnd = H(h),
                        .colorKey = colorKey,
                        .alpha = alpha,
                        .layeredFlags = flags,
                        .setLayered = set,
                        .getLayered = win32::Late<win32::kGetLayeredWindowAttributes>()};
  return win32::MakeChange(c, Wait(kForeignMessageTimeoutMs));
}

bool Win32WindowSystem::CanReadTranslucency() {
  // Only GetLayeredWindowAttributes is needed, looked up at the first call.
  return win32::Late<win32::kGetLayeredWindowAttributes>() != nullptr;
}

std::optional<LayeredAttributes> Win32WindowSystem::GetLayeredWindowAttributes(WindowHandle h) {
  const auto get = win32::Late<win32::kGetLayeredWindowAttributes>();
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  // nullopt both when the system has no reader and when the call fails.
  if (!get || !get(H(h), &key, &alpha, &flags)) return std::nullopt;
  return LayeredAttributes{key, alpha, flags};
}

Rect Win32WindowSystem::GetWorkArea() {
  // SPI_GETWORKAREA gives the primary monitor's work area; a failed call leaves an all-zero
  // rectangle.
  RECT r{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  return {r.left, r.top, r.right, r.bottom};
}

std::vector<Rect> Win32WindowSystem::GetMonitorWorkAreas() {
  std::vector<Rect> areas;
  // One work area per monitor, in GetMonitors' order.
  for (const Monitor& m : GetMonitors()) areas.push_back(m.work);
  return areas;
}

Rect Win32WindowSystem::GetScreenRect() {
  // The primary screen's size, anchored at (0, 0).
  return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

std::int32_t Win32WindowSystem::GetOsMajorVersion() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = 148;
  ::GetVersionExA(&info);
  return static_cast<std::int32_t>(info.dwMajorVersion);
}

// Monitors: read calls only, each monitor through GetMonitorInfoW.
namespace {

std::optional<Monitor> MonitorInfo(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // cbSize must be set before the call; a null monitor or a failed read gives nullopt.
  if (!monitor || !::GetMonitorInfoW(monitor, &info)) return std::nullopt;
  const RECT& a = info.rcMonitor;
  const RECT& w = info.rcWork;
  return Monitor{{a.left, a.top, a.right, a.bottom},
                 {w.left, w.top, w.right, w.bottom},
                 (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

// A plain function with the system's calling convention (a lambda has none on 32-bit Windows).
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  // Monitors that cannot be read are left out; TRUE keeps the enumeration going to the last
  // monitor.
  if (auto m = MonitorInfo(monitor)) reinterpret_cast<std::vector<Monitor>*>(param)->push_back(*m);
  return TRUE;
}

}  // namespace

// A null device context and clip rectangle enumerate every display monitor into the vector passed
// through param.
std::vector<Monitor> Win32WindowSystem::GetMonitors() {
  std::vector<Monitor> monitors;
  ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  return monitors;
}

// The system answers for a minimised window with the monitor of its restored rectangle.
std::optional<Monitor> Win32WindowSystem::MonitorOfWindow(WindowHandle h) {
  // A gone window gives nullopt rather than whichever monitor MONITOR_DEFAULTTONEAREST would pick.
  if (!::IsWindow(H(h))) return std::nullopt;
  return MonitorInfo(::MonitorFromWindow(H(h), MONITOR_DEFAULTTONEAREST));
}

}  // namespace pemka
