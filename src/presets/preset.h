// A preset: a named copy of what the main window's settings panel says (the size mode with its
// values, the switches, translucency with its level) with the size basis it was saved under and
// an optional hotkey. It can be taken from the panel, put back into it, and applied to a window
// exactly as the execute button applies the panel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adjustment/asked_change.h"
#include "adjustment/settings_controls.h"
#include "adjustment/window_adjustment.h"
#include "foundation/app.h"
#include "foundation/window_system.h"

namespace pemka {

// A key with its modifiers as the system's hotkeys take them: a virtual-key code and a sum of
// kModAlt, kModControl, kModShift and kModWin. No key means no hotkey.
inline constexpr std::uint8_t kModAlt = 1;
inline constexpr std::uint8_t kModControl = 2;
inline constexpr std::uint8_t kModShift = 4;
inline constexpr std::uint8_t kModWin = 8;

struct Hotkey {
  std::uint8_t key = 0;
  std::uint8_t modifiers = 0;
  bool empty() const { return key == 0; }
  friend bool operator==(const Hotkey&, const Hotkey&) = default;
};

// "Ctrl+Alt+F1", "Ctrl+Shift+Num 5", "Win+Up"; empty for no hotkey. Keys without a name are
// written as "#" and two hex digits.
std::string HotkeyText(Hotkey h);
// The hotkey a text of HotkeyText names (letter case and blanks around the parts do not
// matter); nullopt for a text that names none. An empty text is no hotkey.
std::optional<Hotkey> ParseHotkey(std::string_view text);
// A key that would fire at every press of a key the user types: neither Ctrl nor Alt (nor Win)
// goes with it, and it is not one of F1 to F24, which may stand alone.
bool HotkeyLacksModifier(Hotkey h);
// What the user is told of such a key.
extern const char* const kHotkeyNeedsModifier;

// Unknown keys of a file, kept as they were read so that a later version's settings survive.
using KeptKeys = std::vector<std::pair<std::string, std::string>>;

enum class PresetMove { Keep, Corner, Centre };
enum class PresetShow { Keep, Maximize, Minimize };

struct Preset {
  std::string name;
  int sizeMode = 1;                           // 0 typed, 1 resolution table, 2 desktop pattern
  std::string width = "640", height = "480";  // the fields as typed
  bool keepRatio = false;                     // the 4:3 box
  int resolutionRow = 0;
  int patternRow = 0;
  SizeBasis basis = SizeBasis::Window;
  PresetMove move = PresetMove::Keep;
  bool forced = false;  // forced resize, which alone allows maximise and minimise
  PresetShow show = PresetShow::Keep;
  bool alwaysOnTop = false;
  bool keepSize = false;
  bool translucent = false;
  int level = 255;
  Hotkey hotkey;
  KeptKeys kept;
  friend bool operator==(const Preset&, const Preset&) = default;
};

// The panel as it stands, with the basis in force.
Preset CapturePreset(const SettingsControls& c, SizeBasis basis);
// Puts the preset into the panel through the controls, so each control's reaction runs as it
// does for the user (the switches' warnings included, unless the options turned them off).
void LoadPreset(const Preset& p, const SettingsControls& c);

// What applying the preset asks, as the execute button asks the same panel (BuildAdjustment makes
// the change of a window from it): a desktop pattern is measured on the work area the change
// measures; a typed value that is not a size stays unset.
AskedChange PresetChange(const Preset& p);

}  // namespace pemka
