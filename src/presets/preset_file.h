// The presets file: every preset, the hotkeys of the other actions and the resident settings, as
// UTF-8 text beside option.ini. The text carries a format version; keys and sections this
// version does not know are kept and written back as they were, and so is a line whose value
// its key does not take (the key keeps its default, the line is named to the user).
//
//   ; Pemka presets
//   [Pemka]
//   version=1
//   close_to_tray=0
//   hotkey_more_translucent=Ctrl+Alt+Down
//   [Preset]
//   name=録画 1280×720
//   size_mode=0
//   width=1280
//   ...
//   [Layout]
//   name=仕事
//   on_display_change=1
//   [LayoutWindow]
//   program=notepad.exe
//   title=*メモ帳
//   frame=0,0,800,600
//   ...
// Each [LayoutWindow] belongs to the [Layout] before it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presets/preset.h"
#include "presets/window_layout.h"

namespace pemka {

inline constexpr int kPresetFileVersion = 1;
inline constexpr const char* kPresetFileName = "presets.txt";

// The hotkey actions besides the presets, on the foreground window (Undo: the last change).
// Always on top is switched: on for a window without it, off for one with it.
enum class HotkeyAction { MoreTranslucent, LessTranslucent, ToggleTopmost, Undo, ResetAll };
inline constexpr std::size_t kHotkeyActionCount = 5;

struct PresetBook {
  std::vector<Preset> presets;
  std::vector<WindowLayout> layouts;
  std::array<Hotkey, kHotkeyActionCount> actionKeys{};  // by HotkeyAction
  // Closing the main window leaves the program in the notification area while a hotkey is set.
  bool closeToTray = false;
  KeptKeys kept;                          // unknown keys of [Pemka]
  std::vector<std::string> keptSections;  // unknown sections, each its lines as read
  friend bool operator==(const PresetBook&, const PresetBook&) = default;

  Hotkey& key(HotkeyAction a) { return actionKeys[static_cast<std::size_t>(a)]; }
  Hotkey key(HotkeyAction a) const { return actionKeys[static_cast<std::size_t>(a)]; }
  bool AnyHotkey() const;
  // The preset of that name; nullptr when there is none.
  const Preset* Find(std::string_view name) const;
  const WindowLayout* FindLayout(std::string_view name) const;
  WindowLayout* FindLayout(std::string_view name);
};

std::string WritePresetText(const PresetBook& book);

// A line whose value was not taken (or a preset, layout or window without its name or program,
// by its first line). The book keeps it as it stands, so a write keeps it too.
struct PresetBadLine {
  int number = 0;  // 1-based
  std::string text;
  bool lacksModifier = false;  // a hotkey without Ctrl or Alt, which the dialog refuses too
  friend bool operator==(const PresetBadLine&, const PresetBadLine&) = default;
};

struct PresetTextRead {
  std::optional<PresetBook> book;       // none: the text is not a presets file this version reads
  int line = 0;                         // the first line that could not be read (1-based), or 0
  bool newer = false;                   // written by a later version with another format
  std::vector<PresetBadLine> badLines;  // with a book: what was read around
};
PresetTextRead ReadPresetText(std::string_view text);

}  // namespace pemka
