// The windows that are never targets, whichever way they are picked (a drop, the window list,
// the command line): the desktop and the shell's own windows, and Pemka's own windows. Each way
// asks these same questions, so none of them can change the task bar or Pemka itself.
#pragma once

#include "foundation/window_system.h"

namespace pemka {

// The top-level window that holds h: h itself unless it is a child window (a control, a client
// area, an MDI child).
WindowHandle RootWindowOf(WindowSystem& windows, WindowHandle h);

// The desktop and the shell's windows that make it and the task bars (on Windows Progman and
// WorkerW behind the other windows, Shell_TrayWnd and Shell_SecondaryTrayWnd; under Wine the
// desktop window and the task bar of a virtual desktop), with every window inside them.
bool IsShellWindow(WindowSystem& windows, WindowHandle h);

// A window of this process (its tooltips and balloons too, which have no owner), or a window
// inside one of Pemka's own window classes in another process: a running Pemka, seen from the
// command line.
bool IsPemkaWindow(WindowSystem& windows, WindowHandle h);

// Neither a shell window nor one of Pemka's.
bool CanBeTarget(WindowSystem& windows, WindowHandle h);

}  // namespace pemka
