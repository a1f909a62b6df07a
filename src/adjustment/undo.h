// The undo: the history of the windows changed, and the button (and Ctrl+Z, Ctrl+Y) that walks
// back and forth through it.
#pragma once

#include <cstdint>
#include <string>

#include "adjustment/undo_history.h"
#include "adjustment/undo_info.h"
#include "formkit/form.h"
#include "formkit/controls.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/window_system.h"
#include "foundation/main_state.h"

namespace pemka {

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
// translucency, click-through) within one deadline for all its calls, once the window has
// answered. False when the window did not answer, or stopped answering before the last call came
// back.
bool RestoreUndoRecord(WindowSystem& windows, const UndoInfo& u);

// What the window has now, as a record that puts it back so: read without changing the window
// (the rectangle of a maximised or minimised window is the one it shows).
UndoInfo TakeUndoRecord(WindowSystem& windows, WindowHandle h);

// What came of one step of the undo or the redo.
enum class UndoWalk : std::uint8_t {
  Nothing,       // no step to take
  Done,          // every window of the step still there was put back
  Gone,          // none of its windows is there any more: the step is dropped
  NotAnswering,  // a window did not answer: its record is kept for a later try
};

// Puts the next undo (redo) step back and moves it to the other side of the history; what each
// window had just before becomes the record of the way back.
UndoWalk UndoNextStep(WindowSystem& windows, UndoHistory& history);
UndoWalk RedoNextStep(WindowSystem& windows, UndoHistory& history);

// What the next undo does, for the undo button's tooltip: the window it puts back (by title) or
// how many, and how many steps are kept; empty with nothing to undo.
std::string NextUndoText(WindowSystem& windows, const UndoHistory& history);

class Undo {
 public:
  Undo(formkit::Button& cmdUndo, formkit::FormServices& ui, MainState& state,
       const ProgramState& program, OptionFile& options, WindowSystem& windows);

  void Wire();
  // The click of cmdUndo (and Ctrl+Z): undoes the most recent step.
  void Click();
  // Ctrl+Y: makes the step undone last again. With one step kept there is nothing to make again:
  // the undo is the single undo of old, and Ctrl+Y does nothing.
  void Redo();
  // The one way into the history: the records of a change (ApplyChange's record; several windows
  // for a change made to several at once, undone together) become its newest step, also when the
  // step equals the one before.
  void Record(UndoStep step);
  // The steps kept from now on (the extensions dialog); the oldest go when there are more.
  void SetDepth(int depth);

  // The history, to keep it while the main window is closed and give it back when it opens.
  UndoHistory TakeHistory();
  // The history given back keeps the depth of now.
  void Adopt(UndoHistory history);

  // What is shown: the record the next undo puts back when its step concerns one window (the
  // first window of a larger step); all zero with nothing to undo. Only Show() writes it.
  UndoInfo udtUndo;

 private:
  // udtUndo, the button and its tooltip follow the history.
  void Show();

  formkit::Button& cmdUndo_;
  formkit::FormServices& ui_;
  MainState& state_;
  const ProgramState& program_;
  OptionFile& options_;
  WindowSystem& windows_;
  UndoHistory history_;
  std::string tooltip_;  // the button's own tooltip
};

}  // namespace pemka
