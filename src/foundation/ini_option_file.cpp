#include "foundation/ini_option_file.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "foundation/ansi_text.h"

namespace pemka {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

struct Line {
  std::string text;
  std::optional<std::string> section;  // set for "[name]" lines
  std::string key;                     // for key lines
  std::optional<std::string> value;    // set when the line holds "="
};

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
  auto eq = s.find('=');
  if (eq == std::string_view::npos) {
    line.key = std::string(s);
  } else {
    line.key = std::string(Trim(s.substr(0, eq)));
    line.value = std::string(Trim(s.substr(eq + 1)));
  }
  return line;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's lines; `byteOrderMark` tells whether a UTF-8 byte order mark came before them.
std::vector<Line> Load(const std::filesystem::path& path, bool* byteOrderMark = nullptr) {
  std::vector<Line> lines;
  std::ifstream in(path, std::ios::binary);
  if (!in) return lines;
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string all = buffer.str();
  bool mark = all.rfind(kByteOrderMark, 0) == 0;
  if (mark) all.erase(0, kByteOrderMark.size());
  if (byteOrderMark) *byteOrderMark = mark;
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

// Index range [begin, end) of the body of the first section with this name.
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

std::string StripQuotes(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return std::string(v.substr(1, v.size() - 2));
  return std::string(v);
}

}  // namespace

std::string IniOptionFile::ReadOptionValue(std::string_view section, std::string_view key) {
  auto lines = Load(path_);
  std::string ansiSection = Utf8ToAnsi(section), ansiKey = Utf8ToAnsi(key);
  auto range = FindSection(lines, Trim(ansiSection));
  if (!range) return {};
  for (size_t i = range->first; i < range->second; ++i) {
    const Line& line = lines[i];
    if (SameName(line.key, Trim(ansiKey)) && !line.text.empty()) {
      if (!line.value) return {};
      return AnsiToUtf8(CutAnsi(StripQuotes(*line.value), kOptionValueMaxBytes));
    }
  }
  return {};
}

void IniOptionFile::WriteOptionValue(std::string_view section, std::string_view key,
                                     std::string_view value) {
  bool byteOrderMark = false;
  auto lines = Load(path_, &byteOrderMark);
  // Names are matched and written without the blanks around them, as a read matches them.
  std::string ansiSection(Trim(Utf8ToAnsi(section))), ansiKey(Trim(Utf8ToAnsi(key)));
  std::string ansiValue = Utf8ToAnsi(value);
  auto range = FindSection(lines, ansiSection);
  if (!range) {
    if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back(Parse(""));
    lines.push_back(Parse("[" + ansiSection + "]"));
    lines.push_back(Parse(ansiKey + "=" + ansiValue));
  } else {
    bool replaced = false;
    size_t lastKey = range->first;
    for (size_t i = range->first; i < range->second; ++i) {
      if (!Trim(lines[i].text).empty()) lastKey = i + 1;
      if (!replaced && SameName(lines[i].key, ansiKey) && !lines[i].text.empty()) {
        lines[i] = Parse(lines[i].key + "=" + ansiValue);
        replaced = true;
        break;
      }
    }
    if (!replaced)
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey),
                   Parse(ansiKey + "=" + ansiValue));
  }

  // Write beside the file and move it into place, so a failed write never leaves half a file.
  std::filesystem::path temp = path_;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    // The mark stays: without it, a first line that itself starts with the mark would lose it.
    if (byteOrderMark) out << kByteOrderMark;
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
