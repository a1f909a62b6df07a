// A window subclass owned by an object: installed when the object is made, removed when it goes
// or when the window goes first (WM_NCDESTROY), whichever comes first. Each object has an id of
// its own, so several may hook one window and each removes only itself.
#pragma once

#include <windows.h>

#include <functional>

namespace pemka::win32 {

class WindowSubclass {
 public:
  // What the window's messages go through first; it hands on what it does not take with
  // DefSubclassProc. It sees WM_NCDESTROY too, before the subclass removes itself. The object
  // outlives every message its procedure is handling.
  using Procedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

  WindowSubclass(HWND hwnd, Procedure procedure);
  ~WindowSubclass();
  WindowSubclass(const WindowSubclass&) = delete;
  WindowSubclass& operator=(const WindowSubclass&) = delete;

  // The hooked window; null when hooking failed or once the window is gone.
  HWND window() const { return hwnd_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                               DWORD_PTR self);
  void Remove();

  HWND hwnd_ = nullptr;
  Procedure procedure_;
  UINT_PTR id_;
};

}  // namespace pemka::win32
