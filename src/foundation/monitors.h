// Several monitors: which work area the moves and the desktop patterns measure, the monitors in
// an order of their places, and a window carried from one monitor to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/window_system.h"

namespace pemka {

// The work area that the moves to the corner and the centre and the desktop patterns measure: the
// primary monitor's (the default, and what an absent setting means) or the work area of the
// monitor the target window is on. Stored as "0" or "1" (read in foundation/stored_settings.h).
enum class WorkAreaOf : std::int32_t { Primary = 0, TargetMonitor = 1 };
// The choice a stored text names; anything else is the default.
WorkAreaOf WorkAreaOfFromText(std::string_view text);
const char* WorkAreaOfText(WorkAreaOf choice);

// The monitors from left to right (by their left edges; from top to bottom where two begin at
// the same x): the same order whatever order the system lists them in.
std::vector<Monitor> InPlaceOrder(std::vector<Monitor> monitors);

// The monitor a rectangle is on, as the system decides it for a window: the one it overlaps most,
// else the nearest one, the first listed on a tie; nullopt without monitors.
std::optional<Monitor> MonitorOfRect(const Rect& r, const std::vector<Monitor>& monitors);

// The monitor after `current` in that order, the first after the last; nullopt with fewer than
// two monitors. A `current` that is not among them (the monitors changed) counts as the last.
std::optional<Monitor> NextMonitor(const std::vector<Monitor>& monitors, const Monitor& current);

// A window's rectangle carried from one work area to another: its edges keep their places
// relative to the work area, each axis scaled by the two areas' extents (a window that fills the
// left half of the one fills the left half of the other), then fitted into the new work area:
// no larger than it, and moved inside where it would stand out.
Rect CarriedRect(const Rect& window, const Rect& from, const Rect& to);

}  // namespace pemka
