// Command lines and the words they split into, as Windows programs split them: the program's
// own splitter is checked against these rows on Linux, and against the system's
// CommandLineToArgvW on the same rows under Windows.
#pragma once

#include <string>
#include <vector>

namespace pemka::testing {

struct SplitRow {
  const char* label;
  std::u16string line;
  std::vector<std::u16string> words;
};

inline const std::vector<SplitRow>& SplitRows() {
  static const std::vector<SplitRow> rows = {
      SplitRow{"program only", u"Pemka.exe", {u"Pemka.exe"}},
      SplitRow{"empty line", u"", {u""}},
      SplitRow{"leading blank gives an empty name", u" a b", {u"", u"a", u"b"}},
      SplitRow{"blanks and tabs", u"p  a\t\tb   ", {u"p", u"a", u"b"}},
      SplitRow{"quoted program with blanks and backslashes",
               u"\"C:\\Program Files\\Pemka\\Pemka.exe\" --foreground",
               {u"C:\\Program Files\\Pemka\\Pemka.exe", u"--foreground"}},
      SplitRow{
          "program backslash before quote is literal", u"\"C:\\dir\\\" x", {u"C:\\dir\\", u"x"}},
      SplitRow{"program ends at its closing quote", u"\"a b\"c d", {u"a b", u"c", u"d"}},
      SplitRow{"unquoted program keeps its quotes", u"a\"b c", {u"a\"b", u"c"}},
      SplitRow{"japanese title",
               u"Pemka.exe --title \"メモ帳 - 無題\" --center",
               {u"Pemka.exe", u"--title", u"メモ帳 - 無題", u"--center"}},
      SplitRow{"quotes inside a word join it", u"p a\"b c\"d", {u"p", u"ab cd"}},
      SplitRow{"empty quoted argument", u"p \"\" x", {u"p", u"", u"x"}},
      SplitRow{"unclosed quote runs to the end", u"p \"a b", {u"p", u"a b"}},
      SplitRow{"backslashes not before a quote are literal",
               u"p a\\\\b\\c C:\\dir\\",
               {u"p", u"a\\\\b\\c", u"C:\\dir\\"}},
      // 2n backslashes and a quote: n backslashes, and the quote opens or closes.
      SplitRow{"two backslashes and a quote", u"p a\\\\\"b c\"", {u"p", u"a\\b c"}},
      SplitRow{"quoted folder ending in a backslash",
               u"p \"C:\\dir\\\\\" x",
               {u"p", u"C:\\dir\\", u"x"}},
      // 2n + 1 backslashes and a quote: n backslashes and a literal quote.
      SplitRow{"one backslash and a quote", u"p a\\\"b", {u"p", u"a\"b"}},
      SplitRow{"three backslashes and a quote", u"p a\\\\\\\"b", {u"p", u"a\\\"b"}},
      SplitRow{"escaped quote inside quotes", u"p \"a\\\" b\" c", {u"p", u"a\" b", u"c"}},
      // A doubled quote inside a quoted run is a literal quote, and the run ends there: quotes
      // count in threes.
      SplitRow{"doubled quote inside quotes", u"p \"a\"\"b c\" d", {u"p", u"a\"b", u"c d"}},
      SplitRow{"four quotes", u"p \"\"\"\" x", {u"p", u"\" x"}},
      SplitRow{"three quotes", u"p \"\"\" x", {u"p", u"\"", u"x"}},
      SplitRow{"six quotes", u"p \"\"\"\"\"\" x", {u"p", u"\"\"", u"x"}},
      SplitRow{"doubled quote outside quotes is empty", u"p a\"\"b", {u"p", u"ab"}},
  };
  return rows;
}

}  // namespace pemka::testing
