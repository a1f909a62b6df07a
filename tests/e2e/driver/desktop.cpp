/*
 * Lists a process's top-level windows by passing a filter through EnumWindows, and the lookups by
 * title and by tooltip class are built on that list. Titles and class names are read into fixed
 * buffers, the owning process and thread are taken from the window, and a WM_NULL sent with a
 * timeout tells a live window from a hung one.
 */
#include "driver/desktop.h"

namespace pemka::e2e {
namespace {

// Reaches the callback through EnumWindows' LPARAM, carrying the filter in and the matches out; it
// lives on the caller's stack for that one call.
struct EnumQuery {
  DWORD pid;
  bool visibleOnly;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto& query = *reinterpret_cast<EnumQuery*>(param);
  if (ProcessOf(hwnd) == query.pid && (!query.visibleOnly || IsWindowVisible(hwnd))) {
    query.found.push_back(hwnd);
  }
  // Returning TRUE keeps the enumeration going, so every top-level window is checked.
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindowsOf(DWORD pid, bool visibleOnly) {
  EnumQuery query{pid, visibleOnly, {}};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

HWND FindVisibleWindow(DWORD pid, const std::wstring& title) {
  for (HWND hwnd : TopLevelWindowsOf(pid, true)) {
    if (WindowTitle(hwnd) == title) return hwnd;
  }
  return nullptr;
}

std::wstring WindowTitle(HWND hwnd) {
  // For another process's window this reads the stored text and sends no message.
  wchar_t buffer[512];
  int n = GetWindowTextW(hwnd, buffer, 512);
  // A failed read and an empty title both give 0, and both come back as an empty string; titles
  // past 511 characters are cut.
  return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::wstring ClassName(HWND hwnd) {
  wchar_t buffer[256];
  int n = GetClassNameW(hwnd, buffer, 256);
  return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

DWORD ProcessOf(HWND hwnd) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  return pid;
}

DWORD ThreadOf(HWND hwnd) { return GetWindowThreadProcessId(hwnd, nullptr); }

std::vector<std::wstring> ShownTooltipTexts(DWORD pid) {
  std::vector<std::wstring> texts;
  for (HWND hwnd : TopLevelWindowsOf(pid, true)) {
    // The class name is compared without regard to case.
    if (_wcsicmp(ClassName(hwnd).c_str(), L"tooltips_class32") != 0) continue;
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    // SMTO_ABORTIFHUNG and the 1000 ms limit keep a hung tooltip from stalling the test; only
    // texts whose send succeeded are kept.
    if (SendMessageTimeoutW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                            1000, &copied))
      texts.emplace_back(text);
  }
  return texts;
}

bool Responds(HWND hwnd, DWORD timeoutMs) {
  DWORD_PTR result = 0;
  // WM_NULL does nothing, so a nonzero return only shows that the thread handled a message in
  // time.
  return SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs,
                             &result) != 0;
}

std::wstring ShownTooltipText(DWORD pid, std::wstring_view start) {
  for (HWND h : TopLevelWindowsOf(pid, true)) {
    if (lstrcmpiW(ClassName(h).c_str(), L"tooltips_class32") != 0) continue;
    wchar_t text[256] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(h, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                        &copied);
    // The buffer starts zeroed, so a failed send reads as an empty text, which matches only an
    // empty `start`.
    if (std::wstring_view(text).starts_with(start)) return text;
  }
  return {};
}

}  // namespace pemka::e2e
