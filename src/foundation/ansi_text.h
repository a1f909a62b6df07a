// The system's ANSI code page, in which option.ini keeps its text (code page 932 on a Japanese
// system). The program itself holds text as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pemka {

std::string Utf8ToAnsi(std::string_view utf8);
std::string AnsiToUtf8(std::string_view ansi);

// The longest prefix of `ansi` that is at most `maxBytes` long and does not end in the first
// byte of a two-byte character.
std::string_view CutAnsi(std::string_view ansi, std::size_t maxBytes);

}  // namespace pemka
