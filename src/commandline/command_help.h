// The text a start with --help (or -h, /?) prints: every option and exit code, in Japanese and
// then in English.
#pragma once

#include <string>

namespace pemka {

std::string CommandHelpText();

}  // namespace pemka
