/*
 * Builds the size and style groups over the same controls; Wire then joins them through their
 * function members, so each group reaches the other only through these calls.
 */
#include "adjustment/settings_panel.h"

namespace pemka {

SettingsPanel::SettingsPanel(const SettingsControls& controls, formkit::FormServices& ui,
                             MainState& state, const ProgramState& program, OptionFile& options,
                             WindowSystem& windows)
    : size_(controls, ui, state, program, windows),
      switches_(controls, ui, state, program, options) {}

void SettingsPanel::Wire() {
  size_.Wire();
  size_.compulsionClick = [this] { switches_.CompulsionClick(); };
  switches_.Wire();
  switches_.sizeModeClick = [this](int i) { size_.SizeModeClick(i); };
  switches_.sizeModeControls = [this](int i) { size_.EnableModeControls(i); };
  // The panel's handler is checked each time the event is raised, so it may be set after Wire.
  switches_.compulsionChanged = [this] {
    if (compulsionChanged) compulsionChanged();
  };
}

}  // namespace pemka
