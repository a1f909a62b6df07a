// The ratio that the size group's ratio box keeps between width and height: 4:3 (the default,
// and what an absent setting means), or one of the ratios of today's screens, recordings and
// phones. Stored as "0" to "5" in the order of AspectRatio.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pemka {

enum class AspectRatio : std::int32_t { R4x3, R16x9, R16x10, R21x9, R9x16, R1x1 };
inline constexpr int kAspectRatioCount = 6;

struct RatioSides {
  int width;
  int height;
};
RatioSides SidesOf(AspectRatio ratio);
// "16：9": the two sides around a full-width colon, as the captions write ratios.
std::string RatioName(AspectRatio ratio);

// The ratio a stored text names; anything else is the default (foundation/stored_settings.h
// reads it).
AspectRatio AspectRatioFromText(std::string_view text);
std::string AspectRatioText(AspectRatio ratio);

}  // namespace pemka
