// Sizes measured in the chosen basis: the whole window rectangle, the frame the user sees, or
// the client area. A size typed for a basis becomes the window rectangle's size by adding what
// lies between the two rectangles, measured on the window itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/app.h"
#include "foundation/window_system.h"

namespace pemka {

// How far a basis's rectangle lies inside the window rectangle, on each side.
struct Margins {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t Width() const { return left + right; }
  std::int32_t Height() const { return top + bottom; }
  friend bool operator==(const Margins&, const Margins&) = default;
};

// The basis's rectangle on the window now, in screen pixels: the visible frame falls back to the
// window rectangle where the system reports none; nullopt for a window that is gone.
std::optional<Rect> BasisRect(WindowSystem& windows, WindowHandle h, SizeBasis basis);

// The margins of the basis on the window now. Zero for the window rectangle (nothing is asked of
// the window then), and where the basis's rectangle does not lie inside the window rectangle (a
// minimised window, a system that reports nothing sensible).
Margins BasisMargins(WindowSystem& windows, WindowHandle h, SizeBasis basis);

// The notice of a size the window did not take: its title names the basis, its text the size
// asked for and the size it has ("要求 800×600 → 実際 1024×600").
std::string SizeNotAchievedTitle(SizeBasis basis);
std::string SizeNotAchievedText(std::int32_t askedWidth, std::int32_t askedHeight,
                                std::int32_t width, std::int32_t height);

// The message for a window that the program may not change: it belongs to a program running
// with higher rights (as administrator).
std::string HigherRightsMessage(const std::string& productName);

}  // namespace pemka
