#include "foundation/option_file.h"

#include "foundation/option_value.h"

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

std::uint8_t StoredMainOpacity(OptionFile& options) {
  auto translucent = ToInteger16(options.ReadOptionValue("APP", "TRANCEPARENT"));
  if (!translucent || *translucent != 1) return 255;
  auto level = ToByte(options.ReadOptionValue("APP", "TRANC_LEVEL"));
  return level && *level >= 10 ? *level : 255;
}

}  // namespace pemka
