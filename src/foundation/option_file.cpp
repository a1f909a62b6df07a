#include "foundation/option_file.h"

namespace pemka {

std::string OptionFilePath(std::string_view programFolder) {
  std::string path(programFolder);
  path += "\\option.ini";
  return path;
}

}  // namespace pemka
