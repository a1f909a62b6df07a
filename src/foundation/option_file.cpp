/*
 * Builds the settings file's path from the program folder, and decides from a file's bytes whether
 * the file may be rewritten.
 */
#include "foundation/option_file.h"

namespace pemka {

std::string OptionFilePath(std::string_view programFolder) {
  std::string path(programFolder);
  path += "\\option.ini";
  return path;
}

bool UnderstoodOptionText(std::string_view bytes, bool (*validAnsi)(std::string_view)) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
      bytes.substr(0, 3) == "\xEF\xBB\xBF")
    return true;
  if (bytes.find('\0') != std::string_view::npos) return false;
  return !validAnsi || validAnsi(bytes);
}

}  // namespace pemka
