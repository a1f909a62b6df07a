// The highlight frame on Win32: a borderless pop-up owned by the main window, topmost, never in
// the task bar or Alt+Tab and never active, shaped by a window region to the four bars of the
// outline. A region rather than a colour-keyed layered window: the inside of the outline is not
// part of the window at all, so clicks and the window under the cursor pass through it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "foundation/win32/unique_handle.h"
#include "selection/drag_picker.h"
#include "selection/frame_geometry.h"

namespace pemka {

class Win32HighlightFrame final : public HighlightFrame {
 public:
  // The window is created hidden at once; `created` runs on it (the window hook goes on) and
  // `destroying` before it goes. borderWidth and color as stored (0x00BBGGRR).
  Win32HighlightFrame(HWND owner, std::int32_t borderWidth, std::uint32_t color,
                      std::function<void(HWND)> created = {},
                      std::function<void(HWND)> destroying = {});
  ~Win32HighlightFrame() override;
  Win32HighlightFrame(const Win32HighlightFrame&) = delete;
  Win32HighlightFrame& operator=(const Win32HighlightFrame&) = delete;

  // Placed in physical pixels on the target's rectangle, at any DPI; the region is set before
  // the window moves, so no outline shows at the old place.
  void ShowOn(const Rect& target) override;
  void Hide() override;

  HWND hwnd() const { return hwnd_; }
  const FrameBars& bars() const { return bars_; }

 private:
  HWND hwnd_ = nullptr;
  win32::UniqueBrush brush_;
  int thickness_;
  std::function<void(HWND)> destroying_;
  FrameBars bars_ = kInitialBars;
};

}  // namespace pemka
