// Every call the program makes on windows that the form kit does not own: finding, reading and
// changing windows (its own and other programs'), translucency, the desktop, the system version.
//
// The Windows build implements it with thin Win32 calls (Unicode entry points for titles); the
// fake desktop implements it in memory for the unit tests. Calls on a dead handle give zeros,
// empty texts and false, never an error path.
//
// A change to a window of another thread waits until that thread has handled what the system
// sends it, and a program can take as long as it likes. So no such call waits without a bound:
// each one gives up at its bound (or at the deadline of the series it belongs to, CallDeadline)
// and then says the window did not answer; the change is not done. The Windows build makes such
// calls on a worker thread and takes back a change that comes through after it gave up on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pemka {

// A window handle as a number: the decimal text of it is what the window list keeps per row.
using WindowHandle = std::uintptr_t;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// One display monitor in screen pixels: its whole rectangle and its work area (the rectangle
// without the task bar and the bars docked to its edges).
struct Monitor {
  Rect area;
  Rect work;
  bool primary = false;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

// A process as it stays the same one: its id, and when it started (the system's 100 ns ticks),
// since a process id is given again to a later process.
struct ProcessIdentity {
  std::uint32_t id = 0;
  std::uint64_t started = 0;
  friend bool operator==(const ProcessIdentity&, const ProcessIdentity&) = default;
};

struct LayeredAttributes {
  std::uint32_t colorKey = 0;
  std::uint8_t alpha = 0;
  std::uint32_t flags = 0;
};

// The wait for a message to another program's window, or for one change to it, before Pemka
// gives up on it, so a target that stopped pumping messages never freezes Pemka for longer than
// this.
inline constexpr std::uint32_t kForeignMessageTimeoutMs = 2000;
// How long a window of another thread may take to answer a message that asks nothing before it
// counts as not answering (the system only calls a window hung after about five seconds).
inline constexpr std::uint32_t kAnswerProbeTimeoutMs = 250;
// The longest a series of changes to one window (an apply, an undo) waits on it in all, however
// many calls it makes.
inline constexpr std::uint32_t kForeignChangeDeadlineMs = 2000;

// What became of a call that changes a window.
enum class CallStatus : std::uint8_t {
  Failed,        // the system refused it, or the window is gone
  Done,          // the call completed
  NotAnswering,  // the window's thread did not let it complete within the bound: not done
};

class CallResult {
 public:
  constexpr CallResult(bool done) : status_(done ? CallStatus::Done : CallStatus::Failed) {}
  constexpr CallResult(CallStatus status) : status_(status) {}
  constexpr CallStatus status() const { return status_; }
  constexpr bool NotAnswering() const { return status_ == CallStatus::NotAnswering; }
  constexpr explicit operator bool() const { return status_ == CallStatus::Done; }
  friend constexpr bool operator==(CallResult, CallResult) = default;

 private:
  CallStatus status_;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Finding.
  virtual WindowHandle WindowFromPoint(Point screen) = 0;
  virtual Point GetCursorPos() = 0;
  virtual WindowHandle GetParent(WindowHandle h) = 0;
  virtual WindowHandle GetWindow(WindowHandle h, unsigned relation) = 0;
  // The window the user works in now; 0 when there is none.
  virtual WindowHandle GetForegroundWindow() = 0;
  // The file name of the program the window belongs to ("notepad.exe"), UTF-8; empty when it
  // cannot be read.
  virtual std::string GetProcessImageName(WindowHandle h) = 0;
  // The desktop window, whose GW_CHILD is the topmost top-level window.
  virtual WindowHandle GetDesktopWindow() = 0;
  // The top-level window whose caption equals `title` exactly (no class name given).
  virtual WindowHandle FindWindowByTitle(const std::string& title) = 0;
  virtual bool IsWindow(WindowHandle h) = 0;
  virtual bool IsWindowVisible(WindowHandle h) = 0;
  // True when h belongs to another process than Pemka.
  virtual bool BelongsToOtherProcess(WindowHandle h) = 0;
  // True when the system hides h from view without making it invisible; a failed query (the
  // system cannot tell) is "not cloaked".
  virtual bool IsCloaked(WindowHandle h) = 0;
  virtual bool IsHungAppWindow(WindowHandle h) = 0;
  // True for the shell's own desktop and task bar windows (on any monitor), which no change is
  // ever meant for.
  virtual bool IsShellWindow(WindowHandle h) = 0;

  // Reading. A dead handle gives a zero rectangle, style 0 and an empty title.
  virtual Rect GetWindowRect(WindowHandle h) = 0;
  virtual std::int32_t GetWindowLongValue(WindowHandle h, int index) = 0;
  virtual std::string GetWindowTextUtf8(WindowHandle h) = 0;
  // The name of the window's class ("Shell_TrayWnd"), UTF-8; empty for a dead handle.
  virtual std::string GetClassNameUtf8(WindowHandle h) = 0;
  virtual bool IsZoomed(WindowHandle h) = 0;
  virtual bool IsIconic(WindowHandle h) = 0;
  // The frame the user sees, in screen pixels: the window rectangle without the invisible
  // resize borders that the desktop's composition draws around it. nullopt where the system
  // reports none (no composition, a dead handle).
  virtual std::optional<Rect> GetVisibleFrame(WindowHandle h) = 0;
  // The client area in screen pixels; nullopt for a dead handle.
  virtual std::optional<Rect> GetClientArea(WindowHandle h) = 0;
  // True when the window belongs to a process running at a higher integrity level than this
  // one (a program run as administrator): the system ignores or refuses this program's changes
  // to it. False when that cannot be told.
  virtual bool IsOfHigherIntegrity(WindowHandle h) = 0;
  // The process the window belongs to; nullopt for a dead handle or a process that cannot be
  // asked when it started.
  virtual std::optional<ProcessIdentity> ProcessOfWindow(WindowHandle h) = 0;

  // Whether the window answers a message that asks nothing within kAnswerProbeTimeoutMs (less
  // when the deadline of a series comes first): Done when it does, NotAnswering when it does not
  // (or the system reports it hung, or an earlier call on it has not come back), Failed for a
  // window that is gone. A window of the calling thread always answers.
  virtual CallResult CheckAnswering(WindowHandle h) = 0;

  // Changing. Each call on a window of another thread waits at most kForeignMessageTimeoutMs, or
  // until the deadline of the series it belongs to; a window whose earlier call has not come back
  // counts as not answering at once, and the call is not made.
  virtual CallResult SetWindowPos(WindowHandle h, std::intptr_t insertAfter, std::int32_t x,
                                  std::int32_t y, std::int32_t cx, std::int32_t cy,
                                  std::uint32_t flags) = 0;
  // Coordinates relative to the parent's client area for a child window, to the screen for a
  // top-level one.
  virtual CallResult MoveWindow(WindowHandle h, std::int32_t x, std::int32_t y, std::int32_t cx,
                                std::int32_t cy, bool repaint) = 0;
  virtual Point ScreenToClient(WindowHandle h, Point screen) = 0;
  // Done when the call completed, whatever the window showed before.
  virtual CallResult ShowWindow(WindowHandle h, int command) = 0;
  // Failed for a window that is not minimised.
  virtual CallResult OpenIcon(WindowHandle h) = 0;
  // Asks for the foreground only; the system hands it over without waiting for the window.
  virtual bool SetForegroundWindow(WindowHandle h) = 0;
  virtual CallResult SetWindowLongValue(WindowHandle h, int index, std::int32_t value) = 0;
  // WM_SYSCOMMAND with SC_MAXIMIZE, SC_MINIMIZE or SC_RESTORE, handled before the call returns.
  virtual CallResult SystemCommand(WindowHandle h, std::uint32_t command) = 0;
  // For a program about to end: a change given up on a window that did not answer, and that may
  // still come through once it answers again, is taken back without waiting where the system
  // allows (the place, the size, the Z order band, the show state). False when one is left that
  // may still come through (a style change).
  virtual bool LeaveNoChangeBehind() = 0;
  // A message handled before the call returns, waiting at most `timeoutMs` (and not at all for
  // a window the system reports hung, or one whose earlier change has not come back). nullopt
  // when the wait ran out or the window died.
  virtual std::optional<std::intptr_t> SendMessageBounded(WindowHandle h, std::uint32_t message,
                                                          std::uintptr_t wParam,
                                                          std::intptr_t lParam,
                                                          std::uint32_t timeoutMs) = 0;

  // Translucency. Both functions are looked up in user32 by name at first call; on a system
  // without them every call fails.
  virtual CallResult SetLayeredWindowAttributes(WindowHandle h, std::uint32_t colorKey,
                                                std::uint8_t alpha, std::uint32_t flags) = 0;
  virtual std::optional<LayeredAttributes> GetLayeredWindowAttributes(WindowHandle h) = 0;
  // Whether the system provides GetLayeredWindowAttributes at all (older systems set a level
  // but cannot read it back).
  virtual bool CanReadTranslucency() = 0;

  // Desktop.
  virtual Rect GetWorkArea() = 0;
  // The work area of every monitor.
  virtual std::vector<Rect> GetMonitorWorkAreas() = 0;
  virtual Rect GetScreenRect() = 0;
  // The system's major version as GetVersionExA reports it; 0 when the query fails.
  virtual std::int32_t GetOsMajorVersion() = 0;

  // Monitors.
  // Every monitor, in the order the system lists them (foundation/monitors.h puts them in the
  // order of their places).
  virtual std::vector<Monitor> GetMonitors() = 0;
  // The monitor the window is on: the one its rectangle overlaps most (a minimised window's
  // restored rectangle), else the nearest one; nullopt for a dead handle.
  virtual std::optional<Monitor> MonitorOfWindow(WindowHandle h) = 0;

 protected:
  friend class CallDeadline;
  // Every call on another thread's window until EndDeadline waits at most until `ms` from now;
  // once that has passed such calls are not made and say the window did not answer.
  virtual void BeginDeadline(std::uint32_t ms) = 0;
  virtual void EndDeadline() = 0;
};

// One bound for a series of calls on windows of other threads, for as long as it lives, so that
// several bounded calls in a row cannot add up to a long wait. Not nested.
class CallDeadline {
 public:
  CallDeadline(WindowSystem& windows, std::uint32_t ms) : windows_(windows) {
    windows_.BeginDeadline(ms);
  }
  ~CallDeadline() { windows_.EndDeadline(); }
  CallDeadline(const CallDeadline&) = delete;
  CallDeadline& operator=(const CallDeadline&) = delete;

 private:
  WindowSystem& windows_;
};

}  // namespace pemka
