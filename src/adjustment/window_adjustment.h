// What the execute button does to a window once its warnings are answered: one description of
// the change (Adjustment) and one step that checks that the window answers, readies it, changes
// it and reads back what took effect, within one deadline (AdjustWindow). The main window and the
// command line both apply through it, and say what its outcome (ApplyOutcome) tells.
#pragma once

#include <cstdint>
#include <functional>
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
// At puts the basis's rectangle (the visible frame outside the window basis) with its top-left
// corner on `Adjustment::at`.
enum class Placement { Keep, Corner, Centre, NextMonitor, At };

struct Adjustment {
  ShowChange show = ShowChange::Keep;
  // The size asked for, in the basis (with ShowChange::Keep only); none keeps the size.
  std::optional<std::int32_t> width, height;
  SizeBasis basis = SizeBasis::Window;
  ZOrderChange zOrder = ZOrderChange::Raise;  // with ShowChange::Keep only
  std::optional<std::uint8_t> alpha;          // made translucent at this level
  bool opaque = false;                        // translucency taken away (and click-through)
  // With alpha: clicks go through the window to what lies below it.
  bool clickThrough = false;
  Placement placement = Placement::Keep;
  Point at;  // with Placement::At, in screen pixels
  // The work area the corner and the centre are measured in: the primary monitor's, or that of
  // `monitor` (the target's own).
  WorkAreaOf workArea = WorkAreaOf::Primary;
  // The monitor the target was on before anything changed, and whether it was maximised then
  // (NoteTargetBefore): the own monitor of the moves, and where the next monitor is counted from.
  // Without it the moves measure the primary monitor's work area and the window stays.
  std::optional<Monitor> monitor;
  bool wasMaximized = false;
  bool SizeAsked() const { return show == ShowChange::Keep && width && height; }
};

// Notes on the adjustment what the target is before anything changes: its monitor and whether it
// is maximised. Read before AdjustWindow, which restores it.
void NoteTargetBefore(WindowSystem& windows, WindowHandle h, Adjustment& a);

// The work area the moves and the desktop patterns measure for the adjustment: the primary
// monitor's, or the target's own monitor's in that choice (when it is known).
Rect WorkAreaFor(WindowSystem& windows, const Adjustment& a);

// The parts of an adjustment, as flags, for what did not take effect.
enum Effect : unsigned {
  kEffectShow = 1u << 0,          // maximised or minimised
  kEffectSize = 1u << 1,          // the size in the basis
  kEffectZOrder = 1u << 2,        // always on top, or not
  kEffectTranslucency = 1u << 3,  // the level, or opaque
  kEffectPlace = 1u << 4,         // the move to the corner or the centre
};

// The effects the adjustment asks for.
unsigned EffectsOf(const Adjustment& a);

// How far an apply got.
enum class ApplyReach : std::uint8_t {
  Done,          // every step was made
  Gone,          // the window was gone before anything was changed
  NotAnswering,  // it did not answer before anything was changed: nothing was changed
  Partly,        // it stopped answering after a change had been made; the rest was not made
};

// What became of an apply: how far it got and, after a complete one, which effects asked for
// the window does not show.
struct ApplyOutcome {
  ApplyReach reach = ApplyReach::Done;
  unsigned made = 0;              // Effect flags whose changes were made and came back
  unsigned notTaken = 0;          // Effect flags, read back after a complete apply
  std::optional<Rect> sizeTaken;  // with kEffectSize: the window's rectangle in the basis
  // Something was changed: what the window was before is worth keeping for an undo.
  bool Changed() const { return reach == ApplyReach::Done || reach == ApplyReach::Partly; }
  friend bool operator==(const ApplyOutcome&, const ApplyOutcome&) = default;
};

// The apply, within one deadline (kForeignChangeDeadlineMs) for all its calls: the window must
// answer first; then a maximised window is restored, and with `activate` a minimised one is
// opened and the window brought to the foreground; `ready` runs (the main window takes its undo
// record there, once the window is restored); then size and Z order (or maximise, minimise),
// translucency and the move, in that order; last, what the window shows is read back. A call
// that does not come back in time ends the apply there.
ApplyOutcome AdjustWindow(WindowSystem& windows, WindowHandle h, const Adjustment& a, bool activate,
                          const std::function<void()>& ready = {});

}  // namespace pemka
