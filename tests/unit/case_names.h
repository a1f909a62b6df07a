// Names for the cases of parameterised suites. A test name takes ASCII letters, digits and
// underscores only, so a case's label is squeezed into that.
#pragma once

#include <string>
#include <string_view>

#include "foundation/win_constants.h"

namespace pemka {

// "dies on destroy" gives "diesOnDestroy", "chkMaxMin(0)" gives "chkMaxMin0": letters and
// digits kept, anything else dropped, and the letter after a dropped run upper-cased.
inline std::string CaseName(std::string_view label) {
  std::string name;
  bool wordStart = false;
  for (char ch : label) {
    const bool lower = ch >= 'a' && ch <= 'z';
    const bool other = (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!lower && !other) {
      wordStart = !name.empty();
      continue;
    }
    name += wordStart && lower ? static_cast<char>(ch - 'a' + 'A') : ch;
    wordStart = false;
  }
  return name;
}

// The button a message box was answered with.
inline std::string AnswerName(int answer) {
  switch (answer) {
    case win::kIdYes:
      return "Yes";
    case win::kIdNo:
      return "No";
    case win::kIdCancel:
      return "Cancel";
  }
  return "Answer" + std::to_string(answer);
}

}  // namespace pemka
