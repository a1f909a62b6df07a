// The settings file's own reader on any file: the input is the file's bytes, optionally followed
// by a NUL and a write (a byte choosing the section, a byte choosing the key, then the value).
// Every key the file holds (up to a bound) and some fixed ones are read; then the value is
// written and read back. A value comes back as written, cut to 1023 ANSI bytes; no other key
// changes; and the file keeps every line it had except the one the write replaced.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "foundation/ansi_text.h"
#include "foundation/ini_option_file.h"
#include "foundation/option_file.h"

namespace pemka::fuzz {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  a = Trim(a), b = Trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The file's lines as a reader sees them: a UTF-8 byte order mark dropped, lines ended by LF
// with one CR before it dropped.
std::vector<std::string> Lines(std::string all) {
  if (all.rfind("\xEF\xBB\xBF", 0) == 0) all.erase(0, 3);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The names to read and write, in the program's UTF-8: every key line under the section it stands
// in (up to a bound, to keep inputs fast), fixed names in every one of their combinations (one
// with blanks around it, one beyond ASCII), and the names to choose a write from.
struct Names {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> sections;
  std::vector<std::string> keys;
};

Names NamesIn(const std::vector<std::string>& lines) {
  constexpr size_t kMostPairs = 24, kMostNames = 4;
  Names names;
  std::string section;
  for (const std::string& line : lines) {
    std::string_view s = Trim(line);
    if (s.empty()) continue;
    if (s.front() == '[' && s.find(']') != std::string_view::npos) {
      section = AnsiToUtf8(Trim(s.substr(1, s.rfind(']') - 1)));
      if (names.sections.size() < kMostNames) names.sections.push_back(section);
      continue;
    }
    std::string key = AnsiToUtf8(Trim(s.substr(0, s.find('='))));
    if (names.pairs.size() < kMostPairs) names.pairs.emplace_back(section, key);
    if (names.keys.size() < kMostNames) names.keys.push_back(key);
  }
  for (const char* fixedSection : {" App ", "幅"}) {
    names.sections.push_back(fixedSection);
    for (const char* fixedKey : {" Width\t", "高さ"})
      names.pairs.emplace_back(fixedSection, fixedKey);
  }
  for (const char* fixedKey : {" Width\t", "高さ"}) names.keys.push_back(fixedKey);
  return names;
}

// Names and values that the file can hold as they are: a name on one line that a reader takes
// for a key (not empty, no "=", not a section header); a value on one line, without blanks around
// it or quotes around it, which a reader would take off.
bool Holdable(std::string_view section, std::string_view key, std::string_view value) {
  auto oneLine = [](std::string_view s) {
    return s.find_first_of("\r\n") == std::string_view::npos;
  };
  std::string ansiKey = Utf8ToAnsi(key);
  std::string_view k = Trim(ansiKey);
  if (!oneLine(section) || !oneLine(key) || !oneLine(value)) return false;
  if (k.empty() || k.front() == '[' || k.find('=') != std::string_view::npos) return false;
  std::string ansiValue = Utf8ToAnsi(value);
  if (ansiValue != Trim(ansiValue)) return false;
  if (ansiValue.size() >= 2 && (ansiValue.front() == '"' || ansiValue.front() == '\'') &&
      ansiValue.back() == ansiValue.front())
    return false;
  return true;
}

// True when `before` still stands in `after` in order, give or take one replaced line.
bool KeepsLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  if (after.size() == before.size()) {
    size_t changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    return changed <= 1;
  }
  if (after.size() < before.size() || after.size() > before.size() + 3) return false;
  size_t j = 0;
  for (size_t i = 0; i < after.size() && j < before.size(); ++i)
    if (after[i] == before[j]) ++j;
  return j == before.size();
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// option.ini in a folder of this process's own, in memory when /dev/shm is there; the folder
// goes when the run ends. The path is never destroyed, so the clean-up at exit can still use it.
const std::filesystem::path& ScratchFile() {
  static const auto* path = [] {
    std::error_code error;
    std::filesystem::path dir = "/dev/shm";
    if (!std::filesystem::is_directory(dir, error)) dir = std::filesystem::temp_directory_path();
    dir /= "pemka-fuzz-ini-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFile().parent_path(), ignored);
    });
    return new std::filesystem::path(dir / "option.ini");
  }();
  return *path;
}

}  // namespace
}  // namespace pemka::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pemka::fuzz;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t nul = input.find('\0');
  std::string fileText(input.substr(0, nul));
  std::string_view write = nul == std::string_view::npos ? "" : input.substr(nul + 1);

  const auto& path = ScratchFile();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << fileText;
  pemka::IniOptionFile file(path);

  auto linesBefore = Lines(fileText);
  Names names = NamesIn(linesBefore);
  std::vector<std::string> before;
  for (const auto& [section, key] : names.pairs) {
    std::string value = file.ReadOptionValue(section, key);
    PEMKA_FUZZ_CHECK(IsUtf8(value));
    before.push_back(std::move(value));
  }
  // Held reads come from one reading of the file and read the same values.
  {
    pemka::HeldOptionReads held(file);
    for (size_t i = 0; i < names.pairs.size(); ++i)
      PEMKA_FUZZ_CHECK(file.ReadOptionValue(names.pairs[i].first, names.pairs[i].second) ==
                       before[i]);
  }
  if (write.size() < 2) return 0;

  const std::string& section =
      names.sections[static_cast<std::uint8_t>(write[0]) % names.sections.size()];
  const std::string& key = names.keys[static_cast<std::uint8_t>(write[1]) % names.keys.size()];
  std::string value(write.substr(2));
  file.WriteOptionValue(section, key, value);
  if (!Holdable(section, key, value)) return 0;

  // A write while reads are held is seen by the held reads after it.
  pemka::HeldOptionReads held(file);
  std::string expected =
      pemka::AnsiToUtf8(pemka::CutAnsi(pemka::Utf8ToAnsi(value), pemka::kOptionValueMaxBytes));
  std::string back = file.ReadOptionValue(section, key);
  if (back != expected) {
    Show("section", section);
    Show("key", key);
    Show("written", value);
    Show("read back", back);
  }
  PEMKA_FUZZ_CHECK(back == expected);

  std::string ansiSection = pemka::Utf8ToAnsi(section), ansiKey = pemka::Utf8ToAnsi(key);
  for (size_t i = 0; i < names.pairs.size(); ++i) {
    const auto& [s, k] = names.pairs[i];
    bool written =
        SameName(pemka::Utf8ToAnsi(s), ansiSection) && SameName(pemka::Utf8ToAnsi(k), ansiKey);
    if (!written) PEMKA_FUZZ_CHECK(file.ReadOptionValue(s, k) == before[i]);
  }
  PEMKA_FUZZ_CHECK(KeepsLines(linesBefore, Lines(ReadBytes(path))));
  return 0;
}
