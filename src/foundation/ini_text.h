// The rules by which a settings file is read, as the system's private-profile functions read it:
// section and key names compare without regard to letter case and without the blanks around
// them; the first of several equal sections and the first of several equal keys count; a value
// loses the blanks around it and one pair of matching quotes; a line without "=" is a key without
// a value; a line that does not name the key is never a match, which makes ";" lines comments in
// practice. No file access here: IniOptionFile reads and writes files with these rules, and the
// Windows build's reader parses a file it has read itself with them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pemka {

namespace ini {

// One line of a settings file as the rules see it.
struct Line {
  std::string text;
  std::optional<std::string> section;  // set for "[name]" lines
  std::string key;                     // for key lines
  std::optional<std::string> value;    // set when the line holds "="
};

std::string_view Trim(std::string_view s);
bool SameName(std::string_view a, std::string_view b);
Line Parse(std::string raw);
// The lines of a file's bytes; `utf8Mark` tells whether a UTF-8 byte order mark came before them.
std::vector<Line> Lines(std::string all, bool* utf8Mark = nullptr);
// Index range [begin, end) of the body of the first section with this name.
std::optional<std::pair<size_t, size_t>> FindSection(const std::vector<Line>& lines,
                                                     std::string_view name);
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace ini

// One reading of a settings file with the rules above: what IniOptionFile reads for each section
// and key, from the file's bytes taken once. A pass that reads many values parses the file once
// instead of once per value.
class IniSnapshot {
 public:
  explicit IniSnapshot(std::string bytes);
  std::string Read(std::string_view section, std::string_view key) const;
  // The file begins with a byte order mark (UTF-8 or UTF-16), which the system's profile
  // functions take as a sign of a Unicode file; these rules read the rest as the ANSI code page.
  bool byteOrderMark() const { return byteOrderMark_; }

 private:
  std::vector<ini::Line> lines_;
  bool byteOrderMark_ = false;
};

}  // namespace pemka
