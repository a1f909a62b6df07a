#include "foundation/ini_option_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "foundation/ansi_text.h"

namespace pemka {

using ini::Line;

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string IniOptionFile::ReadOptionValue(std::string_view section, std::string_view key) {
  if (!held_) return IniSnapshot(ReadFileBytes(path_)).Read(section, key);
  if (!snapshot_) snapshot_.emplace(ReadFileBytes(path_));
  return snapshot_->Read(section, key);
}

void IniOptionFile::HoldReads(bool hold) {
  held_ = hold;
  snapshot_.reset();
}

void IniOptionFile::WriteOptionValue(std::string_view section, std::string_view key,
                                     std::string_view value) {
  snapshot_.reset();  // the next held read sees this write
  bool byteOrderMark = false;
  auto lines = ini::Lines(ReadFileBytes(path_), &byteOrderMark);
  // Names are matched and written without the blanks around them, as a read matches them.
  std::string ansiSection(ini::Trim(Utf8ToAnsi(section))), ansiKey(ini::Trim(Utf8ToAnsi(key)));
  std::string ansiValue = Utf8ToAnsi(value);
  auto range = ini::FindSection(lines, ansiSection);
  if (!range) {
    if (!lines.empty() && !ini::Trim(lines.back().text).empty()) lines.push_back(ini::Parse(""));
    lines.push_back(ini::Parse("[" + ansiSection + "]"));
    lines.push_back(ini::Parse(ansiKey + "=" + ansiValue));
  } else {
    bool replaced = false;
    size_t lastKey = range->first;
    for (size_t i = range->first; i < range->second; ++i) {
      if (!ini::Trim(lines[i].text).empty()) lastKey = i + 1;
      if (!replaced && ini::SameName(lines[i].key, ansiKey) && !lines[i].text.empty()) {
        lines[i] = ini::Parse(lines[i].key + "=" + ansiValue);
        replaced = true;
        break;
      }
    }
    if (!replaced)
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey),
                   ini::Parse(ansiKey + "=" + ansiValue));
  }

  // Write beside the file and move it into place, so a failed write never leaves half a file.
  std::filesystem::path temp = path_;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    // The mark stays: without it, a first line that itself starts with the mark would lose it.
    if (byteOrderMark) out << ini::kUtf8ByteOrderMark;
    for (const Line& line : lines) out << line.text << "\r\n";
    if (!out.flush()) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, path_, error);
  if (error) std::filesystem::remove(temp, error);
}

}  // namespace pemka
