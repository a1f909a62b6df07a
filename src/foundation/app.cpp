/*
 * Builds the program's window title from the product name and version, and converts a SizeBasis to
 * and from its stored one-digit text.
 */
#include "foundation/app.h"

#include "foundation/option_value.h"

namespace pemka {

std::string ComposeAppTitle(std::string_view productName, ProgramVersion version) {
  std::string title(productName);
  title += " v";
  title += std::to_string(version.major);
  title += '.';
  title += std::to_string(version.minor);
  title += std::to_string(version.revision);
  return title;
}

SizeBasis SizeBasisFromText(std::string_view text) {
  auto value = ToInteger32(text);
  // Unreadable text leaves value empty, which matches neither case, so it falls back to Window
  // like any other number.
  if (value == 1) return SizeBasis::VisibleFrame;
  if (value == 2) return SizeBasis::ClientArea;
  return SizeBasis::Window;
}

const char* SizeBasisText(SizeBasis basis) {
  switch (basis) {
    case SizeBasis::VisibleFrame:
      return "1";
    case SizeBasis::ClientArea:
      return "2";
    case SizeBasis::Window:
      break;
  }
  return "0";
}

}  // namespace pemka
