// The windows that are never targets, whichever way they are picked (a drop, the window list,
// the command line): the desktop and the shell's own windows, and Pemka's own windows. Each way
// asks these same questions, so none of them can change the task bar or Pemka itself.
#pragma once

#include <utility>
#include <vector>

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

// What the rules above say of one window, found out with one reading of its process, its root
// and the root's class.
struct WindowVerdict {
  bool shell = false;
  bool pemka = false;
  bool CanBeTarget() const { return !shell && !pemka; }
};
WindowVerdict JudgeWindow(WindowSystem& windows, WindowHandle h);

// Verdicts remembered by handle, for the callers that ask about the same windows again and
// again (each rebuild of the list, each move of a drag): a window's process and class never
// change, and a handle names one window for as long as that window lives.
class WindowVerdicts {
 public:
  WindowVerdict Of(WindowSystem& windows, WindowHandle h);
  // Forgets the windows not among these (those a rebuild no longer found).
  void KeepOnly(const std::vector<WindowHandle>& handles);
  void Clear() { known_.clear(); }

 private:
  std::vector<std::pair<WindowHandle, WindowVerdict>> known_;  // by handle
};

}  // namespace pemka
