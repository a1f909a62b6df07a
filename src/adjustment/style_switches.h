// The switches that decide what the next apply does besides the size: move to the desktop's
// corner or centre, forced resize with maximise and minimise, always on top, translucency with
// its level, and leaving the size alone. Three of them warn first unless the options turned the
// warning off.
#pragma once

#include <functional>
#include <string>

#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "mainwindow/main_state.h"
#include "mainwindow/tab_strip.h"

namespace pemka {

extern const char* const kCompulsionWarning;
extern const char* const kTransparentWarning;
// The always-on-top warning names the program by its short name.
std::string AlwaysTopWarning(const std::string& productName);

class StyleSwitches {
 public:
  StyleSwitches(formkit::Form& form, MainState& state, const ProgramState& program,
                OptionFile& options);

  void Wire();

  void AlwaysTopClick();
  void TransparentClick();
  void CompulsionClick();
  void NoChangeWindowSizeClick();
  void MaxMinClick(int index);
  void EnableSizeControls(bool enabled);
  void LevelScrollChange();
  void LevelTextChange();
  void LevelValidate();

  // Set by the main window: the tab strip (for the list reload on the list tab), the reload
  // button's routine and the size mode routine.
  TabStrip* tabStrip = nullptr;
  std::function<void()> reloadList;
  std::function<void(int)> sizeModeClick;

 private:
  // True when the warning under `key` of "EXCLAMATIONDIALOG" is to be shown: its text reads 0.
  // Text that is not a number shows the warning too, so a damaged setting never hides it.
  bool WarningWanted(const char* key);
  int Ask(const std::string& text);

  formkit::Form& form_;
  MainState& state_;
  const ProgramState& program_;
  OptionFile& options_;
};

}  // namespace pemka
