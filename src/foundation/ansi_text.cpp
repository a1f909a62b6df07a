#include "foundation/ansi_text.h"

namespace pemka {
namespace {

// Lead bytes of code page 932's two-byte characters.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

std::string_view CutAnsi(std::string_view ansi, std::size_t maxBytes) {
  if (ansi.size() <= maxBytes) return ansi;
  std::size_t i = 0;
  while (i < maxBytes) {
    std::size_t width = IsLeadByte(static_cast<unsigned char>(ansi[i])) ? 2 : 1;
    if (i + width > maxBytes) break;
    i += width;
  }
  return ansi.substr(0, i);
}

}  // namespace pemka
