// The apply operation: everything the settings panel states, applied to one target window in a
// fixed order, after recording its state for undo.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "adjustment/asked_change.h"
#include "adjustment/settings_controls.h"
#include "adjustment/undo.h"
#include "adjustment/window_adjustment.h"
#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/window_system.h"
#include "foundation/main_state.h"

namespace pemka {

// The message of 実行 on a window that has gone since the list showed it.
extern const char* const kTargetNotFound;
// The messages for a window that does not answer: before anything was changed (nothing was), or
// after part of the change was made (that part can be undone).
extern const char* const kNotAnsweringMessage;
extern const char* const kStoppedAnsweringMessage;

// The larger-than-screen warning with the screen's and the fields' sizes.
std::string LargerThanScreenWarning(int screenWidth, int screenHeight, const std::string& width,
                                    const std::string& height);

// What the panel states, as the execute button asks it (BuildAdjustment makes the change of the
// target from it): the size of the fields (unless it is kept, the window is maximised or
// minimised by force or carried to the next monitor; a desktop pattern is measured anew on the
// target's own monitor), always on top or a raise, the level of translucency, the move.
AskedChange PanelChange(const SettingsControls& c, SizeBasis basis);

// Whether the execute button would apply the size fields: the size is not kept and the window is
// neither maximised or minimised by force nor carried to the next monitor.
bool PanelAppliesSize(const SettingsControls& c);
// The first size field (the width, then the height) that holds no window size, with its message;
// nullopt when both hold one.
struct SizeFieldFault {
  formkit::TextBox* box;
  const char* message;
};
std::optional<SizeFieldFault> FirstSizeFieldFault(const SettingsControls& c);

// The notice after a desktop pattern measured on the target's own monitor: which work area gave
// which size ("作業領域 1024×768 から 512×768").
extern const char* const kOwnMonitorPatternTitle;
std::string OwnMonitorPatternText(const Rect& work, Point size);

class Apply {
 public:
  Apply(const SettingsControls& controls, formkit::FormServices& ui, MainState& state,
        const ProgramState& program, OptionFile& options, WindowSystem& windows, Undo& undo);

  // ChangeWindowStyle: from the list (restored and activated first) or from a drop.
  void ChangeWindowStyle(WindowHandle hWnd, bool flgFromList);
  // The click of cmdExec with the window selected in the list (0: none is selected). A window
  // that has gone is told with kTargetNotFound, nothing is recorded, and targetGone runs.
  void ExecClick(WindowHandle selected);
  std::function<void()> targetGone;

  // The width and height fields must hold numbers; otherwise the error message is shown, the
  // focus goes to the field, and false comes back.
  bool CheckSizeFields();

 private:
  const SettingsControls& c_;
  formkit::FormServices& ui_;
  MainState& state_;
  const ProgramState& program_;
  OptionFile& options_;
  WindowSystem& windows_;
  Undo& undo_;
};

}  // namespace pemka
