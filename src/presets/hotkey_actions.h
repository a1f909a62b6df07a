// What a hotkey does to the foreground window: apply a preset exactly as the execute button
// applies the same panel, make it more or less translucent by one step, switch always on top,
// or undo the last change. A hotkey has no one to ask: where the execute button asks, the hotkey
// refuses and says why in a notice.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "adjustment/undo.h"
#include "foundation/app.h"
#include "foundation/window_system.h"
#include "presets/preset.h"
#include "presets/preset_file.h"

namespace pemka {

// The notices of a hotkey whose window did not answer: before anything was changed (nothing
// was), or after part of the change was made (that part can be undone).
extern const char* const kHotkeyTargetNotAnswering;
extern const char* const kHotkeyTargetStoppedAnswering;

// One step of the translucency hotkeys, on the level of 10 (nearly clear) to 255 (opaque).
inline constexpr int kTranslucencyStep = 25;

// Why a window may not take a hotkey's change, or nullopt when it may: none is in front, it is
// one of the program's own windows, the shell's desktop or task bar, or (unless `forced`, as a
// forced resize takes any window) not one the window list would offer.
std::optional<std::string> HotkeyTargetRefusal(WindowSystem& windows, WindowHandle h, bool forced,
                                               const std::string& productName);

// What came of a hotkey: done (possibly with a size the window did not take), or a notice why
// nothing was changed.
struct HotkeyResult {
  bool changed = false;
  std::string title;  // the notice's title; empty with no notice
  std::string text;
};

class HotkeyRunner {
 public:
  HotkeyRunner(WindowSystem& windows, const ProgramState& program);

  // Takes the record of a change into the undo history (Undo::Record, or the resident's while
  // the main window is closed); `undo` undoes the last change.
  std::function<void(UndoStep)> record;
  std::function<void()> undo;
  // Gives every window changed back what it had (the journal's reset).
  std::function<void()> resetAll;

  // Applies the preset to the window (the foreground window, found by the caller).
  HotkeyResult ApplyPreset(const Preset& preset, WindowHandle h);
  HotkeyResult Run(HotkeyAction action, WindowHandle h);

  // The new level after one step, or nullopt when there is nothing to change (already at the
  // end, or opaque with no translucency to take away).
  static std::optional<int> SteppedLevel(std::optional<int> level, bool moreTranslucent);

 private:
  // The target's refusal, a window that does not answer, a program of higher rights: a notice,
  // or nullopt when the change may go ahead.
  std::optional<HotkeyResult> Refused(const std::string& title, WindowHandle h, bool forced);
  HotkeyResult Change(const std::string& title, WindowHandle h, const Adjustment& a);

  WindowSystem& windows_;
  const ProgramState& program_;
};

// The names of the actions as the dialog and the notices show them.
const char* HotkeyActionName(HotkeyAction action);

}  // namespace pemka
