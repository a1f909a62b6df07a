#include "foundation/option_file.h"

#include "foundation/option_value.h"

namespace pemka {

std::string OptionFilePath(std::string_view programFolder) {
  std::string path(programFolder);
  path += "\\option.ini";
  return path;
}

std::uint8_t StoredMainOpacity(OptionFile& options) {
  auto translucent = ToInteger16(options.ReadOptionValue("APP", "TRANCEPARENT"));
  if (!translucent || *translucent != 1) return 255;
  auto level = ToByte(options.ReadOptionValue("APP", "TRANC_LEVEL"));
  return level && *level >= 10 ? *level : 255;
}

}  // namespace pemka
