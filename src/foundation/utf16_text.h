// UTF-8 and UTF-16: the program holds text as UTF-8, the system's Unicode entry points take UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pemka {

// Number of UTF-16 code units that the UTF-8 text takes.
std::size_t Utf16Length(std::string_view utf8);
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace pemka
