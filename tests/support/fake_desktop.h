// An in-memory desktop for the unit tests: z-ordered top-level windows with children,
// rectangles, styles, titles, show state, owner and parent, translucency, plus the work area,
// the screen and its monitors, the cursor and the system version. Calls are recorded in order so
// tests can check the sequence that an operation makes.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/window_system.h"

namespace pemka {

struct FakeWindow {
  std::string title;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  Rect rect;
  bool visible = true;
  bool zoomed = false;
  bool iconic = false;
  bool foreign = true;
  bool cloaked = false;
  bool shell = false;  // the shell's desktop or task bar
  bool hung = false;   // stops answering messages: every change to it is not answered
  // Answers this many more changes (and probes), then stops answering as `hung` does; unset:
  // answers as `hung` says.
  std::optional<int> answersChanges;
  bool diesOnDestroy = true;                 // quits when it receives WM_DESTROY
  bool closesOnClose = true;                 // destroys itself on WM_CLOSE
  std::optional<LayeredAttributes> layered;  // set by SetLayeredWindowAttributes
  WindowHandle parent = 0;
  WindowHandle owner = 0;
  Rect restoreRect;  // the normal-state rectangle while zoomed or iconic
  // Borders and bars, as distances from the window rectangle's sides (right and bottom counted
  // inwards too): the invisible resize borders the composition adds (unset: the system reports
  // no visible frame), and the client area's place.
  std::optional<Rect> frameInsets;
  Rect clientInsets;
  // A menu bar that takes a second row of this height while the window is narrower than
  // menuWrapWidth.
  std::int32_t menuWrapWidth = 0;
  std::int32_t menuRowHeight = 0;
  // Sizes the window insists on (0: none): its smallest and largest size, and a grid its client
  // area snaps down to, as a terminal keeps whole character cells.
  Point minSize, maxSize;
  std::int32_t clientGrid = 0;
  // A window of a program that runs with higher rights: every change to it is refused.
  bool higherIntegrity = false;
  // Changes it answers but does not take: always on top (on or off), the layered style, and
  // the system commands (maximise, minimise, restore), which its own handler drops.
  bool refusesTopmost = false;
  bool refusesLayered = false;
  bool ignoresSystemCommands = false;
  std::string imageName = "app.exe";  // the file name of its program
  std::string className = "AppWindow";
  // Its process: 0 takes the handle's number as the id; started at tick 1 unless set.
  std::uint32_t processId = 0;
  std::uint64_t processStarted = 1;
};

class FakeDesktop final : public WindowSystem {
 public:
  FakeDesktop();

  // Adds a window on top of its siblings (top-level windows: on top of the non-topmost band,
  // or of the topmost band when WS_EX_TOPMOST is set). Returns its handle.
  WindowHandle Add(FakeWindow window);
  // Adds a window under a handle that was given before (the system hands out the handle of a
  // closed window again).
  void AddWithHandle(WindowHandle h, FakeWindow window);
  FakeWindow& At(WindowHandle h);
  bool Alive(WindowHandle h) const { return windows_.count(h) != 0; }
  void Destroy(WindowHandle h);
  // Top-level windows from the top of the Z order down.
  std::vector<WindowHandle> ZOrder() const { return topLevel_; }

  void SetCursor(Point p) { cursor_ = p; }
  void SetWorkArea(Rect r) { workArea_ = r; }
  void SetScreen(Rect r) { screen_ = r; }
  void SetOsMajorVersion(std::int32_t v) { osMajor_ = v; }
  // Simulates a system whose user32 lacks Set/GetLayeredWindowAttributes.
  void SetLayeredFunctionsAvailable(bool available) { layeredFunctions_ = available; }
  // Simulates a system that can set a window's level but not read it back.
  void SetReadTranslucencyAvailable(bool available) { readLayered_ = available; }

  // Every call made through the interface, as "Name(args)" text, in order.
  std::vector<std::string> calls;

  // WindowSystem
  WindowHandle WindowFromPoint(Point screen) override;
  Point GetCursorPos() override { return cursor_; }
  WindowHandle GetParent(WindowHandle h) override;
  WindowHandle GetWindow(WindowHandle h, unsigned relation) override;
  WindowHandle GetDesktopWindow() override { return kDesktop; }
  WindowHandle GetForegroundWindow() override { return foreground_; }
  std::string GetProcessImageName(WindowHandle h) override {
    auto* w = Find(h);
    return w ? w->imageName : std::string();
  }
  WindowHandle FindWindowByTitle(const std::string& title) override;
  bool IsWindow(WindowHandle h) override { return h == kDesktop || Alive(h); }
  bool IsWindowVisible(WindowHandle h) override;
  bool BelongsToOtherProcess(WindowHandle h) override;
  bool IsCloaked(WindowHandle h) override;
  bool IsShellWindow(WindowHandle h) override {
    auto* w = Find(h);
    return h == kDesktop || (w && w->shell);
  }
  bool IsHungAppWindow(WindowHandle h) override;
  Rect GetWindowRect(WindowHandle h) override;
  std::int32_t GetWindowLongValue(WindowHandle h, int index) override;
  std::string GetWindowTextUtf8(WindowHandle h) override;
  // The desktop window's class is the system's "#32769".
  std::string GetClassNameUtf8(WindowHandle h) override;
  bool IsZoomed(WindowHandle h) override;
  bool IsIconic(WindowHandle h) override;
  std::optional<Rect> GetVisibleFrame(WindowHandle h) override;
  std::optional<Rect> GetClientArea(WindowHandle h) override;
  bool IsOfHigherIntegrity(WindowHandle h) override;
  std::optional<ProcessIdentity> ProcessOfWindow(WindowHandle h) override {
    auto* w = Find(h);
    if (!w) return std::nullopt;
    return ProcessIdentity{w->processId ? w->processId : static_cast<std::uint32_t>(h),
                           w->processStarted};
  }
  CallResult CheckAnswering(WindowHandle h) override;
  CallResult SetWindowPos(WindowHandle h, std::intptr_t insertAfter, std::int32_t x, std::int32_t y,
                          std::int32_t cx, std::int32_t cy, std::uint32_t flags) override;
  CallResult MoveWindow(WindowHandle h, std::int32_t x, std::int32_t y, std::int32_t cx,
                        std::int32_t cy, bool repaint) override;
  Point ScreenToClient(WindowHandle h, Point screen) override;
  CallResult ShowWindow(WindowHandle h, int command) override;
  CallResult OpenIcon(WindowHandle h) override;
  bool SetForegroundWindow(WindowHandle h) override;
  CallResult SetWindowLongValue(WindowHandle h, int index, std::int32_t value) override;
  CallResult SystemCommand(WindowHandle h, std::uint32_t command) override;
  bool LeaveNoChangeBehind() override { return !changeLeftBehind; }
  std::optional<std::intptr_t> SendMessageBounded(WindowHandle h, std::uint32_t message,
                                                  std::uintptr_t wParam, std::intptr_t lParam,
                                                  std::uint32_t timeoutMs) override;
  CallResult SetLayeredWindowAttributes(WindowHandle h, std::uint32_t colorKey, std::uint8_t alpha,
                                        std::uint32_t flags) override;
  std::optional<LayeredAttributes> GetLayeredWindowAttributes(WindowHandle h) override;
  bool CanReadTranslucency() override { return layeredFunctions_ && readLayered_; }
  Rect GetWorkArea() override { return workArea_; }
  // One monitor whose work area is the work area, unless monitors or work areas were given.
  std::vector<Rect> GetMonitorWorkAreas() override;
  void SetMonitorWorkAreas(std::vector<Rect> areas) { monitorWorkAreas_ = std::move(areas); }
  Rect GetScreenRect() override { return screen_; }
  std::int32_t GetOsMajorVersion() override { return osMajor_; }
  // One monitor of the screen's size and the work area, unless monitors were given.
  std::vector<Monitor> GetMonitors() override;
  std::optional<Monitor> MonitorOfWindow(WindowHandle h) override;
  // Several monitors, listed in this order; the primary one (else the first) gives the work
  // area and the screen, and a window maximises on the work area of its own monitor.
  void SetMonitors(std::vector<Monitor> monitors);

  WindowHandle foreground() const { return foreground_; }
  // Changes to other programs' windows that were made outside a CallDeadline, as logged.
  std::vector<std::string> changesWithoutDeadline;
  // A change given up on may still come through after the program ends.
  bool changeLeftBehind = false;

  // The desktop window: the screen's rectangle, under every other window, of another process.
  static constexpr WindowHandle kDesktop = 0x10010;

 protected:
  void BeginDeadline(std::uint32_t) override { inDeadline_ = true; }
  void EndDeadline() override { inDeadline_ = false; }

 private:
  // Whether the window answers the change about to be made (counting it down).
  bool Answers(FakeWindow& w);
  void LogChange(WindowHandle h, std::string call);
  std::vector<WindowHandle>& Siblings(WindowHandle h);
  void BringToTop(WindowHandle h);
  void Restore(FakeWindow& w);
  void Show(FakeWindow& w, int command);
  void Log(std::string call) { calls.push_back(std::move(call)); }
  FakeWindow* Find(WindowHandle h);
  Monitor MonitorOfRect(const Rect& r);

  std::map<WindowHandle, FakeWindow> windows_;
  std::vector<WindowHandle> topLevel_;                          // top of the Z order first
  std::map<WindowHandle, std::vector<WindowHandle>> children_;  // top first
  WindowHandle next_ = 0x20000;
  WindowHandle foreground_ = 0;
  Point cursor_;
  Rect workArea_{0, 0, 1366, 738};
  std::vector<Rect> monitorWorkAreas_;
  std::vector<Monitor> monitors_;
  Rect screen_{0, 0, 1366, 768};
  std::int32_t osMajor_ = 10;
  bool layeredFunctions_ = true;
  bool readLayered_ = true;
  bool inDeadline_ = false;
};

}  // namespace pemka
