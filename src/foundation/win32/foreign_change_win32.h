// Changes to windows of other threads, made where Pemka cannot be made to wait on them.
//
// A change to another thread's window (SetWindowPos, ShowWindow, SetWindowLong, ...) sends that
// thread messages and waits for its answers, and a program may block in one of them for as long
// as it likes, also right after it answered a probe. So such a change is made on a worker thread
// and the calling thread waits for the worker no longer than its bound, handling the messages
// sent to its own windows meanwhile (as it would inside the call itself). A change that has not
// come back by then is given up: it is not done. Should it come through later, the worker takes
// it back at once, so that nothing the caller was told was not done shows up later; then the
// worker ends. Until then the window counts as not answering.
//
// What a hostile program can hold is capped: one worker per window, and no more than
// kMaxGivenUpChanges at all; with that many out, every change to another thread's window is
// refused as not answering until one comes back. A worker touches only its own change and the
// table of given-up changes (no lazily made statics, no state of the caller's).
#pragma once

#include <windows.h>

#include "foundation/window_system.h"

namespace pemka::win32 {

// One change to one window.
struct WindowChange {
  enum class Kind : unsigned char { Place, Move, Show, OpenIcon, Style, Layered, SysCommand };
  using SetLayeredFn = decltype(&::SetLayeredWindowAttributes);
  using GetLayeredFn = decltype(&::GetLayeredWindowAttributes);

  Kind kind = Kind::Place;
  HWND hwnd = nullptr;
  HWND insertAfter = nullptr;        // Place
  int x = 0, y = 0, cx = 0, cy = 0;  // Place, Move
  UINT flags = 0;                    // Place: SWP_*
  bool repaint = true;               // Move
  int command = 0;                   // Show: SW_*; SysCommand: SC_*
  int index = 0;                     // Style: GWL_*
  LONG value = 0;                    // Style
  COLORREF colorKey = 0;             // Layered
  BYTE alpha = 0;                    // Layered
  DWORD layeredFlags = 0;            // Layered
  // Looked up by the caller, so that a worker never runs a lookup of its own.
  SetLayeredFn setLayered = nullptr;
  GetLayeredFn getLayered = nullptr;
};

inline constexpr int kMaxGivenUpChanges = 4;

// Makes the change. A window of the calling thread (or a handle of no window) is changed at once.
// A window of another thread is changed on a worker that the calling thread waits for at most
// `waitMs`: NotAnswering when it has not come back by then, and at once, without a call, when
// the system reports the window hung, an earlier change to it has not come back, or
// kMaxGivenUpChanges have not. Otherwise Done or Failed, as the system call reports.
CallResult MakeChange(const WindowChange& change, DWORD waitMs);

// For a program about to end, whose workers end with it: every given-up change still out is taken
// back without waiting, behind the change itself, where the system can do that (the place, the
// size, the Z order band, the show state). False when one is left that may still come through
// once its window answers again (a style change).
bool TakeBackBeforeExit();

// True while a change given up on this window has not come back.
bool AwaitingChange(HWND hwnd);
// How many given-up changes have not come back yet.
int GivenUpChanges();
// IsHungAppWindow where the system has it (found at first use, on the calling thread).
bool IsHung(HWND hwnd);

}  // namespace pemka::win32
