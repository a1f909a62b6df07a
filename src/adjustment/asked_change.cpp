/*
 * Turns an AskedChange into the Adjustment of one window: it notes the target's monitor and show
 * state, picks the screen the size is checked against, works out the size from typed values, a
 * resolution row or a desktop pattern, and copies the Z band, translucency and placement.
 */
#include "adjustment/asked_change.h"

#include "adjustment/size_settings.h"

namespace pemka {

BuiltAdjustment BuildAdjustment(WindowSystem& windows, WindowHandle h, const AskedChange& asked,
                                WorkAreaOf workArea) {
  BuiltAdjustment built;
  Adjustment& a = built.adjustment;
  // The one readying step: the target's monitor and show state before anything changes.
  NoteTargetBefore(windows, h, a);
  a.workArea = workArea;
  // Measuring on the target's own monitor needs a known monitor; without one, the whole screen and
  // the primary work area are used.
  const bool ownMonitor = workArea == WorkAreaOf::TargetMonitor && a.monitor;
  built.screen = ownMonitor ? a.monitor->area : windows.GetScreenRect();

  a.basis = asked.basis;
  a.show = asked.show;
  // A forced maximise or minimise leaves the width, height and zOrder unset.
  if (a.show == ShowChange::Keep) {
    std::optional<Point> size;
    switch (asked.size) {
      case SizeFrom::Keep:
        break;
      case SizeFrom::Typed:
        if (asked.width && asked.height) size = Point{*asked.width, *asked.height};
        break;
      case SizeFrom::Resolution:
        size = ResolutionSize(asked.row);
        break;
      case SizeFrom::Pattern:
        if (ownMonitor) {
          size = PatternSize(asked.row, a.monitor->work);
          built.measuredOnOwnMonitor = size.has_value();
        } else if (asked.width && asked.height) {
          // When the pattern is not measured on the target's monitor, the given values stand for
          // it, as the panel's fields already hold the measured pattern.
          size = Point{*asked.width, *asked.height};
        } else {
          size = PatternSize(asked.row, windows.GetWorkArea());
        }
        break;
    }
    if (asked.size != SizeFrom::Keep) {
      // For example, a Typed change with the width unset sets sizeUnreadable and asks for
      // WindowSizeWithinLimits(0).
      built.sizeUnreadable = !size;
      // Any 32-bit number may be asked; the window is asked for what the system accepts.
      a.width = WindowSizeWithinLimits(size ? size->x : 0);
      a.height = WindowSizeWithinLimits(size ? size->y : 0);
    }
    a.zOrder = asked.zOrder;
  }
  a.alpha = asked.alpha;
  // Translucency wins over opaque: when alpha is set, opaque stays false.
  a.opaque = asked.opaque && !asked.alpha;
  a.clickThrough = asked.alpha && asked.clickThrough;
  a.placement = asked.placement;
  a.at = asked.at;
  return built;
}

}  // namespace pemka
