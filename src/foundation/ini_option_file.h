// A settings file read and written by the program itself, with the rules of the system's
// private-profile functions: section and key names compare without regard to letter case and
// without the blanks around them; the first of several equal sections and the first of several
// equal keys count; a value loses the blanks around it and one pair of matching quotes; a line
// without "=" is a key without a value; a line that does not name the key is never a match,
// which makes ";" lines comments in practice.
//
// The Windows build reads and writes option.ini through the system's own functions; this class
// serves the Linux build and its tests, and a Windows test proves that both read the same values
// from the same files.
#pragma once

#include <filesystem>
#include <string>

#include "foundation/option_file.h"

namespace pemka {

class IniOptionFile final : public OptionFile {
 public:
  explicit IniOptionFile(std::filesystem::path path) : path_(std::move(path)) {}

  std::string ReadOptionValue(std::string_view section, std::string_view key) override;
  void WriteOptionValue(std::string_view section, std::string_view key,
                        std::string_view value) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pemka
