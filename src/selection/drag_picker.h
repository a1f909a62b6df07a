// The drag-and-drop picker: the icon is pressed, dragged over the screen and released over the
// window to change. Each move tests the window under the cursor and outlines an acceptable one
// with the highlight frame; the release applies to it. The right button, Esc and a change of the
// active application cancel.
#pragma once

#include <functional>
#include <memory>

#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/main_state.h"
#include "foundation/window_system.h"
#include "selection/info_panel.h"
#include "selection/target_rules.h"

namespace pemka {

// The outline window. It exists from the first acceptable window of a drag until the drag ends.
class HighlightFrame {
 public:
  virtual ~HighlightFrame() = default;
  // Lays the outline on the target's window rectangle (screen pixels) and shows it, without
  // taking the activation; moving to another window moves and reshapes it in one step.
  virtual void ShowOn(const Rect& target) = 0;
  virtual void Hide() = 0;
};

using FrameFactory = std::function<std::unique_ptr<HighlightFrame>()>;

extern const char* const kLevelNotNumberForDrag;

// The controls the picker works with.
struct PickerControls {
  formkit::Picture& imgTarget;
  formkit::TextBox& txtWidth;
  formkit::TextBox& txtHeight;
  formkit::TextBox& txtLevel;
  formkit::CheckBox& chkTransparent;
  formkit::CheckBox& chkAlwaysTop;
  InfoPanel panel;
};

class DragPicker {
 public:
  DragPicker(const PickerControls& controls, formkit::FormServices& ui, MainState& state,
             const ProgramState& program, WindowSystem& windows,
             std::function<void(WindowHandle)> apply, FrameFactory makeFrame);

  // The main window, which is never a target.
  void SetSelf(WindowHandle self) { self_ = self; }
  // Sets the mouse handlers of the icon.
  void Wire();

  void MouseDown(const formkit::MouseEvent& e);
  void MouseMove(const formkit::MouseEvent& e);
  // The release: a drag over an acceptable window applies to it.
  void MouseUp(const formkit::MouseEvent& e);
  // Esc, the right button, a change of the active application: the drag ends as a release does,
  // applying nothing. Without a drag it empties the information panel.
  void Cancel();
  // Another program took the mouse capture: the drag ends like a cancel.
  void CaptureLost();

  WindowHandle GetWindowUnderCursor();
  // The window a drag over h is about: h itself, the window under the cursor; only where the
  // extensions dialog asks for it (and not in forced-resize mode), for a child window (a control,
  // a client area) the nearest window around it whose styles a drop accepts, so a drop on a
  // window's content counts for the window. A child with none around it stays itself.
  WindowHandle PickedWindow(WindowHandle h);
  // False for the main window and for every window it holds or owns (its controls, the frame,
  // its pop-ups).
  bool IsOutsideMainWindow(WindowHandle h);
  // Whether a release over h would change it.
  bool Accepts(WindowHandle h);

  // The frame of the drag in progress (nullptr when none is shown or hidden).
  HighlightFrame* frame() const { return frame_.get(); }

 private:
  bool CheckNumbers();
  void ShowPointer(int cursor);

  PickerControls c_;
  formkit::FormServices& ui_;
  MainState& state_;
  const ProgramState& program_;
  WindowSystem& windows_;
  std::function<void(WindowHandle)> apply_;
  FrameFactory makeFrame_;
  std::unique_ptr<HighlightFrame> frame_;
  // The window and rectangle the frame lies on: a move within it changes nothing.
  WindowHandle framed_ = 0;
  Rect framedRect_;
  WindowHandle self_ = 0;
  int pointer_ = 0;  // the cursor resource shown during the drag
  // What the target rules said of the windows of this drag: each move asks again.
  WindowVerdicts verdicts_;
};

}  // namespace pemka
