// Every call the program makes on windows that the form kit does not own: finding, reading and
// changing windows (its own and other programs'), translucency, the desktop, the system version.
//
// The Windows build implements it with thin Win32 calls (Unicode entry points for titles); the
// fake desktop implements it in memory for the unit tests. Calls on a dead handle give zeros,
// empty texts and false, never an error path.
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

struct LayeredAttributes {
  std::uint32_t colorKey = 0;
  std::uint8_t alpha = 0;
  std::uint32_t flags = 0;
};

// The wait for a message to another program's window before Pemka gives up on it, so a target
// that stopped pumping messages never freezes Pemka for longer than this.
inline constexpr std::uint32_t kForeignMessageTimeoutMs = 2000;
// How long a window of another thread may take to answer before a change of its place or show
// state is posted to it instead of waited for.
inline constexpr std::uint32_t kAnswerProbeTimeoutMs = 250;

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

  // Reading. A dead handle gives a zero rectangle, style 0 and an empty title.
  virtual Rect GetWindowRect(WindowHandle h) = 0;
  virtual std::int32_t GetWindowLongValue(WindowHandle h, int index) = 0;
  virtual std::string GetWindowTextUtf8(WindowHandle h) = 0;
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

  // Changing.
  virtual bool SetWindowPos(WindowHandle h, std::intptr_t insertAfter, std::int32_t x,
                            std::int32_t y, std::int32_t cx, std::int32_t cy,
                            std::uint32_t flags) = 0;
  // Coordinates relative to the parent's client area for a child window, to the screen for a
  // top-level one.
  virtual bool MoveWindow(WindowHandle h, std::int32_t x, std::int32_t y, std::int32_t cx,
                          std::int32_t cy, bool repaint) = 0;
  virtual Point ScreenToClient(WindowHandle h, Point screen) = 0;
  virtual bool ShowWindow(WindowHandle h, int command) = 0;
  virtual bool OpenIcon(WindowHandle h) = 0;
  virtual bool SetForegroundWindow(WindowHandle h) = 0;
  virtual std::int32_t SetWindowLongValue(WindowHandle h, int index, std::int32_t value) = 0;
  // A message handled before the call returns, waiting at most `timeoutMs` (and not at all for
  // a window the system reports hung). nullopt when the wait ran out or the window died.
  virtual std::optional<std::intptr_t> SendMessageBounded(WindowHandle h, std::uint32_t message,
                                                          std::uintptr_t wParam,
                                                          std::intptr_t lParam,
                                                          std::uint32_t timeoutMs) = 0;

  // Translucency. Both functions are looked up in user32 by name at first call; on a system
  // without them every call fails.
  virtual bool SetLayeredWindowAttributes(WindowHandle h, std::uint32_t colorKey,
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
};

}  // namespace pemka
