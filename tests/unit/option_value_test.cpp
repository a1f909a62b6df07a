/*
 * Checks the settings-file text conversions: three integer widths against one shared table, then
 * real numbers, truth values and half-to-even rounding. Each table row gives a text and what the
 * 16-bit, 32-bit and byte conversions should yield, with no value meaning that width refuses the
 * text. Rounding happens before the width check, so a fraction can push a number out of range.
 * Hexadecimal text is read as the number its digits denote, not wrapped to a signed width.
 */
#include "foundation/option_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pemka {
namespace {

// One input text and the expected result of each conversion; nullopt means that conversion must
// refuse the text.
struct IntegerCase {
  const char* text;
  std::optional<int> int16;
  std::optional<long> int32;
  std::optional<int> byte;
};

class IntegerConversions : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerConversions, ConvertLikeTheSettingsFile) {
  const IntegerCase& c = GetParam();
  auto i16 = ToInteger16(c.text);
  auto i32 = ToInteger32(c.text);
  auto b = ToByte(c.text);
  // The ternary rewraps whatever each conversion returns into the table's optional type, so
  // EXPECT_EQ compares like with like; streaming the text names the failing row.
  EXPECT_EQ(i16 ? std::optional<int>(*i16) : std::nullopt, c.int16) << c.text;
  EXPECT_EQ(i32 ? std::optional<long>(*i32) : std::nullopt, c.int32) << c.text;
  EXPECT_EQ(b ? std::optional<int>(*b) : std::nullopt, c.byte) << c.text;
}

// Shorthand for a refusal in the rows below.
constexpr auto kNone = std::nullopt;

// Example of rounding before range: "32767.5" rounds to 32768, which the 16-bit conversion refuses
// and the 32-bit one accepts; likewise "255.5" becomes 256, one past the byte range.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerConversions,
    ::testing::Values(
        IntegerCase{"0", 0, 0, 0}, IntegerCase{"255", 255, 255, 255},
        IntegerCase{"256", 256, 256, kNone}, IntegerCase{"-1", -1, -1, kNone},
        IntegerCase{"+7", 7, 7, 7}, IntegerCase{" 12 ", 12, 12, 12},
        // Halves go to the even neighbour, other fractions to the nearest whole number.
        IntegerCase{"0.5", 0, 0, 0}, IntegerCase{"1.5", 2, 2, 2}, IntegerCase{"2.5", 2, 2, 2},
        IntegerCase{"-2.5", -2, -2, kNone}, IntegerCase{"254.6", 255, 255, 255},
        IntegerCase{"255.5", 256, 256, kNone}, IntegerCase{".5", 0, 0, 0},
        IntegerCase{"7.", 7, 7, 7},
        // Width limits.
        IntegerCase{"32767", 32767, 32767, kNone}, IntegerCase{"32768", kNone, 32768, kNone},
        IntegerCase{"-32768", -32768, -32768, kNone}, IntegerCase{"32767.5", kNone, 32768, kNone},
        IntegerCase{"2147483647", kNone, 2147483647L, kNone},
        IntegerCase{"2147483648", kNone, kNone, kNone},
        IntegerCase{"-2147483648", kNone, -2147483647L - 1, kNone},
        // Hexadecimal: the number the digits denote, refused by a key too narrow for it. The
        // colours the options write come back as written: green &HFF00, yellow &HFFFF, blue.
        IntegerCase{"&HFF", 255, 255, 255}, IntegerCase{"&hff", 255, 255, 255},
        IntegerCase{"&H0", 0, 0, 0}, IntegerCase{"&H7FFF", 32767, 32767, kNone},
        IntegerCase{"&H8000", kNone, 32768, kNone}, IntegerCase{"&HFF00", kNone, 65280, kNone},
        IntegerCase{"&HFFFF", kNone, 65535, kNone}, IntegerCase{"&H10000", kNone, 65536, kNone},
        IntegerCase{"&HFF0000", kNone, 16711680, kNone},
        IntegerCase{"&H7FFFFFFF", kNone, 2147483647L, kNone},
        IntegerCase{"&HFFFFFFFF", kNone, kNone, kNone},
        IntegerCase{"&H100000000", kNone, kNone, kNone}, IntegerCase{"&H", kNone, kNone, kNone},
        IntegerCase{"&HG1", kNone, kNone, kNone}, IntegerCase{"&H-1", kNone, kNone, kNone},
        // Empty text and non-numbers never convert.
        IntegerCase{"", kNone, kNone, kNone}, IntegerCase{" ", kNone, kNone, kNone},
        IntegerCase{"abc", kNone, kNone, kNone}, IntegerCase{"12a", kNone, kNone, kNone},
        IntegerCase{"1.2.3", kNone, kNone, kNone}, IntegerCase{"-", kNone, kNone, kNone},
        IntegerCase{".", kNone, kNone, kNone}, IntegerCase{"1 2", kNone, kNone, kNone},
        IntegerCase{"True", kNone, kNone, kNone}));

// The real conversion accepts the same forms as the integer ones, including hexadecimal, but keeps
// the fraction instead of rounding.
TEST(RealConversion, KeepsTheFractionAndAcceptsTheSameForms) {
  EXPECT_DOUBLE_EQ(*ToReal("1"), 1.0);
  EXPECT_DOUBLE_EQ(*ToReal("0.25"), 0.25);
  EXPECT_DOUBLE_EQ(*ToReal("-3.5"), -3.5);
  EXPECT_DOUBLE_EQ(*ToReal("&HFF"), 255.0);
  EXPECT_FALSE(ToReal(""));
  EXPECT_FALSE(ToReal("one"));
}

// Any nonzero number, negative or fractional, reads as true; English words other than true and
// false are refused.
TEST(TruthConversion, AcceptsWordsInAnyCaseAndNumbers) {
  EXPECT_EQ(ToTruth("True"), true);
  EXPECT_EQ(ToTruth("TRUE"), true);
  EXPECT_EQ(ToTruth("false"), false);
  EXPECT_EQ(ToTruth("0"), false);
  EXPECT_EQ(ToTruth("-1"), true);
  EXPECT_EQ(ToTruth("2.5"), true);
  EXPECT_FALSE(ToTruth(""));
  EXPECT_FALSE(ToTruth("yes"));
}

// Only an exact half goes to the even neighbour: 369.5 gives 370, while 2.4999 and 2.5001 round to
// the nearest whole number, 2 and 3.
TEST(RoundHalfEven, SendsHalvesToTheEvenNeighbour) {
  struct {
    double in, out;
  } cases[] = {{0.5, 0},   {1.5, 2},     {2.5, 2},     {3.5, 4},    {-0.5, 0},
               {-1.5, -2}, {369.5, 370}, {683.0, 683}, {2.4999, 2}, {2.5001, 3}};
  // The input is streamed so a failure names its case.
  for (auto c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pemka
