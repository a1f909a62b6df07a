#include "foundation/screen_placement.h"

#include <algorithm>
#include <cstdint>

namespace pemka {

namespace {

bool Meets(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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

Rect PlaceOnScreen(const Rect& r, const std::vector<Rect>& workAreas) {
  if (workAreas.empty()) return r;
  for (const Rect& area : workAreas)
    if (Meets(r, area)) return r;
  const Rect* nearest = &workAreas.front();
  for (const Rect& area : workAreas)
    if (Distance(r, area) < Distance(r, *nearest)) nearest = &area;
  std::int32_t x = Clamp(r.left, r.Width(), nearest->left, nearest->right);
  std::int32_t y = Clamp(r.top, r.Height(), nearest->top, nearest->bottom);
  return {x, y, x + r.Width(), y + r.Height()};
}

}  // namespace pemka
