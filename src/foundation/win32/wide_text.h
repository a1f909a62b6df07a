// The system's wide text: the program's UTF-8 as UTF-16 in wchar_t, for the W entry points.
#pragma once

#include <string>
#include <string_view>

#include "foundation/utf16_text.h"

namespace pemka {

inline std::wstring Wide(std::string_view utf8) {
  const std::u16string wide = ToUtf16(utf8);
  return std::wstring(wide.begin(), wide.end());
}

}  // namespace pemka
