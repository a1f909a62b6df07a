// The switches that decide what the next apply does besides the size: move to the desktop's
// corner or centre or to the next monitor, forced resize with maximise and minimise, always on top,
// translucency with its level, and leaving the size alone. Three of them warn first unless the
// options turned the warning off.
#pragma once

#include <functional>
#include <string>

#include "adjustment/settings_controls.h"
#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/main_state.h"
#include "foundation/stored_settings.h"

namespace pemka {

extern const char* const kCompulsionWarning;
extern const char* const kTransparentWarning;
// Where the reset of every window changed can be reached besides the system menu: the
// notification area's menu (while closing leaves Pemka there) and its hotkey (empty: none).
struct ResetReach {
  bool notificationMenu = false;
  std::string hotkey;
};
// Asked whenever click-through is turned on; says how the window is taken back, naming only the
// ways there are.
std::string ClickThroughWarning(const ResetReach& reach);
// The always-on-top warning names the program by its short name.
std::string AlwaysTopWarning(const std::string& productName);

class StyleSwitches {
 public:
  StyleSwitches(const SettingsControls& controls, formkit::FormServices& ui, MainState& state,
                const ProgramState& program, OptionFile& options);

  void Wire();

  void AlwaysTopClick();
  void TransparentClick();
  void ClickThroughClick();
  void CompulsionClick();
  void NoChangeWindowSizeClick();
  void MaxMinClick(int index);
  void NextMonitorClick();
  void EnableSizeControls(bool enabled);
  void LevelScrollChange();
  void LevelValidate();

  // Raised whenever the forced-resize switch has run: the list shows other windows with it.
  std::function<void()> compulsionChanged;
  // The size mode routine, run again when the size controls come back.
  std::function<void(int)> sizeModeClick;
  // Enables the controls of a size mode as its routine does, and does nothing else.
  std::function<void(int)> sizeModeControls;
  // The ways to the reset that there are now (none given: the system menu only).
  std::function<ResetReach()> resetReach;

 private:
  // None of the boxes that take the place of the size (the size stays, maximise, minimise, the
  // next monitor in force) is checked.
  bool SizeControlsWanted() const;
  void FollowNextMonitor();
  // Asks before turning a function on, unless the options turned its warning off: true when the
  // function may go on.
  bool Confirm(Warning warning, const std::string& text);

  const SettingsControls& c_;
  formkit::FormServices& ui_;
  MainState& state_;
  const ProgramState& program_;
  OptionFile& options_;
};

}  // namespace pemka
