#include "selection/frame_geometry.h"

namespace pemka {

int DrawnBorderWidth(std::int32_t stored) {
  if (stored < 0) return 0;
  return stored > kMaxDrawnBorderWidth ? kMaxDrawnBorderWidth : static_cast<int>(stored);
}

FrameBars LayOutBars(int width, int height, int thickness, const FrameBars& previous) {
  FrameBars b = previous;
  auto set = [](int& field, int value) {
    if (value >= 0) field = value;
  };
  // Top.
  b[0].left = 3;
  b[0].top = 3;
  set(b[0].width, width - 6);
  set(b[0].height, thickness);
  // Left: the full inner height.
  b[1].left = 3;
  b[1].top = 3;
  set(b[1].width, thickness);
  set(b[1].height, height - 6);
  // Right: as the left one, at the other side.
  b[2].left = width - thickness - 3;
  b[2].top = b[1].top;
  set(b[2].width, thickness);
  set(b[2].height, b[1].height);
  // Bottom: as the top one, at the bottom.
  b[3].left = b[0].left;
  b[3].top = height - thickness - 3;
  set(b[3].width, b[0].width);
  set(b[3].height, thickness);
  return b;
}

}  // namespace pemka
