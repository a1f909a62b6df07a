// A start with arguments: the command line acts on windows and ends with an exit code; no window
// of its own, no settings file, no word with a Pemka that is running.
#pragma once

#include <string>
#include <vector>

#include "foundation/window_system.h"

namespace pemka {

// The arguments of the process's command line (UTF-8), without the program's name.
std::vector<std::string> ProgramArguments();

// Parses and runs the arguments; the exit code. Its lines go to the console the command was
// started from (or to the output it was given).
int RunCommandLine(const std::vector<std::string>& arguments, WindowSystem& windows);

}  // namespace pemka
