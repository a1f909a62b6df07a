/*
 * Matches window titles against wildcard patterns and compares program file names. A title and its
 * pattern are both converted from UTF-8 to UTF-16 and then to whole code points, so the matcher
 * sees one element per character. Case is folded only for the ASCII letters A to Z. Program names
 * are compared byte by byte with the same folding, and the wanted name may leave out a trailing
 * ".exe".
 */
#include "foundation/title_pattern.h"

#include <string>

#include "foundation/utf16_text.h"

namespace pemka {

namespace {

// Bytes outside A to Z, including every byte of a multibyte UTF-8 sequence, must be identical.
bool SameLatinIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

char32_t LowerLatin(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

bool SameLetter(char32_t a, char32_t b) {
  // Non-ASCII letters such as É and é never match each other. Only A to Z are folded.
  return a == b || (a < 0x80 && b < 0x80 && LowerLatin(a) == LowerLatin(b));
}

// The characters of a UTF-16 text: a surrogate pair is one character (an emoji, a rare kanji).
std::u32string Characters(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // An unpaired or reversed surrogate is kept as its own value rather than dropped, so a damaged
    // title still has one element for that code unit.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      out.push_back(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Matching on characters: a ? stands for one character, whatever its length in UTF-16.
bool Matches(std::u32string_view pattern, std::u32string_view text) {
  // The matcher is greedy and backtracks only to the last star. star holds the pattern position of
  // the latest *, and resume holds how far into the text that * reaches. On a mismatch, that *
  // swallows one more character and the match retries. Tracing "a*c" against "abc": a matches; the
  // * is recorded with resume 1; c fails against b, so resume becomes 2; then c matches c.
  size_t p = 0, t = 0, star = std::u32string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || SameLetter(pattern[p], text[t]))) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      resume = t;
    } else if (star != std::u32string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool SameProgram(std::string_view wanted, std::string_view image) {
  // "notepad.exe" against "NOTEPAD.EXE" passes the first test. "notepad" against "notepad.exe"
  // passes the second. The size check above 4 keeps an image named just ".exe" from matching an
  // empty wanted name.
  if (SameLatinIgnoringCase(wanted, image)) return true;
  // "notepad" names notepad.exe too.
  return image.size() > 4 && SameLatinIgnoringCase(image.substr(image.size() - 4), ".exe") &&
         SameLatinIgnoringCase(wanted, image.substr(0, image.size() - 4));
}

}  // namespace

bool TitleMatches(std::string_view pattern, std::string_view title) {
  // Both sides go through the same conversion, so a ? in the pattern and a character in the title
  // are each one code point.
  return Matches(Characters(ToUtf16(pattern)), Characters(ToUtf16(title)));
}

bool SameProgramName(std::string_view wanted, std::string_view image) {
  return SameProgram(wanted, image);
}

bool IsTitlePattern(std::string_view text) {
  // Any * or ? anywhere marks the text as a pattern, so a title that holds a literal ? is matched
  // as a pattern too.
  return text.find_first_of("*?") != std::string_view::npos;
}

}  // namespace pemka
