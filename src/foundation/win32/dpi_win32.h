// The DPI a window is drawn at: the window's own where the system knows it per window, the
// screen's otherwise.
#pragma once

#include <windows.h>

namespace pemka::win32 {

// The screen's logical DPI (96 when it cannot be read).
int ScreenDpi();
// The window's DPI (GetDpiForWindow, looked up at run time); the screen's where the system has
// no such function or the window is null.
int WindowDpi(HWND hwnd);

}  // namespace pemka::win32
