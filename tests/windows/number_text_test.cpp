// The size fields' numbers and the colour setting are written without the C library's printf
// (it would bring MinGW's whole formatter into the exe); here they are checked against that
// printf, which wrote them before, over a sweep of values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "adjustment/size_settings.h"
#include "dialogs/options_dialog.h"

namespace pemka {
namespace {

std::string Printed(double value) {
  char buffer[64];
  if (std::floor(value) == value)
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
  else
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

TEST(NumberTextWin32Test, WritesWhatPrintfWrote) {
  std::vector<double> values;
  // Halves and hundredths around every rounding edge of the fields' range, both signs.
  for (int i = -20000; i <= 20000; ++i) {
    values.push_back(i / 2.0);
    values.push_back(i / 100.0);
    values.push_back(i / 100.0 + 0.005);
  }
  // Any bit pattern: tiny fractions, huge whole values cut at 63 characters, infinities, NaNs.
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 20000; ++i) values.push_back(std::bit_cast<double>(random()));
  // Values whose exponent puts the last mantissa bit near the tenths and near 2^64.
  for (int e = -12; e <= 70; ++e)
    for (int i = 0; i < 50; ++i)
      values.push_back(std::ldexp(1.0 + static_cast<double>(random() >> 12) * 0x1p-52, e));
  for (double v : values) ASSERT_EQ(NumberText(v), Printed(v)) << std::hexfloat << v;
}

TEST(NumberTextWin32Test, ColourTextIsPrintfsUpperCaseHexadecimal) {
  std::mt19937 random(7);
  std::vector<std::uint32_t> colours = {0, 1, 0xF, 0x10, 0xFF00, 0xFFFFFFFF};
  for (int i = 0; i < 2000; ++i) colours.push_back(random() >> (i % 32));
  for (std::uint32_t rgb : colours) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "&H%X", static_cast<unsigned>(rgb));
    ASSERT_EQ(ColorText(rgb), buffer) << rgb;
  }
}

}  // namespace
}  // namespace pemka
