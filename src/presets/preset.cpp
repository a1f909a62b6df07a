/*
 * Converts hotkeys to and from their text, and moves a preset between the settings panel's
 * controls and the change a window is asked to make. HotkeyText and ParseHotkey share KeyText's
 * names, so ParseKey finds a key by writing each code from 1 to 255 and comparing the texts.
 * CapturePreset counts a box only when it is checked and enabled. LoadPreset sets the controls in
 * a fixed order so that each control's reaction runs as it does for the user. PresetChange builds
 * the same AskedChange that the execute button builds from the panel.
 */
#include "presets/preset.h"

#include <array>
#include <cctype>

#include "adjustment/size_settings.h"
#include "formhelpers/input_helpers.h"

namespace pemka {

namespace {

struct KeyName {
  std::uint8_t key;
  const char* name;
};

// Keys other than letters, digits and F1..F24, by the names the dialog and the file use.
constexpr KeyName kKeyNames[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},   {0x0D, "Enter"},       {0x13, "Pause"},
    {0x1B, "Esc"},       {0x20, "Space"}, {0x21, "PageUp"},      {0x22, "PageDown"},
    {0x23, "End"},       {0x24, "Home"},  {0x25, "Left"},        {0x26, "Up"},
    {0x27, "Right"},     {0x28, "Down"},  {0x2C, "PrintScreen"}, {0x2D, "Insert"},
    {0x2E, "Delete"},    {0x6A, "Num *"}, {0x6B, "Num +"},       {0x6D, "Num -"},
    {0x6E, "Num ."},     {0x6F, "Num /"}, {0xBA, ";"},           {0xBB, "="},
    {0xBC, ","},         {0xBD, "-"},     {0xBE, "."},           {0xBF, "/"},
    {0xC0, "`"},         {0xDB, "["},     {0xDC, "\\"},          {0xDD, "]"},
    {0xDE, "'"},
};

struct ModifierName {
  std::uint8_t bit;
  const char* name;
};
// This order is the order in which HotkeyText writes the modifiers and ParseHotkey tries them, so
// modifiers with bits 6 (Control | Shift) are always written "Ctrl+Shift+", whichever way they
// were typed.
constexpr ModifierName kModifierNames[] = {
    {kModControl, "Ctrl"}, {kModAlt, "Alt"}, {kModShift, "Shift"}, {kModWin, "Win"}};

// Letters and digits stand as themselves, 0x60..0x69 become "Num 0".."Num 9", 0x70..0x87 become
// "F1".."F24", codes in the table take its name, and any other code becomes "#" with two uppercase
// hex digits. For example, 0x7B gives "F" + (0x7B - 0x70 + 1) = "F12", and 0xFF gives "#FF".
std::string KeyText(std::uint8_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  if (key >= 0x60 && key <= 0x69) return "Num " + std::string(1, char('0' + key - 0x60));
  if (key >= 0x70 && key <= 0x87) return "F" + std::to_string(key - 0x70 + 1);
  for (const KeyName& k : kKeyNames)
    if (k.key == key) return k.name;
  const char* hex = "0123456789ABCDEF";
  return std::string("#") + hex[key >> 4] + hex[key & 15];
}

// Only spaces and tabs are trimmed, so other blanks stay part of the text.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Letter case is folded byte by byte with std::tolower, so texts of different byte lengths never
// match.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A single character is upper-cased first, so "a" gives 'A'. Any other text is compared with
// KeyText of every code in turn, so "f12" finds 0x7B and "#1a" finds 0x1A. The lowest matching
// code wins, and code 0 (no key) is never returned.
std::optional<std::uint8_t> ParseKey(std::string_view text) {
  if (text.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<std::uint8_t>(c);
  }
  for (int key = 1; key < 256; ++key)
    if (SameText(KeyText(static_cast<std::uint8_t>(key)), text))
      return static_cast<std::uint8_t>(key);
  return std::nullopt;
}

// A box the panel greyed out counts as unchecked, whatever its tick shows.
bool CheckedAndEnabled(const formkit::CheckBox& box) { return box.checked() && box.enabled(); }

}  // namespace

// For example, modifiers 6 with key 'S' give "Ctrl+Shift+S", and an empty hotkey gives an empty
// text even if modifier bits are set.
std::string HotkeyText(Hotkey h) {
  if (h.empty()) return {};
  std::string text;
  for (const ModifierName& m : kModifierNames)
    if (h.modifiers & m.bit) text += std::string(m.name) + "+";
  return text + KeyText(h.key);
}

// Trace of "ctrl + Num +": "ctrl" matches Ctrl and leaves "+ Num +", which is longer than one
// character and starts with '+', so Ctrl is added and the text becomes "Num +". No modifier name
// starts that text, so the loop ends and ParseKey finds 0x6B. A bare "Ctrl+" leaves only "+", so
// it is not cut and the whole text fails as a key.
std::optional<Hotkey> ParseHotkey(std::string_view text) {
  text = Trimmed(text);
  // An empty or blank text is a valid answer meaning no hotkey, not a failure.
  if (text.empty()) return Hotkey{};
  Hotkey h;
  // The key is the last part; "+" alone may be a key ("Ctrl+Num +"), so parts are cut at a "+"
  // that follows a modifier's name.
  while (true) {
    bool found = false;
    for (const ModifierName& m : kModifierNames) {
      std::string_view name = m.name;
      if (text.size() > name.size() && SameText(text.substr(0, name.size()), name)) {
        std::string_view rest = Trimmed(text.substr(name.size()));
        if (rest.size() > 1 && rest.front() == '+') {
          // A modifier named twice, as in "Ctrl+Ctrl+A", rejects the whole text.
          if (h.modifiers & m.bit) return std::nullopt;
          h.modifiers |= m.bit;
          text = Trimmed(rest.substr(1));
          found = true;
          break;
        }
      }
    }
    if (!found) break;
  }
  auto key = ParseKey(text);
  if (!key) return std::nullopt;
  h.key = *key;
  return h;
}

const char* const kHotkeyNeedsModifier =
    "ホットキーには Ctrl か Alt を組み合わせてください(F1～F24は単独でも使えます)。";

// Shift alone does not count, so "Shift+A" lacks a modifier while "Win+Up" does not, and an empty
// hotkey never lacks one.
bool HotkeyLacksModifier(Hotkey h) {
  const bool function = h.key >= 0x70 && h.key <= 0x87;
  return !h.empty() && !function && !(h.modifiers & (kModControl | kModAlt | kModWin));
}

Preset CapturePreset(const SettingsControls& c, SizeBasis basis) {
  Preset p;
  // A negative mode or list index, meaning nothing is selected, falls back to mode 1 and row 0.
  p.sizeMode = c.SizeMode() < 0 ? 1 : c.SizeMode();
  p.width = c.txtWidth.text();
  p.height = c.txtHeight.text();
  p.keepRatio = c.chkVGA.checked();
  p.resolutionRow = c.lstResolution.listIndex() < 0 ? 0 : c.lstResolution.listIndex();
  p.patternRow = c.lstPattern.listIndex() < 0 ? 0 : c.lstPattern.listIndex();
  p.basis = basis;
  // What takes effect: a box the panel greyed out does nothing at the next apply.
  p.move = CheckedAndEnabled(c.chkMove0)       ? PresetMove::Corner
           : CheckedAndEnabled(c.chkCentering) ? PresetMove::Centre
                                               : PresetMove::Keep;
  p.forced = CheckedAndEnabled(c.chkCompulsion);
  p.show = CheckedAndEnabled(c.chkMaxMin[0])   ? PresetShow::Maximize
           : CheckedAndEnabled(c.chkMaxMin[1]) ? PresetShow::Minimize
                                               : PresetShow::Keep;
  // These four are read as ticked, enabled or not, unlike the move, forced and show boxes above.
  p.alwaysOnTop = c.chkAlwaysTop.checked();
  p.keepSize = c.chkNoChangeWindowSize.checked();
  p.translucent = c.chkTransparent.checked();
  p.level = c.hscLevel.value();
  return p;
}

void LoadPreset(const Preset& p, const SettingsControls& c) {
  // Forced resizing and the kept size go first, so the size controls are free and switching the
  // size mode asks nothing.
  c.chkCompulsion.SetValue(0);
  c.chkNoChangeWindowSize.SetValue(0);
  c.lstResolution.SetListIndex(p.resolutionRow);
  c.lstPattern.SetListIndex(p.patternRow);
  // The typed values stand in the fields of the typed mode. With the 4:3 box the width is typed
  // and the height follows from it, which gives back a pair computed either way.
  c.optSelect[0].SetValue(true);
  c.chkVGA.SetValue(0);
  if (p.keepRatio) {
    // The stored height is not put back; the height is left to follow from the width once the 4:3
    // box is ticked.
    c.txtHeight.SetText("0");
    c.txtWidth.SetText(p.width);
    c.chkVGA.SetValue(1);
  } else {
    c.txtWidth.SetText(p.width);
    c.txtHeight.SetText(p.height);
  }
  // Mode 0, and any value other than 1 or 2, stays on the typed option chosen above.
  if (p.sizeMode == 1 || p.sizeMode == 2)
    c.optSelect[static_cast<std::size_t>(p.sizeMode)].SetValue(true);

  c.hscLevel.SetValue(p.level);
  c.chkTransparent.SetValue(p.translucent);
  c.chkAlwaysTop.SetValue(p.alwaysOnTop);
  c.chkNoChangeWindowSize.SetValue(p.keepSize);
  // Forced resizing where the panel offers it now (not on the list's tab).
  bool forced = p.forced && c.chkCompulsion.enabled();
  if (forced) c.chkCompulsion.SetValue(1);
  forced = CheckedAndEnabled(c.chkCompulsion);
  // Maximise and minimise go only with forced resizing, and corner and centre only without it, as
  // PresetChange treats them.
  c.chkMaxMin[0].SetValue(forced && p.show == PresetShow::Maximize);
  c.chkMaxMin[1].SetValue(forced && p.show == PresetShow::Minimize);
  c.chkMove0.SetValue(!forced && p.move == PresetMove::Corner);
  c.chkCentering.SetValue(!forced && p.move == PresetMove::Centre);
}

namespace {

// Maximise or minimise need forced resizing, which the desktop patterns turn off.
PresetShow EffectiveShow(const Preset& p) {
  // For example, a preset with sizeMode 2, forced set and show Maximize yields Keep, so the
  // pattern size is applied instead.
  return p.forced && p.sizeMode != 2 ? p.show : PresetShow::Keep;
}

}  // namespace

// A maximise or minimise replaces any size, and keepSize leaves the size unset. The z-order is
// always set, to Raise when not topmost. The alpha is set only when translucent, clamped to
// 10..255, so level 5 gives 10 and 300 gives 255. A placement is set only without forced resizing.
AskedChange PresetChange(const Preset& p) {
  AskedChange a;
  a.basis = p.basis;
  switch (EffectiveShow(p)) {
    case PresetShow::Maximize:
      a.show = ShowChange::Maximize;
      break;
    case PresetShow::Minimize:
      a.show = ShowChange::Minimize;
      break;
    case PresetShow::Keep:
      if (p.keepSize) break;
      switch (p.sizeMode) {
        case 1:
          a.size = SizeFrom::Resolution;
          a.row = p.resolutionRow;
          break;
        case 2:
          a.size = SizeFrom::Pattern;
          a.row = p.patternRow;
          break;
        default:
          a.size = SizeFrom::Typed;
          a.width = WindowSizeValue(p.width);
          a.height = WindowSizeValue(p.height);
          break;
      }
      break;
  }
  a.zOrder = p.alwaysOnTop ? ZOrderChange::Topmost : ZOrderChange::Raise;
  if (p.translucent)
    a.alpha = static_cast<std::uint8_t>(p.level < 10 ? 10 : p.level > 255 ? 255 : p.level);
  if (!p.forced) {
    if (p.move == PresetMove::Corner) a.placement = Placement::Corner;
    if (p.move == PresetMove::Centre) a.placement = Placement::Centre;
  }
  return a;
}

}  // namespace pemka
