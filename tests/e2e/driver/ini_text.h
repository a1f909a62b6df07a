// Settings files written by the tests and read back: INI text from a list of entries, and the
// sections and keys a file holds.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pemka::e2e {

struct IniSetting {
  std::string section;
  std::string key;
  std::string value;
};

// INI text (UTF-8, CR LF line ends) with the sections in the order they first appear.
std::string MakeIniText(const std::vector<IniSetting>& settings);

// A line or name without the blanks (and the CR of a CR LF line end) around it.
std::string_view TrimBlanks(std::string_view s);

// The sections of INI text in their order, each with its keys in theirs.
using IniLayout = std::vector<std::pair<std::string, std::vector<std::string>>>;
IniLayout IniKeys(std::string_view text);

}  // namespace pemka::e2e
