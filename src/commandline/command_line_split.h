// The command line cut into its words as Windows programs do, for a start with arguments: the
// program reads its own line (GetCommandLineW) and splits it here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pemka {

// Splits a command line by the rules of CommandLineToArgvW (blanks separate, double quotes
// group, backslashes escape quotes only before a quote, "" inside quotes is a quote and ends
// them), program name included: the first word is always the program's name, empty when the
// line is empty or starts blank.
std::vector<std::u16string> SplitCommandLine(std::u16string_view line);

}  // namespace pemka
