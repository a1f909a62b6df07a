/*
 * Maps each AspectRatio to its two sides through one table indexed by the enum's value, and
 * converts ratios to and from their stored digit text.
 */
#include "foundation/aspect_ratio.h"

#include "foundation/option_value.h"

namespace pemka {

namespace {
constexpr RatioSides kSides[kAspectRatioCount] = {{4, 3},  {16, 9}, {16, 10},
                                                  {21, 9}, {9, 16}, {1, 1}};
}  // namespace

RatioSides SidesOf(AspectRatio ratio) {
  const auto index = static_cast<int>(ratio);
  // An out-of-range enum value gets the sides of 4:3.
  return index >= 0 && index < kAspectRatioCount ? kSides[index] : kSides[0];
}

std::string RatioName(AspectRatio ratio) {
  const RatioSides sides = SidesOf(ratio);
  return std::to_string(sides.width) + "：" + std::to_string(sides.height);
}

AspectRatio AspectRatioFromText(std::string_view text) {
  const auto value = ToInteger32(text);
  // Negative, too large or unreadable text gives the default R4x3; for example, "6" falls back to
  // it.
  if (!value || *value < 0 || *value >= kAspectRatioCount) return AspectRatio::R4x3;
  return static_cast<AspectRatio>(*value);
}

std::string AspectRatioText(AspectRatio ratio) { return std::to_string(static_cast<int>(ratio)); }

}  // namespace pemka
