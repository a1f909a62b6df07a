#include "presets/win32/window_events_win32.h"

namespace pemka {

namespace {

WindowEventHook* current = nullptr;

}  // namespace

WindowEventHook::WindowEventHook(std::function<void(WindowEvent, HWND)> onEvent)
    : onEvent_(std::move(onEvent)) {
  current = this;
  // Three ranges, so the events between them (focus, selection, value changes, ...) are never
  // sent to this program at all.
  constexpr DWORD kRanges[3][2] = {
      {EVENT_SYSTEM_MOVESIZESTART, EVENT_SYSTEM_MOVESIZESTART},
      {EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW},
      {EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE},
  };
  for (int i = 0; i < 3; ++i) {
    hooks_[i] = SetWinEventHook(kRanges[i][0], kRanges[i][1], nullptr, Callback, 0, 0,
                                WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    if (!hooks_[i]) ok_ = false;
  }
}

WindowEventHook::~WindowEventHook() {
  for (HWINEVENTHOOK h : hooks_)
    if (h) UnhookWinEvent(h);
  if (current == this) current = nullptr;
}

void CALLBACK WindowEventHook::Callback(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject,
                                        LONG idChild, DWORD, DWORD) {
  // The window itself, not its caret, cursor, scroll bars or other parts.
  if (!current || !hwnd || idObject != OBJID_WINDOW || idChild != CHILDID_SELF) return;
  WindowEvent what;
  switch (event) {
    case EVENT_OBJECT_CREATE:
      what = WindowEvent::Created;
      break;
    case EVENT_OBJECT_SHOW:
      what = WindowEvent::Shown;
      break;
    case EVENT_OBJECT_LOCATIONCHANGE:
      what = WindowEvent::Moved;
      break;
    case EVENT_OBJECT_DESTROY:
      what = WindowEvent::Destroyed;
      break;
    case EVENT_SYSTEM_MOVESIZESTART:
      what = WindowEvent::UserMoveStarted;
      break;
    default:
      return;
  }
  // Top-level windows only; a destroyed window can no longer be asked.
  if (what != WindowEvent::Destroyed && GetAncestor(hwnd, GA_ROOT) != hwnd) return;
  current->onEvent_(what, hwnd);
}

}  // namespace pemka
