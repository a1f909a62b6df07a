// A settings file read and written by the program itself, with the rules of the system's
// private-profile functions (foundation/ini_text.h).
//
// The Windows build reads and writes option.ini through the system's own functions; this class
// serves the Linux build and its tests, and a Windows test proves that both read the same values
// from the same files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ini_text.h"
#include "foundation/option_file.h"

namespace pemka {

class IniOptionFile final : public OptionFile {
 public:
  explicit IniOptionFile(std::filesystem::path path) : path_(std::move(path)) {}

  std::string ReadOptionValue(std::string_view section, std::string_view key) override;
  void WriteOptionValue(std::string_view section, std::string_view key,
                        std::string_view value) override;
  void HoldReads(bool hold) override;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool held_ = false;
  std::optional<IniSnapshot> snapshot_;  // while reads are held, taken at the first read
};

// The bytes of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace pemka
