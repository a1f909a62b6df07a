/*
 * Registers the program's global hotkeys on one window, keeps the ids the system accepted so they
 * can all be unregistered together, and turns refusals into a report for the user. Register
 * replaces the whole set, and HotkeyClashReport joins the lines it returns. HotkeyHeldElsewhere
 * probes one key by registering it and unregistering it at once.
 */
#include "presets/win32/hotkeys_win32.h"

namespace pemka {

namespace {

// Bit by bit, so Control+Shift gives MOD_CONTROL | MOD_SHIFT; bits outside these four are dropped.
UINT SystemModifiers(std::uint8_t modifiers) {
  UINT m = 0;
  if (modifiers & kModAlt) m |= MOD_ALT;
  if (modifiers & kModControl) m |= MOD_CONTROL;
  if (modifiers & kModShift) m |= MOD_SHIFT;
  if (modifiers & kModWin) m |= MOD_WIN;
  return m;
}

}  // namespace

std::vector<std::string> HotkeyRegistration::Register(const std::vector<HotkeyBinding>& bindings) {
  // Ids from an earlier call are released first, so a call never leaves old keys registered beside
  // new ones.
  UnregisterAll();
  std::vector<std::string> refused;
  for (const HotkeyBinding& b : bindings) {
    // A binding without a key is skipped and not counted as refused.
    if (b.key.empty()) continue;
    const UINT modifiers = SystemModifiers(b.key.modifiers);
    // A key held down reports once (systems before Windows 7 do not know the flag and refuse it
    // with an invalid parameter, never as a key in use).
    bool ok = RegisterHotKey(window_, b.id, modifiers | MOD_NOREPEAT, b.key.key);
    // The retry without the flag happens only for other errors: a key already held would be
    // refused again.
    if (!ok && GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED)
      ok = RegisterHotKey(window_, b.id, modifiers, b.key.key);
    if (ok) {
      // Only accepted ids are kept, so UnregisterAll releases nothing it does not own.
      ids_.push_back(b.id);
    } else {
      refused.push_back(HotkeyText(b.key) + "(" + b.what + ")");
    }
  }
  return refused;
}

void HotkeyRegistration::UnregisterAll() {
  for (int id : ids_) UnregisterHotKey(window_, id);
  ids_.clear();
}

bool HotkeyHeldElsewhere(HWND window, int probeId, Hotkey key) {
  if (key.empty()) return false;
  if (RegisterHotKey(window, probeId, SystemModifiers(key.modifiers), key.key)) {
    UnregisterHotKey(window, probeId);
    return false;
  }
  // Any other failure reason reports the key as not held.
  return GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED;
}

std::string HotkeyClashReport(const std::vector<std::string>& refused) {
  if (refused.empty()) return {};
  std::string text = "次のホットキーは他のプログラムが使っているため、使えません。\r\n\r\n";
  for (const std::string& line : refused) text += "    " + line + "\r\n";
  return text + "\r\n設定はそのまま残します。空いたときに使えるようになります。";
}

}  // namespace pemka
