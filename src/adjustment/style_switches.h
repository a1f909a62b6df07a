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

namespace pemka {

extern const char* const kCompulsionWarning;
extern const char* const kTransparentWarning;
// The always-on-top warning names the program by its short name.
std::string AlwaysTopWarning(const std::string& productName);

class StyleSwitches {
 public:
  StyleSwitches(const SettingsControls& controls, formkit::FormServices& ui, MainState& state,
                const ProgramState& program, OptionFile& options);

  void Wire();

  void AlwaysTopClick();
  void TransparentClick();
  void CompulsionClick();
  void NoChangeWindowSizeClick();
  void MaxMinClick(int index);
  void NextMonitorClick();
  void EnableSizeControls(bool enabled);
  void LevelScrollChange();
  void LevelTextChange();
  void LevelValidate();

  // Raised whenever the forced-resize switch has run: the list shows other windows with it.
  std::function<void()> compulsionChanged;
  // The size mode routine, run again when the size controls come back.
  std::function<void(int)> sizeModeClick;
  // Enables the controls of a size mode as its routine does, and does nothing else.
  std::function<void(int)> sizeModeControls;

 private:
  // None of the boxes that take the place of the size (the size stays, maximise, minimise, the
  // next monitor in force) is checked.
  bool SizeControlsWanted() const;
  void FollowNextMonitor();
  // True when the warning under `key` of "EXCLAMATIONDIALOG" is to be shown: its text reads 0.
  // Text that is not a number shows the warning too, so a damaged setting never hides it.
  bool WarningWanted(const char* key);
  int Ask(const std::string& text);

  const SettingsControls& c_;
  formkit::FormServices& ui_;
  MainState& state_;
  const ProgramState& program_;
  OptionFile& options_;
};

}  // namespace pemka
