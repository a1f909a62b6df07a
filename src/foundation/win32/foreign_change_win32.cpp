#include "foundation/win32/foreign_change_win32.h"

#include "foundation/win32/system_function.h"
#include "foundation/win32/unique_handle.h"

namespace pemka::win32 {
namespace {

using Kind = WindowChange::Kind;

// What the window showed before a change: what the change is taken back to.
struct Before {
  RECT rect{};
  bool topmost = false;
  bool zoomed = false;
  bool iconic = false;
  bool visible = false;
  bool layered = false;  // the layered attributes below were read
  COLORREF colorKey = 0;
  BYTE alpha = 0;
  DWORD layeredFlags = 0;
};

// A worker's change is queued, then started (the call is being made), then finished (it came
// back in time); the caller may give it up while it is queued (then it is never made) or started.
// Each step is one exchange, so whichever side gets there first decides.
enum : LONG { kQueued = 1, kStarted = 2, kFinished = 3, kGivenUp = 4 };

struct Worker {
  UniqueHandle thread;
  UniqueHandle wake;  // auto-reset: a change is waiting
  UniqueHandle done;  // auto-reset: the change came back in time
  WindowChange change;
  Before before;  // written before the change is started
  BOOL result = FALSE;
  LONG previous = 0;  // Style: the value the change replaced
  int row = -1;       // the row of the given-up table that this change holds
  volatile LONG state = kFinished;
};

// The windows of the given-up changes. The calling thread takes a row for every change it hands
// to a worker (kTaken) and writes the window there when it gives the change up; the row goes
// back to empty when the change came back in time, or when the worker has taken the change back.
void* volatile g_givenUp[kMaxGivenUpChanges] = {};
char g_takenMark;
void* const kTaken = &g_takenMark;

// A worker waiting for its next change; the calling thread's alone.
Worker* g_idle = nullptr;

// What each given-up change was about, kept by the calling thread for TakeBackBeforeExit.
struct GivenUp {
  WindowChange change;
  Before before;
};
GivenUp g_givenUpChanges[kMaxGivenUpChanges];

Before Capture(const WindowChange& c) {
  Before b;
  const HWND h = c.hwnd;
  switch (c.kind) {
    case Kind::Place:
    case Kind::Move:
      ::GetWindowRect(h, &b.rect);
      b.topmost = (::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
      b.visible = ::IsWindowVisible(h) != FALSE;
      break;
    case Kind::Show:
    case Kind::OpenIcon:
    case Kind::SysCommand:
      b.zoomed = ::IsZoomed(h) != FALSE;
      b.iconic = ::IsIconic(h) != FALSE;
      b.visible = ::IsWindowVisible(h) != FALSE;
      break;
    case Kind::Layered:
      b.layered = c.getLayered && (::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_LAYERED) &&
                  c.getLayered(h, &b.colorKey, &b.alpha, &b.layeredFlags);
      break;
    case Kind::Style:
      break;  // SetWindowLong gives the value it replaced
  }
  return b;
}

void Perform(Worker& w) {
  const WindowChange& c = w.change;
  switch (c.kind) {
    case Kind::Place:
      w.result = ::SetWindowPos(c.hwnd, c.insertAfter, c.x, c.y, c.cx, c.cy, c.flags);
      break;
    case Kind::Move:
      w.result = ::MoveWindow(c.hwnd, c.x, c.y, c.cx, c.cy, c.repaint);
      break;
    case Kind::Show:
      // Its result is whether the window was visible before, not whether the call worked.
      ::ShowWindow(c.hwnd, c.command);
      w.result = ::IsWindow(c.hwnd);
      break;
    case Kind::OpenIcon:
      w.result = ::OpenIcon(c.hwnd);
      break;
    case Kind::Style:
      ::SetLastError(0);
      w.previous = ::SetWindowLongW(c.hwnd, c.index, c.value);
      w.result = w.previous != 0 || ::GetLastError() == 0;
      break;
    case Kind::Layered:
      w.result = c.setLayered && c.setLayered(c.hwnd, c.colorKey, c.alpha, c.layeredFlags);
      break;
    case Kind::SysCommand:
      ::SendMessageW(c.hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(c.command), 0);
      w.result = ::IsWindow(c.hwnd);
      break;
  }
}

// Where the window's rectangle was, in its parent's client area for a child window.
POINT PlaceOf(HWND h, const Before& b) {
  POINT at{b.rect.left, b.rect.top};
  if (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD)
    ::MapWindowPoints(HWND_DESKTOP, ::GetAncestor(h, GA_PARENT), &at, 1);
  return at;
}

// The show command that brings back the show state of before, without activating the window.
int ShowCommandOf(const Before& b) {
  return !b.visible ? SW_HIDE
         : b.iconic ? SW_SHOWMINNOACTIVE
         : b.zoomed ? SW_SHOWMAXIMIZED
                    : SW_SHOWNOACTIVATE;
}

// Whether the change moves the window between the always-on-top band and the others.
bool TurnsBand(const WindowChange& c) {
  return c.kind == Kind::Place && !(c.flags & SWP_NOZORDER) &&
         (c.insertAfter == HWND_TOPMOST || c.insertAfter == HWND_NOTOPMOST);
}

// Puts back what a change that came through after it was given up did, where the window still
// shows it.
void TakeBack(const WindowChange& c, const Before& b, LONG previous) {
  const HWND h = c.hwnd;
  if (!::IsWindow(h)) return;
  switch (c.kind) {
    case Kind::Place:
    case Kind::Move: {
      UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
      HWND after = nullptr;
      if (((::GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) != b.topmost) {
        after = b.topmost ? HWND_TOPMOST : HWND_NOTOPMOST;
        flags &= ~SWP_NOZORDER;
      }
      RECT now{};
      ::GetWindowRect(h, &now);
      if (::EqualRect(&now, &b.rect)) flags |= SWP_NOMOVE | SWP_NOSIZE;
      if (!b.visible && ::IsWindowVisible(h)) flags |= SWP_HIDEWINDOW;
      if ((flags & (SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW)) ==
          (SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE))
        return;
      const POINT at = PlaceOf(h, b);
      ::SetWindowPos(h, after, at.x, at.y, b.rect.right - b.rect.left, b.rect.bottom - b.rect.top,
                     flags);
      break;
    }
    case Kind::Show:
    case Kind::OpenIcon:
    case Kind::SysCommand:
      if ((::IsZoomed(h) != FALSE) == b.zoomed && (::IsIconic(h) != FALSE) == b.iconic &&
          (::IsWindowVisible(h) != FALSE) == b.visible)
        return;
      ::ShowWindow(h, ShowCommandOf(b));
      break;
    case Kind::Style: {
      // Only the bits the change turned, and only where they still stand as it left them (the
      // system adds bits of its own to some styles).
      const LONG turned = previous ^ c.value;
      const LONG now = ::GetWindowLongW(h, c.index);
      if (turned && !((now ^ c.value) & turned))
        ::SetWindowLongW(h, c.index, (now & ~turned) | (previous & turned));
      break;
    }
    case Kind::Layered:
      if (b.layered) c.setLayered(h, b.colorKey, b.alpha, b.layeredFlags);
      break;
  }
}

// Queues, without waiting, what puts the window back as it was before a change that may still
// come through; it is handled after that change. False where the system has no way to do that
// without waiting (a style, the layered attributes).
bool QueueTakeBack(const WindowChange& c, const Before& b) {
  const HWND h = c.hwnd;
  if (!::IsWindow(h)) return true;
  switch (c.kind) {
    case Kind::Place:
    case Kind::Move: {
      UINT flags = SWP_ASYNCWINDOWPOS | SWP_NOACTIVATE | SWP_NOZORDER;
      HWND after = nullptr;
      if (TurnsBand(c)) {
        after = b.topmost ? HWND_TOPMOST : HWND_NOTOPMOST;
        flags &= ~SWP_NOZORDER;
      }
      if (!b.visible) flags |= SWP_HIDEWINDOW;
      const POINT at = PlaceOf(h, b);
      ::SetWindowPos(h, after, at.x, at.y, b.rect.right - b.rect.left, b.rect.bottom - b.rect.top,
                     flags);
      return true;
    }
    case Kind::Show:
    case Kind::OpenIcon:
    case Kind::SysCommand:
      ::ShowWindowAsync(h, ShowCommandOf(b));
      return true;
    case Kind::Style:
    case Kind::Layered:
      break;
  }
  return false;
}

DWORD WINAPI WorkerMain(void* param) {
  auto* w = static_cast<Worker*>(param);
  for (;;) {
    ::WaitForSingleObject(w->wake.get(), INFINITE);
    if (!w->change.hwnd) break;  // no longer needed
    w->before = Capture(w->change);
    // Given up before it could start: the call is not made at all.
    if (::InterlockedCompareExchange(&w->state, kStarted, kQueued) == kQueued) {
      Perform(*w);
      if (::InterlockedCompareExchange(&w->state, kFinished, kStarted) == kStarted) {
        ::SetEvent(w->done.get());
        continue;
      }
      // Given up while it ran: the caller went on without it and holds no reference to it.
      TakeBack(w->change, w->before, w->previous);
    }
    ::InterlockedExchangePointer(&g_givenUp[w->row], nullptr);
    break;
  }
  delete w;  // its events and its own thread handle too
  return 0;
}

Worker* NewWorker() {
  auto* w = new Worker;
  w->wake = Adopt<UniqueHandle>(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  w->done = Adopt<UniqueHandle>(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (w->wake && w->done)
    w->thread = Adopt<UniqueHandle>(::CreateThread(nullptr, 0, WorkerMain, w, 0, nullptr));
  if (!w->thread) {
    delete w;
    return nullptr;
  }
  return w;
}

// A free row of the given-up table, taken; -1 when every row is held.
int TakeRow() {
  for (int i = 0; i < kMaxGivenUpChanges; ++i)
    if (::InterlockedCompareExchangePointer(&g_givenUp[i], kTaken, nullptr) == nullptr) return i;
  return -1;
}

// Waits for the worker's change to come back, handling the messages sent to this thread's
// windows meanwhile: a target that is being activated, for one, tells this thread's windows
// before it goes on.
bool CameBack(HANDLE done, DWORD waitMs) {
  const DWORD start = ::GetTickCount();
  for (;;) {
    const DWORD spent = ::GetTickCount() - start;
    if (spent >= waitMs) return ::WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
    const DWORD r = ::MsgWaitForMultipleObjects(1, &done, FALSE, waitMs - spent, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return true;
    if (r != WAIT_OBJECT_0 + 1) return ::WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

bool IsHung(HWND hwnd) {
  const auto isHung = Late<kIsHungAppWindow>();
  return isHung && isHung(hwnd);
}

bool AwaitingChange(HWND hwnd) {
  if (!hwnd) return false;
  for (void* const volatile& row : g_givenUp)
    if (row == hwnd) return true;
  return false;
}

int GivenUpChanges() {
  int n = 0;
  for (void* const volatile& row : g_givenUp)
    if (row && row != kTaken) ++n;
  return n;
}

bool TakeBackBeforeExit() {
  bool nothingLeft = true;
  for (int i = 0; i < kMaxGivenUpChanges; ++i) {
    const GivenUp& g = g_givenUpChanges[i];
    void* const out = g_givenUp[i];
    if (g.change.hwnd && out == g.change.hwnd && !QueueTakeBack(g.change, g.before))
      nothingLeft = false;
  }
  return nothingLeft;
}

CallResult MakeChange(const WindowChange& change, DWORD waitMs) {
  const DWORD thread = ::GetWindowThreadProcessId(change.hwnd, nullptr);
  if (!thread || thread == ::GetCurrentThreadId()) {
    Worker here;
    here.change = change;
    Perform(here);
    return here.result != FALSE;
  }
  if (waitMs == 0 || AwaitingChange(change.hwnd) || IsHung(change.hwnd))
    return CallStatus::NotAnswering;
  const int row = TakeRow();
  if (row < 0) return CallStatus::NotAnswering;
  // The idle worker is taken out while it works, so a change asked for by a message handled
  // during the wait gets a worker of its own.
  Worker* w = g_idle ? g_idle : NewWorker();
  g_idle = nullptr;
  if (!w) {
    ::InterlockedExchangePointer(&g_givenUp[row], nullptr);
    return CallStatus::Failed;
  }
  w->change = change;
  w->row = row;
  w->state = kQueued;
  ::SetEvent(w->wake.get());
  if (!CameBack(w->done.get(), waitMs)) {
    ::InterlockedExchangePointer(&g_givenUp[row], change.hwnd);
    // From here on the worker is on its own.
    if (::InterlockedCompareExchange(&w->state, kGivenUp, kQueued) == kQueued) {
      g_givenUpChanges[row] = {};  // never made: nothing to take back
      return CallStatus::NotAnswering;
    }
    // Started (or just finished), so its note of before is written; read while the worker cannot
    // end yet.
    g_givenUpChanges[row] = {change, w->before};
    if (::InterlockedCompareExchange(&w->state, kGivenUp, kStarted) == kStarted)
      return CallStatus::NotAnswering;
    // It came back just as the wait ended: its done is set right after its state.
    ::InterlockedExchangePointer(&g_givenUp[row], kTaken);
    ::WaitForSingleObject(w->done.get(), INFINITE);
  }
  ::InterlockedExchangePointer(&g_givenUp[row], nullptr);
  const CallResult result = w->result != FALSE;
  if (g_idle) {
    // A nested change left its worker idle first; one idle worker is enough.
    w->change.hwnd = nullptr;
    ::SetEvent(w->wake.get());
  } else {
    g_idle = w;
  }
  return result;
}

}  // namespace pemka::win32
