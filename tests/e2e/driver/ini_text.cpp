/*
 * Builds INI text from a list of entries and reads back the sections and keys of such text;
 * MakeIniText groups entries by section, and IniKeys walks the text line by line, trimming each
 * line with TrimBlanks.
 */
#include "driver/ini_text.h"

namespace pemka::e2e {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string MakeIniText(const std::vector<IniSetting>& settings) {
  std::vector<std::string> sections;
  for (const IniSetting& s : settings) {
    bool known = false;
    // A linear search keeps sections in first-appearance order: entries {A,x}, {B,y}, {A,z} give
    // [A] with x and z, then [B] with y.
    for (const std::string& name : sections) known = known || name == s.section;
    if (!known) sections.push_back(s.section);
  }
  std::string text;
  for (const std::string& name : sections) {
    text += "[" + name + "]\r\n";
    for (const IniSetting& s : settings) {
      if (s.section == name) text += s.key + "=" + s.value + "\r\n";
    }
  }
  return text;
}

IniLayout IniKeys(std::string_view text) {
  IniLayout layout;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = TrimBlanks(text.substr(0, eol));
    // With no newline left, the rest of the text is the last line and is consumed whole, which
    // ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      layout.emplace_back(std::string(TrimBlanks(line.substr(1, line.size() - 2))),
                          std::vector<std::string>{});
      continue;
    }
    size_t eq = line.find('=');
    // A key line before any section header is dropped, since there is no section to hold it.
    if (eq != std::string_view::npos && !layout.empty()) {
      layout.back().second.emplace_back(TrimBlanks(line.substr(0, eq)));
    }
  }
  return layout;
}

}  // namespace pemka::e2e
