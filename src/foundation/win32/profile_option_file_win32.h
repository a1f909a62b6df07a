// option.ini through the system's private-profile functions.
#pragma once

#include <optional>
#include <string>

#include "foundation/ini_text.h"
#include "foundation/option_file.h"

namespace pemka {

class ProfileOptionFile final : public OptionFile {
 public:
  // path: the file's full path (UTF-8).
  explicit ProfileOptionFile(std::string path);

  std::string ReadOptionValue(std::string_view section, std::string_view key) override;
  void WriteOptionValue(std::string_view section, std::string_view key,
                        std::string_view value) override;
  // While held, reads come from one reading of the file parsed by IniSnapshot, whose rules are
  // the system's (a Windows test reads the same tricky files both ways); a file with a byte
  // order mark is left to the system, which reads it as Unicode.
  void HoldReads(bool hold) override;

  const std::string& path() const { return path_; }

 private:
  // Whether the file is settings text (read once; a file created later is the program's own).
  bool Understood();

  std::string path_;
  std::wstring widePath_;
  int understood_ = -1;  // -1 not looked at yet, else 0 or 1
  bool held_ = false;
  std::optional<IniSnapshot> snapshot_;
};

// The folder that holds the running executable, as the system reports it (UTF-8, no trailing
// separator except at a drive root).
std::string ProgramFolder();

}  // namespace pemka
