// A settings file in memory for the unit tests.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/option_file.h"

namespace pemka {

// Settings in memory, with every write recorded in order.
class MemoryOptions final : public OptionFile {
 public:
  // Keyed by (section, key). A pair that was never set reads back as an empty string, just as one
  // set to empty does.
  std::map<std::pair<std::string, std::string>, std::string> values;
  // Each write as "section/key=value", in call order, including repeated writes of the same value.
  std::vector<std::string> writes;
  std::string ReadOptionValue(std::string_view s, std::string_view k) override {
    auto it = values.find({std::string(s), std::string(k)});
    return it == values.end() ? "" : it->second;
  }
  void WriteOptionValue(std::string_view s, std::string_view k, std::string_view v) override {
    values[{std::string(s), std::string(k)}] = std::string(v);
    writes.push_back(std::string(s) + "/" + std::string(k) + "=" + std::string(v));
  }
  // Counts the keys stored under section, whether they came from a write or from Set.
  int KeysIn(const std::string& section) const {
    int n = 0;
    for (auto& [key, value] : values) n += key.first == section;
    return n;
  }
  // Seeds a value without adding to writes, so a test can prepare settings apart from the writes
  // it checks.
  void Set(const std::string& s, const std::string& k, const std::string& v) { values[{s, k}] = v; }
};

}  // namespace pemka
