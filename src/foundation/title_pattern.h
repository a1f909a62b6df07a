// Matching windows by what the user types about them: a title pattern and a program's file name.
#pragma once

#include <string_view>

namespace pemka {

// True when the title matches the pattern: * any run of characters, ? one character; letters of
// the Latin alphabet in any case.
bool TitleMatches(std::string_view pattern, std::string_view title);

// True when a program's file name ("Notepad.EXE") is the one wanted: in any letter case, and
// "notepad" names notepad.exe too.
bool SameProgramName(std::string_view wanted, std::string_view image);

// True when the text holds * or ?, so it is a pattern rather than a title to match exactly.
bool IsTitlePattern(std::string_view text);

}  // namespace pemka
