#include "commandline/command_line_split.h"

namespace pemka {

std::vector<std::u16string> SplitCommandLine(std::u16string_view line) {
  auto blank = [](char16_t ch) { return ch == u' ' || ch == u'\t'; };
  std::vector<std::u16string> tokens;
  std::size_t i = 0;

  // The program's name: up to the closing quote when it starts with one, else up to the first
  // blank. Backslashes and other quotes in it are plain characters.
  std::u16string program;
  if (i < line.size() && line[i] == u'"') {
    ++i;
    while (i < line.size() && line[i] != u'"') program += line[i++];
    if (i < line.size()) ++i;  // the closing quote ends the name, blank or not
  } else {
    while (i < line.size() && !blank(line[i])) program += line[i++];
  }
  tokens.push_back(std::move(program));

  while (true) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i >= line.size()) break;
    std::u16string token;
    bool quoted = false;
    while (i < line.size() && (quoted || !blank(line[i]))) {
      const char16_t ch = line[i];
      if (ch == u'\\') {
        std::size_t count = 0;
        while (i < line.size() && line[i] == u'\\') {
          ++count;
          ++i;
        }
        if (i < line.size() && line[i] == u'"') {
          // 2n backslashes: n and the quote still to come; 2n + 1: n and a literal quote.
          token.append(count / 2, u'\\');
          if (count % 2 == 1) {
            token += u'"';
            ++i;
          }
        } else {
          token.append(count, u'\\');
        }
      } else if (ch == u'"') {
        // A run of quotes counts on from 1 inside a quoted run, from 0 outside: every third
        // quote is a literal one and the count starts again, and the run leaves the text quoted
        // when the count ends at 1. So "" inside a quoted run is a literal quote that ends it.
        int count = quoted ? 1 : 0;
        while (i < line.size() && line[i] == u'"') {
          if (++count == 3) {
            token += u'"';
            count = 0;
          }
          ++i;
        }
        quoted = count == 1;
      } else {
        token += ch;
        ++i;
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace pemka
