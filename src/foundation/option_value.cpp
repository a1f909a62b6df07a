/*
 * Turns settings text into numbers. ParseNumber trims spaces and tabs and picks the "&H"
 * hexadecimal parser or the decimal one. ToWhole rounds that result half to even and checks the
 * target type's range, and ToTruth also accepts the words True and False. Every failure yields
 * std::nullopt.
 */
#include "foundation/option_value.h"

#include <cmath>
#include <limits>

namespace pemka {
namespace {

// Only space and tab count as blanks, unlike in ini::Trim, so a value with a trailing carriage
// return fails to parse.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number the digits denote: "&HFF00" is 65280 (the green the options write), never a
// negative 16-bit pattern. Whether it fits is the key's own range check.
std::optional<double> ParseHex(std::string_view digits) {
  // "&H" with no digits fails, and a sign or blank among the digits fails in HexDigit.
  if (digits.empty()) return std::nullopt;
  double value = 0;
  for (char c : digits) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + d;
    // This bound keeps a long digit string from growing the value toward infinity; a number this
    // large fails every key's range check anyway.
    if (value > 1e300) return std::nullopt;
  }
  return value;
}

// A second ".", an exponent such as "1e5", or a sign or "." with no digits all fail.
std::optional<double> ParseDecimal(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  double whole = 0;
  double scale = 1;
  bool digits = false;
  bool fraction = false;
  for (char c : s) {
    if (c == '.' && !fraction) {
      fraction = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    digits = true;
    if (fraction) {
      scale /= 10;
      whole += (c - '0') * scale;
    } else {
      whole = whole * 10 + (c - '0');
    }
  }
  // A very long digit string can overflow to infinity, which isfinite turns into nullopt.
  if (!digits || !std::isfinite(whole)) return std::nullopt;
  return negative ? -whole : whole;
}

template <typename Int>
std::optional<Int> ToWhole(std::string_view text) {
  auto n = ParseNumber(text);
  if (!n) return std::nullopt;
  // The range check runs after rounding, so ToByte fails on "255.5" (rounded to 256) but accepts
  // "254.5" (rounded to 254).
  double r = RoundHalfEven(*n);
  if (r < static_cast<double>(std::numeric_limits<Int>::min()) ||
      r > static_cast<double>(std::numeric_limits<Int>::max()))
    return std::nullopt;
  return static_cast<Int>(r);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) return ParseHex(s.substr(2));
  return ParseDecimal(s);
}

double RoundHalfEven(double value) {
  double floor = std::floor(value);
  double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<std::int16_t> ToInteger16(std::string_view text) {
  return ToWhole<std::int16_t>(text);
}
std::optional<std::int32_t> ToInteger32(std::string_view text) {
  return ToWhole<std::int32_t>(text);
}
std::optional<double> ToReal(std::string_view text) { return ParseNumber(text); }
std::optional<std::uint8_t> ToByte(std::string_view text) { return ToWhole<std::uint8_t>(text); }

// The words are matched after trimming and in any letter case. A number gives false only when it
// is zero, so "&H0" and "0.0" are false, "-1" is true, and "yes" fails.
std::optional<bool> ToTruth(std::string_view text) {
  std::string_view s = Trim(text);
  if (EqualsNoCase(s, "true")) return true;
  if (EqualsNoCase(s, "false")) return false;
  auto n = ParseNumber(s);
  if (!n) return std::nullopt;
  return *n != 0;
}

// Accepts everything ToReal accepts, fractions and hexadecimal included, so passing does not
// promise that an integer conversion fits.
bool IsNumeric(std::string_view text) { return ParseNumber(text).has_value(); }

}  // namespace pemka
