// The command line's output kept in memory, line by line, for the runner's tests.
#pragma once

#include <string>
#include <vector>

#include "commandline/command_runner.h"

namespace pemka {

struct Lines final : CommandOutput {
  std::vector<std::string> lines;
  void Line(const std::string& utf8) override { lines.push_back(utf8); }
  std::string All() const {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }
};

}  // namespace pemka
