// The entries Pemka puts in front of the standard ones of the main window's system menu, and
// what its window hook does with the messages it sees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pemka {

struct SystemMenuEntry {
  unsigned position;  // inserted by position, in this order
  std::uint32_t id;   // the command; the system keeps the low four bits of a command to itself
  bool separator;
  std::string text;
};

// Options, a line, About, README and a line, in front of the standard entries as the program
// always had them; after them the entries of what it does beyond that (presets and hotkeys, the
// reset of every window changed, the extensions dialog) and a line before the standard ones. The
// commands are multiples of 16 far below the system's own (0xF000 and above), each its own.
std::vector<SystemMenuEntry> SystemMenuEntries(const std::string& productName);

// The positions whose commands the hook serves.
inline constexpr unsigned kMenuOptionsPosition = 0;
inline constexpr unsigned kMenuAboutPosition = 2;
inline constexpr unsigned kMenuReadmePosition = 3;
inline constexpr unsigned kMenuPresetsPosition = 5;
inline constexpr unsigned kMenuResetPosition = 6;
inline constexpr unsigned kMenuExtensionsPosition = 7;

}  // namespace pemka
