// The window system on the real Win32 interface.
#pragma once

#include "foundation/window_system.h"

namespace pemka {

// Holds no state besides the deadline; each other call goes straight to the system or to the win32
// change helpers.
class Win32WindowSystem final : public WindowSystem {
 public:
  WindowHandle WindowFromPoint(Point screen) override;
  Point GetCursorPos() override;
  WindowHandle GetParent(WindowHandle h) override;
  WindowHandle GetWindow(WindowHandle h, unsigned relation) override;
  WindowHandle GetForegroundWindow() override;
  std::string GetProcessImageName(WindowHandle h) override;
  WindowHandle GetDesktopWindow() override;
  WindowHandle FindWindowByTitle(const std::string& title) override;
  bool IsWindow(WindowHandle h) override;
  bool IsWindowVisible(WindowHandle h) override;
  bool BelongsToOtherProcess(WindowHandle h) override;
  bool IsCloaked(WindowHandle h) override;
  // True for the desktop, the shell window and the shell's desktop and taskbar classes.
  bool IsShellWindow(WindowHandle h) override;
  bool IsHungAppWindow(WindowHandle h) override;
  Rect GetWindowRect(WindowHandle h) override;
  std::int32_t GetWindowLongValue(WindowHandle h, int index) override;
  std::string GetWindowTextUtf8(WindowHandle h) override;
  std::string GetClassNameUtf8(WindowHandle h) override;
  bool IsZoomed(WindowHandle h) override;
  bool IsIconic(WindowHandle h) override;
  std::optional<Rect> GetVisibleFrame(WindowHandle h) override;
  std::optional<Rect> GetClientArea(WindowHandle h) override;
  bool IsOfHigherIntegrity(WindowHandle h) override;
  // Process id with creation time, so a reused id is told apart.
  std::optional<ProcessIdentity> ProcessOfWindow(WindowHandle h) override;
  // Done, NotAnswering or Failed, from a WM_NULL probe bounded by Wait.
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
  bool LeaveNoChangeBehind() override;
  // timeoutMs is not shortened by an open deadline.
  std::optional<std::intptr_t> SendMessageBounded(WindowHandle h, std::uint32_t message,
                                                  std::uintptr_t wParam, std::intptr_t lParam,
                                                  std::uint32_t timeoutMs) override;
  CallResult SetLayeredWindowAttributes(WindowHandle h, std::uint32_t colorKey, std::uint8_t alpha,
                                        std::uint32_t flags) override;
  std::optional<LayeredAttributes> GetLayeredWindowAttributes(WindowHandle h) override;
  // Whether the system offers GetLayeredWindowAttributes.
  bool CanReadTranslucency() override;
  Rect GetWorkArea() override;
  std::vector<Rect> GetMonitorWorkAreas() override;
  Rect GetScreenRect() override;
  std::int32_t GetOsMajorVersion() override;

  // Monitors.
  std::vector<Monitor> GetMonitors() override;
  std::optional<Monitor> MonitorOfWindow(WindowHandle h) override;

 protected:
  // Opens a deadline that caps every later Wait until EndDeadline; a second call restarts it
  // rather than stacking.
  void BeginDeadline(std::uint32_t ms) override;
  void EndDeadline() override;

 private:
  // How long a call on another thread's window may wait now: its own bound, or what is left
  // until the deadline when that comes first.
  std::uint32_t Wait(std::uint32_t bound) const;

  // True between BeginDeadline and EndDeadline.
  bool inDeadline_ = false;
  // Tick count in milliseconds when the deadline opened.
  std::uint32_t deadlineStart_ = 0;
  // Length of the deadline; Wait gives 0 once it has passed.
  std::uint32_t deadlineMs_ = 0;
};

}  // namespace pemka
