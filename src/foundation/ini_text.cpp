/*
 * Implements the rules declared in ini_text.h. Lines splits a file's bytes into Line records
 * through Parse, and FindSection finds the body of the first section with a given name.
 * IniSnapshot keeps the parsed lines so that each Read only searches them. Names are matched with
 * Trim and SameName, and Read converts names to ANSI before matching and the found value back to
 * UTF-8.
 */
#include "foundation/ini_text.h"

#include "foundation/ansi_text.h"
#include "foundation/option_file.h"

namespace pemka {
namespace ini {
namespace {

// Carriage return, line feed, form feed and vertical tab count as blanks here as well as space and
// tab, so this Trim strips more than the one in option_value.cpp.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Only ASCII A to Z are folded, so ANSI letters above 127 must match byte for byte.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// A trimmed line that starts with "[" and holds a "]" is a section named by the trimmed text up to
// the last "]", so "[ Main ] x" names "Main". A "[" without any "]" falls through and becomes a
// key.
Line Parse(std::string raw) {
  Line line;
  line.text = std::move(raw);
  std::string_view s = Trim(line.text);
  if (!s.empty() && s.front() == '[') {
    auto close = s.rfind(']');
    if (close != std::string_view::npos) {
      line.section = std::string(Trim(s.substr(1, close - 1)));
      return line;
    }
  }
  // With "=", the key is the trimmed text before the first "=" and the value is everything after
  // it, so "a = b=c" gives key "a" and value "b=c". Without "=", value stays unset.
  auto eq = s.find('=');
  if (eq == std::string_view::npos) {
    line.key = std::string(s);
  } else {
    line.key = std::string(Trim(s.substr(0, eq)));
    line.value = std::string(Trim(s.substr(eq + 1)));
  }
  return line;
}

// Only a leading UTF-8 mark is removed. Lines end at a line feed with one trailing carriage return
// dropped, and a final line feed adds no empty line, so "a\r\nb\n" gives two lines and empty input
// gives none.
std::vector<Line> Lines(std::string all, bool* utf8Mark) {
  std::vector<Line> lines;
  bool mark = all.rfind(kUtf8ByteOrderMark, 0) == 0;
  if (mark) all.erase(0, kUtf8ByteOrderMark.size());
  if (utf8Mark) *utf8Mark = mark;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string raw = all.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    lines.push_back(Parse(std::move(raw)));
    start = end + 1;
  }
  return lines;
}

// The body ends at the next header, so keys under a later header with the same name are never
// searched.
std::optional<std::pair<size_t, size_t>> FindSection(const std::vector<Line>& lines,
                                                     std::string_view name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].section && SameName(*lines[i].section, name)) {
      size_t end = i + 1;
      while (end < lines.size() && !lines[end].section) ++end;
      return std::make_pair(i + 1, end);
    }
  }
  return std::nullopt;
}

}  // namespace ini

namespace {

// One pair is removed only when both ends hold the same quote character, so 'a' becomes a, while a
// lone quote or mismatched quotes stay as they are.
std::string StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return std::string(v.substr(1, v.size() - 2));
  return std::string(v);
}

}  // namespace

using ini::Line;

// The UTF-16 marks are checked on the raw bytes because Lines removes and reports only the UTF-8
// mark; a UTF-16 mark stays in the first line's text.
IniSnapshot::IniSnapshot(std::string bytes) {
  byteOrderMark_ = bytes.rfind("\xFF\xFE", 0) == 0 || bytes.rfind("\xFE\xFF", 0) == 0;
  bool utf8Mark = false;
  lines_ = ini::Lines(std::move(bytes), &utf8Mark);
  byteOrderMark_ = byteOrderMark_ || utf8Mark;
}

std::string IniSnapshot::Read(std::string_view section, std::string_view key) const {
  std::string ansiSection = Utf8ToAnsi(section), ansiKey = Utf8ToAnsi(key);
  auto range = ini::FindSection(lines_, ini::Trim(ansiSection));
  if (!range) return {};
  for (size_t i = range->first; i < range->second; ++i) {
    const Line& line = lines_[i];
    // The empty-text test keeps a blank line, whose key is "", from matching an empty key name.
    if (ini::SameName(line.key, ini::Trim(ansiKey)) && !line.text.empty()) {
      if (!line.value) return {};
      // The 1023-byte cut applies to the ANSI bytes after the quotes are stripped, so the UTF-8
      // result can be longer than 1023 bytes.
      return AnsiToUtf8(CutAnsi(StripQuotes(*line.value), kOptionValueMaxBytes));
    }
  }
  return {};
}

}  // namespace pemka
