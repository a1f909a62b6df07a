// What the execute button does to a window once its warnings are answered and its state is
// recorded, as one description and three steps: ready the target, change it, and read back
// whether it took the size. The main window and the command line both apply through these.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/app.h"
#include "foundation/monitors.h"
#include "foundation/window_system.h"

namespace pemka {

// The largest width or height a window is asked for: what the system's window sizes hold (its
// coordinates are 16-bit in places). Every size read (a field, the settings file, the command
// line) and every size with a basis's margins added is kept within it.
inline constexpr std::int32_t kLargestWindowSize = 32767;

// A size kept within 0..kLargestWindowSize.
std::int32_t WindowSizeWithinLimits(std::int64_t size);

enum class ShowChange { Keep, Maximize, Minimize };
// Raise brings the window to the top of its band and leaves an always-on-top state as it is.
enum class ZOrderChange { Raise, Topmost, NoTopmost };
// NextMonitor carries the window to the next monitor, keeping its place and size relative to the
// work area (CarriedRect); a window that was maximised is maximised there.
enum class Placement { Keep, Corner, Centre, NextMonitor };

struct Adjustment {
  ShowChange show = ShowChange::Keep;
  // The size asked for, in the basis (with ShowChange::Keep only); none keeps the size.
  std::optional<std::int32_t> width, height;
  SizeBasis basis = SizeBasis::Window;
  ZOrderChange zOrder = ZOrderChange::Raise;  // with ShowChange::Keep only
  std::optional<std::uint8_t> alpha;          // made translucent at this level
  bool opaque = false;                        // translucency taken away
  Placement placement = Placement::Keep;
  // The work area the corner and the centre are measured in: the primary monitor's, or that of
  // `monitor` (the target's own).
  WorkAreaOf workArea = WorkAreaOf::Primary;
  // The monitor the target was on before anything changed, and whether it was maximised then
  // (TargetBefore): the own monitor of the moves, and where the next monitor is counted from.
  // Without it the moves measure the primary monitor's work area and the window stays.
  std::optional<Monitor> monitor;
  bool wasMaximized = false;
  bool SizeAsked() const { return show == ShowChange::Keep && width && height; }
};

// Notes on the adjustment what the target is before anything changes: its monitor and whether it
// is maximised. Read before ReadyTarget, which restores it.
void NoteTargetBefore(WindowSystem& windows, WindowHandle h, Adjustment& a);

// The work area the moves and the desktop patterns measure for the adjustment: the primary
// monitor's, or the target's own monitor's in that choice (when it is known).
Rect WorkAreaFor(WindowSystem& windows, const Adjustment& a);

// A maximised window is restored first; `activate` also opens a minimised one and brings it to
// the foreground.
void ReadyTarget(WindowSystem& windows, WindowHandle h, bool wasMaximized, bool activate);

// Size and Z order (or maximise, minimise), translucency, then the move, in that order. A
// target that does not answer is not waited for longer than the bounds.
void ApplyAdjustment(WindowSystem& windows, WindowHandle h, const Adjustment& a);

// What the window has in the basis when a size was asked and it has another one; nullopt when it
// has the size asked, or when it cannot tell (gone, minimised, maximised, not answering).
std::optional<Rect> SizeTakenInstead(WindowSystem& windows, WindowHandle h, const Adjustment& a);

}  // namespace pemka
