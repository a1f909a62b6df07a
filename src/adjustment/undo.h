// One level of undo: the state of the window last changed, and the button that puts it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formkit/form.h"
#include "formkit/controls.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/window_system.h"
#include "foundation/main_state.h"

namespace pemka {

struct UndoInfo {
  WindowHandle hWnd = 0;
  std::int32_t lngWidth = 0;
  std::int32_t lngHeight = 0;
  std::int32_t lngTop = 0;
  std::int32_t lngLeft = 0;
  std::int32_t lngShowState = 0;  // 0 normal, 1 minimised, 2 maximised
  bool flgWasLayered = false;
  std::int16_t intAlpha = 0;
  bool flgWasTopMost = false;
  friend bool operator==(const UndoInfo&, const UndoInfo&) = default;
};

extern const char* const kUndoNotFound;
// The record is kept when its window does not answer.
extern const char* const kUndoNotAnswering;
// The notice that translucency cannot be undone on this system; the last line names what Cancel
// cancels.
std::string TransparencyNotice(const std::string& cancelLine);
extern const char* const kCancelApplyLine;
extern const char* const kCancelUndoLine;

// Shows the transparency notice when the system cannot read a level back and the user has not
// turned it off; stores the answer. Returns false when the user cancelled.
bool ConfirmTransparencyNotice(formkit::FormServices& ui, MainState& state, OptionFile& options,
                               const ProgramState& program, const char* cancelLine);

// Puts the recorded state back on its window (place and size, Z order, show state,
// translucency) within one deadline for all its calls, once the window has answered. False when
// the window did not answer, or stopped answering before the last call came back.
bool RestoreUndoRecord(WindowSystem& windows, const UndoInfo& u);

class Undo {
 public:
  Undo(formkit::Button& cmdUndo, formkit::FormServices& ui, MainState& state,
       const ProgramState& program, OptionFile& options, WindowSystem& windows);

  void Wire();
  // The click of cmdUndo.
  void Click();
  // Several windows changed together (a layout put back): one click puts every one back. The
  // first record becomes udtUndo; a later change recorded there replaces the whole step.
  void RecordStep(std::vector<UndoInfo> records);
  // The records of the step in force: the whole step, or udtUndo alone.
  std::vector<UndoInfo> Records() const;

  UndoInfo udtUndo;

 private:
  bool PutBack();
  // Puts the step back, each window that is still there; the windows that did not answer stay.
  void PutBackStep();

  std::vector<UndoInfo> step_;

  formkit::Button& cmdUndo_;
  formkit::FormServices& ui_;
  MainState& state_;
  const ProgramState& program_;
  OptionFile& options_;
  WindowSystem& windows_;
};

}  // namespace pemka
