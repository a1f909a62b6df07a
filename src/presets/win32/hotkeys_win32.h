// The system's global hotkeys on one window of the program: registered together, taken away
// together, and every key another program already holds named in the report.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "presets/preset.h"

namespace pemka {

struct HotkeyBinding {
  int id;  // the WM_HOTKEY wParam that reports it
  Hotkey key;
  std::string what;  // what it does, for the report ("プリセット「録画」")
};

class HotkeyRegistration {
 public:
  explicit HotkeyRegistration(HWND window) : window_(window) {}
  HotkeyRegistration(const HotkeyRegistration&) = delete;
  HotkeyRegistration& operator=(const HotkeyRegistration&) = delete;
  ~HotkeyRegistration() { UnregisterAll(); }

  // Takes the registered keys away, then registers each binding with a key. Returns the lines
  // of those the system refused ("Ctrl+Alt+1(プリセット「録画」)"): another program holds them.
  std::vector<std::string> Register(const std::vector<HotkeyBinding>& bindings);
  void UnregisterAll();
  // The ids registered now.
  const std::vector<int>& registered() const { return ids_; }

 private:
  HWND window_;
  std::vector<int> ids_;
};

// Whether another program holds the key now: it is registered on `window` under `probeId` and
// taken away again at once. A key the window itself holds under another id counts as held.
bool HotkeyHeldElsewhere(HWND window, int probeId, Hotkey key);

// The report of keys that could not be registered, or empty when there are none.
std::string HotkeyClashReport(const std::vector<std::string>& refused);

}  // namespace pemka
