// The settings that more than one part of the program reads or writes: where each lives in
// option.ini, and the one reader of each value with its conversion and its bounds. A reader
// yields nullopt for a value that is absent or unusable; what that means (a default, a control
// left as it is, a failed step of the main window's load) is the caller's.
//
// The main window's own controls and place are stored by its table (MainForm::storedSettings());
// everything else is here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/app.h"
#include "foundation/option_file.h"

namespace pemka {

struct SettingKey {
  std::string_view section;
  std::string_view key;
};

std::string ReadSetting(OptionFile& options, SettingKey setting);
void WriteSetting(OptionFile& options, SettingKey setting, std::string_view value);

// The main window's own always-on-top state and translucency (the options dialog).
inline constexpr SettingKey kAlwaysOnTopSetting{"APP", "ALWAYSONTOP"};
inline constexpr SettingKey kTranslucentSetting{"APP", "TRANCEPARENT"};
inline constexpr SettingKey kTranslucencyLevelSetting{"APP", "TRANC_LEVEL"};
// What a typed size measures on the target.
inline constexpr SettingKey kSizeBasisSetting{"APP", "SIZE_BASIS"};
// Which monitor's work area the moves and the desktop patterns measure (WorkAreaOf), and the ratio
// the size group's ratio box keeps (AspectRatio).
inline constexpr SettingKey kWorkAreaSetting{"APP", "WORKAREA_MONITOR"};
inline constexpr SettingKey kAspectRatioSetting{"APP", "VGA_RATIO"};
// The other switches of the extensions dialog (Extensions): the undo's depth (1 to 100), the
// marks of the list and the panel, the main window's two more boxes, the drop on a window's
// content ("0" or "1").
inline constexpr SettingKey kUndoDepthSetting{"APP", "UNDO_DEPTH"};
inline constexpr SettingKey kStyleMarksSetting{"APP", "STYLE_MARKS"};
inline constexpr SettingKey kMoreSwitchesSetting{"APP", "MORE_SWITCHES"};
inline constexpr SettingKey kDropOnContentSetting{"APP", "DROP_ON_CONTENT"};
// The highlight frame.
inline constexpr SettingKey kBorderWidthSetting{"BORDER", "BORDER_WIDTH"};
inline constexpr SettingKey kBorderColorSetting{"BORDER", "BORDER_COLOR"};
// The window list's refresh interval in seconds.
inline constexpr SettingKey kListIntervalSetting{"AUTORELOAD", "RELOADSECOND"};
// The notice that translucency cannot be undone on this system: "True" when it is not to be
// shown again.
inline constexpr SettingKey kNoUndoNoticeSetting{"DIALOG", "NOSHOWUNDOERR"};

// The three warnings of the style switches; "1" under the key turns the warning off.
enum class Warning { Compulsion, AlwaysTop, Transparent };
inline constexpr std::array<SettingKey, 3> kWarningSettings = {{
    {"EXCLAMATIONDIALOG", "COMPULSION"},
    {"EXCLAMATIONDIALOG", "ALWAYSTOP"},
    {"EXCLAMATIONDIALOG", "TRANCEPARENT"},
}};
inline constexpr SettingKey WarningSetting(Warning w) {
  return kWarningSettings[static_cast<std::size_t>(w)];
}

// What the main window's load writes where a key reads empty, in this order: the switches rely
// on finding a number under the warning keys, the frame and the list on theirs.
struct SettingDefault {
  SettingKey setting;
  std::string_view value;
};
inline constexpr std::array<SettingDefault, 6> kSettingDefaults = {{
    {kWarningSettings[0], "0"},
    {kWarningSettings[1], "0"},
    {kWarningSettings[2], "0"},
    {kListIntervalSetting, "1"},
    {kBorderWidthSetting, "2"},
    {kBorderColorSetting, "255"},
}};

// A switch the options dialog writes as "0" or "1": true for a number that rounds to 1, false for
// one that rounds to 0. The switches and the main window's load read the warnings and the
// always-on-top state as plain numbers instead (a warning shows at 0, the window stays on top at
// exactly 1).
std::optional<bool> StoredSwitch(OptionFile& options, SettingKey setting);
// The main window's opacity level: a number that rounds to 10..255. A level below 10 would leave
// the window (nearly) invisible with no way back from within the program.
std::optional<std::uint8_t> StoredTranslucencyLevel(OptionFile& options);
// The main window's own opacity as stored: the level when it is translucent, fully opaque (255)
// otherwise. A layered window whose opacity was never set is not drawn at all.
std::uint8_t StoredMainOpacity(OptionFile& options);

// The frame's thickness in pixels, any 32-bit whole number: the frame draws 0..5 of it, the
// options dialog offers 1..5.
std::optional<std::int32_t> StoredBorderWidth(OptionFile& options);
// The frame's colour 0x00BBGGRR, written in decimal ("255") or as "&H" and hexadecimal ("&HFF").
// Anything beyond 0xFFFFFF (or below 0) is not a colour.
std::optional<std::uint32_t> StoredBorderColor(OptionFile& options);

// The list's refresh interval in milliseconds: the stored seconds (any number) times 1000,
// rounded. Nullopt beyond what 32 bits hold; a timer refuses what it cannot run.
std::optional<std::int32_t> StoredListIntervalMs(OptionFile& options);

// The size basis; an absent or unknown value is the whole window rectangle.
SizeBasis StoredSizeBasis(OptionFile& options);
// The work area of the moves and patterns; an absent or unknown value is the primary monitor's.
WorkAreaOf StoredWorkAreaOf(OptionFile& options);
// The ratio box's ratio; an absent or unknown value is 4:3.
AspectRatio StoredAspectRatio(OptionFile& options);

// The undo's depth: a whole number 1..kMaxUndoDepth; anything else (absent, out of range, not a
// number) is one step.
int StoredUndoDepth(OptionFile& options);
// The extensions as stored; what is absent or unknown is off (one undo step).
Extensions StoredExtensions(OptionFile& options);

// Whether the switch asks before turning its function on: a stored 0 shows the warning, and so
// does a value that is not a number, so a damaged setting never hides it.
bool WarningShown(OptionFile& options, Warning warning);

}  // namespace pemka
