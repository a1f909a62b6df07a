// What the fuzz targets share: a check that stops the run with the failed condition (libFuzzer
// then saves the input that caused it), and small text helpers.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Unlike assert, active in every build type.
#define PEMKA_FUZZ_CHECK(condition)                                                      \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

namespace pemka::fuzz {

// Prints text to the error output with bytes outside printable ASCII escaped, so that the log of
// a failed check shows what was compared.
inline void Show(const char* label, std::string_view text) {
  std::fprintf(stderr, "%s: \"", label);
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"')
      std::fputc(c, stderr);
    else
      std::fprintf(stderr, "\\x%02X", c);
  }
  std::fprintf(stderr, "\" (%zu bytes)\n", text.size());
}

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
inline bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    unsigned min;
    unsigned cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      n = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// Lead bytes of code page 932's two-byte characters, as the code page defines them.
inline bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// True when `length` falls between two characters of `ansi` read from its start.
inline bool IsCharacterBoundary(std::string_view ansi, size_t length) {
  size_t i = 0;
  while (i < length) i += IsCp932LeadByte(static_cast<unsigned char>(ansi[i])) ? 2 : 1;
  return i == length;
}

}  // namespace pemka::fuzz
