// Questions about the desktop's windows, asked from the test process.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace pemka::e2e {

// The top-level windows that belong to the process, in Z order.
std::vector<HWND> TopLevelWindowsOf(DWORD pid, bool visibleOnly);
// The visible top-level window of the process with exactly this title, or nullptr.
HWND FindVisibleWindow(DWORD pid, const std::wstring& title);

std::wstring WindowTitle(HWND hwnd);
std::wstring ClassName(HWND hwnd);
DWORD ProcessOf(HWND hwnd);
DWORD ThreadOf(HWND hwnd);

// The texts of the process's shown tooltip windows: its notice balloons and any tip on view.
std::vector<std::wstring> ShownTooltipTexts(DWORD pid);
// The text of a shown tooltip window of the process (a notice balloon) that begins with `start`;
// empty when none shows.
std::wstring ShownTooltipText(DWORD pid, std::wstring_view start);

// True when the window's thread handles a message within the timeout (a hung window does not).
bool Responds(HWND hwnd, DWORD timeoutMs);

}  // namespace pemka::e2e
