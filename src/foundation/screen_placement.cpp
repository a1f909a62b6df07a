#include "foundation/screen_placement.h"

#include <algorithm>
#include <cstdint>

namespace pemka {

namespace {

// The part two rectangles share; empty (zero or negative size) when they do not meet.
Rect Overlap(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The squared gap between two rectangles (0 when they touch or meet).
std::int64_t Distance(const Rect& a, const Rect& b) {
  std::int64_t dx =
      std::max<std::int64_t>({0, std::int64_t{b.left} - a.right, std::int64_t{a.left} - b.right});
  std::int64_t dy =
      std::max<std::int64_t>({0, std::int64_t{b.top} - a.bottom, std::int64_t{a.top} - b.bottom});
  return dx * dx + dy * dy;
}

std::int32_t Clamp(std::int32_t start, std::int32_t size, std::int32_t low, std::int32_t high) {
  if (start + size > high) start = high - size;
  if (start < low) start = low;
  return start;
}

}  // namespace

Rect PlaceOnScreen(const Rect& r, std::int32_t captionHeight, const std::vector<Rect>& workAreas) {
  if (workAreas.empty()) return r;
  // The band the window is taken hold of by, and how much of it must be within reach.
  const bool captioned = captionHeight > 0 && r.Height() > 0;
  const Rect grip =
      captioned ? Rect{r.left, r.top, r.right, r.top + std::min(captionHeight, r.Height())} : r;
  const std::int32_t needWidth = captioned ? std::min(kCaptionGripWidth, grip.Width()) : 1;
  const std::int32_t needHeight = captioned ? (grip.Height() + 1) / 2 : 1;
  for (const Rect& area : workAreas) {
    const Rect shared = Overlap(grip, area);
    if (shared.Width() >= needWidth && shared.Height() >= needHeight) return r;
  }
  const Rect* nearest = &workAreas.front();
  for (const Rect& area : workAreas)
    if (Distance(grip, area) < Distance(grip, *nearest)) nearest = &area;
  std::int32_t x = Clamp(r.left, r.Width(), nearest->left, nearest->right);
  std::int32_t y = Clamp(r.top, r.Height(), nearest->top, nearest->bottom);
  return {x, y, x + r.Width(), y + r.Height()};
}

}  // namespace pemka
