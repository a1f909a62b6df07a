// Where the highlight frame's four bars go: an outline 3 pixels inside the target's window
// rectangle, drawn inwards.
#pragma once

#include <array>
#include <cstdint>

namespace pemka {

struct Bar {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Bar&, const Bar&) = default;
};

// 0 top, 1 left, 2 right, 3 bottom.
using FrameBars = std::array<Bar, 4>;

// The thickest outline drawn: the largest the options offer. A larger stored thickness (edited by
// hand) would bury the target under the bars.
inline constexpr int kMaxDrawnBorderWidth = 5;

// The thickness drawn for a stored one: 0..kMaxDrawnBorderWidth.
int DrawnBorderWidth(std::int32_t stored);

// The bars for an outline on a target `width` by `height` pixels, `thickness` pixels thick. A
// length that would come out negative (a target narrower or lower than 6 pixels) keeps the bar's
// previous value, each assignment on its own.
FrameBars LayOutBars(int width, int height, int thickness, const FrameBars& previous);

// The bars before the first layout: a small square at the origin.
inline constexpr FrameBars kInitialBars = {
    {{0, 0, 8, 8}, {0, 0, 8, 8}, {0, 0, 8, 8}, {0, 0, 8, 8}}};

}  // namespace pemka
