// The settings side of the main window: the size group and the style group, which call on each
// other (a size mode re-runs the forced-resize switch; the switches bring the size mode back).
#pragma once

#include <functional>

#include "adjustment/settings_controls.h"
#include "adjustment/size_settings.h"
#include "adjustment/style_switches.h"

namespace pemka {

class SettingsPanel {
 public:
  SettingsPanel(const SettingsControls& controls, formkit::FormServices& ui, MainState& state,
                const ProgramState& program, OptionFile& options, WindowSystem& windows);
  SettingsPanel(const SettingsPanel&) = delete;
  SettingsPanel& operator=(const SettingsPanel&) = delete;

  // Sets the handlers of every control of the panel.
  void Wire();

  SizeSettings& size() { return size_; }
  StyleSwitches& switches() { return switches_; }

  // Raised whenever the forced-resize switch has run.
  std::function<void()> compulsionChanged;

 private:
  SizeSettings size_;
  StyleSwitches switches_;
};

}  // namespace pemka
