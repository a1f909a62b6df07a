// The system's reports on other programs' top-level windows, out of context: a window shown, moved
// or sized, destroyed, and the user's move/size loop beginning. The system queues each report to
// this thread's message loop, so nothing waits on the window it is about, and nothing is asked
// of the system in between: no polling.
#pragma once

#include <windows.h>

#include <functional>

namespace pemka {

// Created stands for Shown where the system does not report showing (Wine reports only the
// creation of other programs' windows).
enum class WindowEvent { Created, Shown, Moved, Destroyed, UserMoveStarted };

class WindowEventHook {
 public:
  // One at a time: the system's callback carries no pointer of ours.
  explicit WindowEventHook(std::function<void(WindowEvent, HWND)> onEvent);
  WindowEventHook(const WindowEventHook&) = delete;
  WindowEventHook& operator=(const WindowEventHook&) = delete;
  ~WindowEventHook();
  // False when the system refused a hook.
  bool installed() const { return ok_; }

 private:
  static void CALLBACK Callback(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild,
                                DWORD, DWORD);
  std::function<void(WindowEvent, HWND)> onEvent_;
  HWINEVENTHOOK hooks_[3] = {};
  bool ok_ = true;
};

}  // namespace pemka
