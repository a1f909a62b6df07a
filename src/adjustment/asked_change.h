// What is asked of a window before the window is known, in one form for every way of asking (the
// settings panel, a preset, the command line, a layout's entry), and the one step that turns it
// into the change of one window: BuildAdjustment readies the target (its monitor, whether it is
// maximised, the work area the moves and a desktop pattern measure) and works out the size.
// Every way of changing a window builds its Adjustment here and nowhere else.
#pragma once

#include <cstdint>
#include <optional>

#include "adjustment/window_adjustment.h"
#include "foundation/app.h"
#include "foundation/monitors.h"
#include "foundation/window_system.h"

namespace pemka {

// Where the size comes from. Typed: the values given (the settings panel's fields, a preset's
// typed values, the command line's --size). Resolution: a row of the resolution table. Pattern: a
// desktop pattern's row, measured on the work area the change measures; the settings panel gives
// its fields too, which show the pattern measured on the primary monitor already.
enum class SizeFrom { Keep, Typed, Resolution, Pattern };

struct AskedChange {
  ShowChange show = ShowChange::Keep;  // maximise or minimise: then no size, no Z band
  SizeFrom size = SizeFrom::Keep;
  // The typed values; unset where the text was not a window size (asked as 0, which the
  // execute button never reaches and a hotkey refuses).
  std::optional<std::int32_t> width, height;
  int row = 0;  // with Resolution or Pattern
  SizeBasis basis = SizeBasis::Window;
  ZOrderChange zOrder = ZOrderChange::Raise;
  std::optional<std::uint8_t> alpha;
  bool opaque = false;
  bool clickThrough = false;  // with alpha
  Placement placement = Placement::Keep;
  Point at;  // with Placement::At
  friend bool operator==(const AskedChange&, const AskedChange&) = default;
};

// The change of one window, with what its askers need to know besides.
struct BuiltAdjustment {
  Adjustment adjustment;
  // No size could be worked out: a typed width or height that is not a window size, or a row the
  // tables do not have (it is asked as 0).
  bool sizeUnreadable = false;
  // The screen the size is held against before it is asked for: the target's monitor when the
  // change measures its work area, else the whole screen.
  Rect screen;
  // A desktop pattern measured on the target's own monitor (the panel's fields show another).
  bool measuredOnOwnMonitor = false;
  bool LargerThanScreen() const {
    const Adjustment& a = adjustment;
    return a.SizeAsked() && (screen.Width() < *a.width || screen.Height() < *a.height);
  }
};

// The one builder: `asked` for the window `h`, the moves and desktop patterns measured on the work
// area `workArea` chooses (the options' choice; the command line's --monitor).
BuiltAdjustment BuildAdjustment(WindowSystem& windows, WindowHandle h, const AskedChange& asked,
                                WorkAreaOf workArea);

}  // namespace pemka
