#include "commandline/command_request.h"

namespace pemka {

ParsedCommand ParseCommandArguments(const std::vector<std::string>&) {
  return {std::nullopt, "not built yet"};
}

std::vector<std::u16string> SplitCommandLine(std::u16string_view) { return {}; }

std::string CommandHelpText() { return {}; }

}  // namespace pemka
