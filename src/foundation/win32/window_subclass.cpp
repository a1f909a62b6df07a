/*
 * Installs Proc on the window through the common controls' subclass chain, with the object's
 * address as reference data. Proc hands each message to the stored procedure and unhooks after
 * WM_NCDESTROY; otherwise the destructor unhooks.
 */
#include "foundation/win32/window_subclass.h"

#include <commctrl.h>

namespace pemka::win32 {
namespace {

UINT_PTR NextSubclassId() {
  static UINT_PTR next = 0x5C00;
  return ++next;
}

}  // namespace

WindowSubclass::WindowSubclass(HWND hwnd, Procedure procedure)
    : procedure_(std::move(procedure)), id_(NextSubclassId()) {
  // hwnd_ is set only on success, so Remove does nothing for a failed hook.
  if (hwnd && SetWindowSubclass(hwnd, Proc, id_, reinterpret_cast<DWORD_PTR>(this))) hwnd_ = hwnd;
}

WindowSubclass::~WindowSubclass() { Remove(); }

void WindowSubclass::Remove() {
  if (!hwnd_) return;
  RemoveWindowSubclass(hwnd_, Proc, id_);
  hwnd_ = nullptr;
}

LRESULT CALLBACK WindowSubclass::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self) {
  auto* subclass = reinterpret_cast<WindowSubclass*>(self);
  LRESULT result = subclass->procedure_(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) subclass->Remove();
  return result;
}

}  // namespace pemka::win32
