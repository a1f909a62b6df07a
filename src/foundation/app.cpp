#include "foundation/app.h"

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

}  // namespace pemka
