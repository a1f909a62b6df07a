// Keeping a window where the user can see it and take hold of it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/window_system.h"

namespace pemka {

// How much of a caption one work area must hold for the window to be kept where it is: a piece
// this wide (or the whole caption, if narrower) and half the caption's height, enough to take
// hold of it with the mouse.
inline constexpr std::int32_t kCaptionGripWidth = 48;

// Where a window with rectangle r goes so that it can be seen and moved. captionHeight is how far
// the client area starts below the window's top (the borders and the caption); r stays when one
// work area holds enough of that band (see kCaptionGripWidth). A window without a caption (0)
// stays when it meets a work area at all. Otherwise r is moved (same size) into the work area
// nearest its caption, as far as it fits, its top-left corner inside when it is larger.
Rect PlaceOnScreen(const Rect& r, std::int32_t captionHeight, const std::vector<Rect>& workAreas);

}  // namespace pemka
