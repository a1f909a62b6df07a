// Conversions of settings-file values (and text-box texts) into numbers and truth values.
//
// Every value in option.ini is text. A reader converts it with one of these; a conversion that
// fails yields std::nullopt, and the caller decides what a failed read means for its key.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pemka {

// A decimal number, optionally signed and with a fraction ("-12", "+3.5", ".5", "7."), or "&H"
// followed by hexadecimal digits ("&HFF" is 255, "&HFF00" is 65280). Blanks around the number are
// allowed. Empty text and anything else yield nullopt.
std::optional<double> ParseNumber(std::string_view text);

// Rounds to the nearest whole number, a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// The conversions of the settings file. Integers round halves to even and must fit their width.
std::optional<std::int16_t> ToInteger16(std::string_view text);
std::optional<std::int32_t> ToInteger32(std::string_view text);
std::optional<double> ToReal(std::string_view text);
std::optional<std::uint8_t> ToByte(std::string_view text);
// "True"/"False" in any letter case, or a number (non-zero is true).
std::optional<bool> ToTruth(std::string_view text);

// True when the text converts to a number (the check that input fields make before use).
bool IsNumeric(std::string_view text);

}  // namespace pemka
