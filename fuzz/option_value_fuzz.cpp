// The conversions of settings values and the cut of long values to 1023 ANSI bytes, on any text.
// Besides "no crash", each conversion must agree with what its text denotes: integers round
// halves to even and fit their width, the smaller widths agree with the larger, blanks around a
// number and a sign in front of it change what they should, and a cut never splits a character.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "foundation/ansi_text.h"
#include "foundation/option_file.h"
#include "foundation/option_value.h"

namespace pemka::fuzz {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A decimal number as the settings file writes it: digits with at most one point, at least one
// digit, no sign, no blanks.
bool IsUnsignedDecimal(std::string_view s) {
  bool point = false, digit = false;
  for (char c : s) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

template <typename Int>
void CheckWhole(std::optional<Int> whole, std::optional<double> number) {
  if (!number) {
    PEMKA_FUZZ_CHECK(!whole);
    return;
  }
  double n = *number;
  constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
  // Every number inside the width converts; one that rounds outside it does not.
  if (n >= lo && n <= hi) PEMKA_FUZZ_CHECK(whole);
  if (n < lo - 0.5 || n > hi + 0.5) PEMKA_FUZZ_CHECK(!whole);
  if (!whole) return;
  double w = static_cast<double>(*whole);
  double distance = std::fabs(w - n);
  PEMKA_FUZZ_CHECK(distance <= 0.5);
  // A half goes to the even neighbour.
  if (distance == 0.5) PEMKA_FUZZ_CHECK(std::fmod(w, 2.0) == 0);
}

void CheckNumber(std::string_view text) {
  auto number = ParseNumber(text);
  if (number) PEMKA_FUZZ_CHECK(std::isfinite(*number));
  PEMKA_FUZZ_CHECK(IsNumeric(text) == number.has_value());

  auto i16 = ToInteger16(text);
  auto i32 = ToInteger32(text);
  auto byte = ToByte(text);
  CheckWhole(i16, number);
  CheckWhole(i32, number);
  CheckWhole(byte, number);
  // The narrower widths are the wider one's values inside their range.
  if (i16) PEMKA_FUZZ_CHECK(i32 && *i32 == *i16);
  if (i32 && *i32 >= -32768 && *i32 <= 32767) PEMKA_FUZZ_CHECK(i16 && *i16 == *i32);
  if (byte) PEMKA_FUZZ_CHECK(i32 && *i32 == *byte);
  if (i32 && *i32 >= 0 && *i32 <= 255) PEMKA_FUZZ_CHECK(byte && *byte == *i32);

  auto real = ToReal(text);
  PEMKA_FUZZ_CHECK(real.has_value() == number.has_value());
  if (real) PEMKA_FUZZ_CHECK(*real == *number);

  // "True"/"False" in any case, else any number (non-zero is true).
  auto truth = ToTruth(text);
  std::string lower(Trim(text));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "true" || lower == "false") {
    PEMKA_FUZZ_CHECK(truth && *truth == (lower == "true"));
  } else {
    PEMKA_FUZZ_CHECK(truth.has_value() == number.has_value());
    if (truth) PEMKA_FUZZ_CHECK(*truth == (*number != 0));
  }

  // Blanks around the text change nothing.
  std::string padded = " \t" + std::string(text) + "\t ";
  auto paddedNumber = ParseNumber(padded);
  PEMKA_FUZZ_CHECK(paddedNumber.has_value() == number.has_value());
  if (number) PEMKA_FUZZ_CHECK(*paddedNumber == *number);

  std::string_view core = Trim(text);
  if (IsUnsignedDecimal(core)) {
    // Decimal digits are the number they denote, to double precision...
    PEMKA_FUZZ_CHECK(core.size() > 300 || number);
    if (number) {
      double expected = std::strtod(std::string(core).c_str(), nullptr);
      PEMKA_FUZZ_CHECK(std::fabs(*number - expected) <= 1e-12 * std::fmax(1.0, expected));
    }
    // ... and a sign in front negates them or keeps them.
    auto minus = ParseNumber("-" + std::string(core));
    auto plus = ParseNumber("+" + std::string(core));
    PEMKA_FUZZ_CHECK(minus.has_value() == number.has_value());
    PEMKA_FUZZ_CHECK(plus.has_value() == number.has_value());
    if (number) {
      PEMKA_FUZZ_CHECK(*minus == -*number);
      PEMKA_FUZZ_CHECK(*plus == *number);
      // Rounding halves to even is symmetric around zero.
      auto negative = ToInteger32("-" + std::string(core));
      if (i32 && negative) PEMKA_FUZZ_CHECK(*negative == -*i32);
    }
  }
}

// A whole number written as the settings file's writers write it reads back as itself; with
// ".5" it reads as its even neighbour.
void CheckWritten(std::int32_t n) {
  std::string decimal = std::to_string(n);
  PEMKA_FUZZ_CHECK(ToInteger32(decimal) == n);
  PEMKA_FUZZ_CHECK(ToInteger16(decimal).has_value() == (n >= -32768 && n <= 32767));
  PEMKA_FUZZ_CHECK(ToByte(decimal).has_value() == (n >= 0 && n <= 255));
  if (n > std::numeric_limits<std::int32_t>::min() &&
      n < std::numeric_limits<std::int32_t>::max()) {
    // n.5 lies between n and n+1 (n-1 and n below zero); the even one of the two wins.
    std::int64_t low = n >= 0 ? n : std::int64_t{n} - 1;
    std::int64_t even = (low % 2 == 0) ? low : low + 1;
    auto half = ToInteger32(decimal + ".5");
    PEMKA_FUZZ_CHECK(half && *half == even);
  }
  // Hexadecimal digits up to 7FFF, and from 10000 up to 7FFFFFFF, denote the number they spell.
  // (8000 to FFFF are left out: how they read is about to change from 16-bit patterns to their
  // plain value, and this check holds under both readings.)
  if (n >= 0 && (n <= 0x7FFF || n >= 0x10000)) {
    char hex[16];
    std::snprintf(hex, sizeof hex, (n & 1) ? "&H%X" : "&h%x", static_cast<unsigned>(n));
    PEMKA_FUZZ_CHECK(ToInteger32(hex) == n);
    PEMKA_FUZZ_CHECK(ToReal(hex) == static_cast<double>(n));
  }
}

void CheckCut(std::string_view ansi, size_t maxBytes) {
  std::string_view cut = CutAnsi(ansi, maxBytes);
  PEMKA_FUZZ_CHECK(cut.data() == ansi.data());  // a prefix of the text itself
  PEMKA_FUZZ_CHECK(cut.size() <= maxBytes || cut.size() == ansi.size());
  if (ansi.size() <= maxBytes) {
    PEMKA_FUZZ_CHECK(cut.size() == ansi.size());
    return;
  }
  PEMKA_FUZZ_CHECK(cut.size() <= maxBytes);
  // Never half a character, and never more than the one character that did not fit is lost.
  PEMKA_FUZZ_CHECK(IsCharacterBoundary(ansi, cut.size()));
  PEMKA_FUZZ_CHECK(cut.size() + 1 >= maxBytes);
  if (cut.size() < maxBytes) PEMKA_FUZZ_CHECK(!IsCharacterBoundary(ansi, maxBytes));
}

void CheckAnsi(std::string_view bytes) {
  for (size_t max :
       {size_t{0}, size_t{1}, size_t{2}, bytes.size() / 2, bytes.size() - 1, kOptionValueMaxBytes})
    if (max <= bytes.size()) CheckCut(bytes, max);

  // Whatever the file holds reads as UTF-8 text.
  std::string utf8 = AnsiToUtf8(bytes);
  PEMKA_FUZZ_CHECK(IsUtf8(utf8));

  // Program text turns into whole characters of the code page, so a cut of it always reads as
  // the start of the whole text.
  if (IsUtf8(bytes)) {
    std::string ansi = Utf8ToAnsi(bytes);
    PEMKA_FUZZ_CHECK(IsCharacterBoundary(ansi, ansi.size()));
    std::string whole = AnsiToUtf8(ansi);
    for (size_t max : {ansi.size() / 2, ansi.size() / 3, kOptionValueMaxBytes}) {
      std::string part = AnsiToUtf8(CutAnsi(ansi, max));
      PEMKA_FUZZ_CHECK(whole.compare(0, part.size(), part) == 0);
    }
  }
}

}  // namespace
}  // namespace pemka::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  pemka::fuzz::CheckNumber(text);
  pemka::fuzz::CheckAnsi(text);
  if (size >= 4) {
    std::uint32_t bits = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                         std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
    pemka::fuzz::CheckWritten(static_cast<std::int32_t>(bits));
  }
  return 0;
}
