// A settings file that holds every rule of the profile reader, and what each key reads as.
// The Linux tests read it with the program's own reader; the Windows tests read it with both the
// system's functions and the program's own, which must agree.
#pragma once

#include <string>
#include <vector>

#include "foundation/ansi_text.h"

namespace pemka::testing {

inline std::string TrickyIniFile() {
  return "; a comment\r\n"
         "[ app ]\r\n"
         "  select  =  2  \r\n"
         "QUOTED=\"  padded  \"\r\n"
         "SINGLE='x'\r\n"
         "HALF=\"open\r\n"
         "EMPTY=\r\n"
         "NOVALUE\r\n"
         "DUP=first\r\n"
         "dup=second\r\n"
         ";HIDDEN=1\r\n"
         "INLINE=1 ; not a comment\r\n"
         "LONG=" +
         std::string(1500, 'v') +
         "\r\n"
         "JA=" +
         Utf8ToAnsi("幅と高さ") +
         "\r\n"
         "[APP]\r\n"
         "LATER=from the second section\r\n"
         "[Tab]\r\n"
         "T=a\tb\r\n"
         "[LAST]\r\n"
         "NOEOL=yes";
}

struct TrickyKey {
  const char* section;
  const char* key;
  std::string value;
};

inline std::vector<TrickyKey> TrickyIniKeys() {
  return {{"APP", "SELECT", "2"},
          {"app", "Select", "2"},
          {" APP ", " SELECT ", "2"},
          {"APP", "QUOTED", "  padded  "},
          {"APP", "SINGLE", "x"},
          {"APP", "HALF", "\"open"},
          {"APP", "EMPTY", ""},
          {"APP", "NOVALUE", ""},
          {"APP", "DUP", "first"},
          {"APP", "HIDDEN", ""},
          {"APP", "INLINE", "1 ; not a comment"},
          {"APP", "LONG", std::string(1023, 'v')},
          {"APP", "JA", "幅と高さ"},
          {"APP", "LATER", ""},  // only the first [APP] counts
          {"TAB", "T", "a\tb"},
          {"LAST", "NOEOL", "yes"},
          {"NONE", "X", ""},
          {"APP", "MISSING", ""}};
}

}  // namespace pemka::testing
