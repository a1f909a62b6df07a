// Keeping a window where the user can see it.
#pragma once

#include <vector>

#include "foundation/window_system.h"

namespace pemka {

// Where a window with rectangle r goes so that it can be seen: r itself when it meets one of the
// work areas at least in part; otherwise r moved (same size) into the nearest work area, as far
// as it fits, its top-left corner inside when it is larger.
Rect PlaceOnScreen(const Rect& r, const std::vector<Rect>& workAreas);

}  // namespace pemka
