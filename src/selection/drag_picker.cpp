#include "selection/drag_picker.h"

#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/win_constants.h"
#include "selection/target_rules.h"
#include "selection/window_list.h"

namespace pemka {

const char* const kLevelNotNumberForDrag = "透明度が数値ではありません";

DragPicker::DragPicker(const PickerControls& controls, formkit::FormServices& ui, MainState& state,
                       const ProgramState& program, WindowSystem& windows,
                       std::function<void(WindowHandle)> apply, FrameFactory makeFrame)
    : c_(controls),
      ui_(ui),
      state_(state),
      program_(program),
      windows_(windows),
      apply_(std::move(apply)),
      makeFrame_(std::move(makeFrame)) {}

void DragPicker::Wire() {
  c_.imgTarget.onMouseDown = [this](const formkit::MouseEvent& e) { MouseDown(e); };
  c_.imgTarget.onMouseMove = [this](const formkit::MouseEvent& e) { MouseMove(e); };
  c_.imgTarget.onMouseUp = [this](const formkit::MouseEvent& e) { MouseUp(e); };
  c_.imgTarget.onCaptureLost = [this] { CaptureLost(); };
}

WindowHandle DragPicker::GetWindowUnderCursor() {
  return windows_.WindowFromPoint(windows_.GetCursorPos());
}

WindowHandle DragPicker::PickedWindow(WindowHandle h) {
  if (state_.flgCompulsion || !program_.extensions.dropOnContent) return h;
  // Bounded against a parent chain that loops while the windows change.
  WindowHandle w = h;
  for (int depth = 0; w && depth < 1000; ++depth) {
    const auto style = static_cast<std::uint32_t>(windows_.GetWindowLongValue(w, win::kGwlStyle));
    if (HasResizableStyle(style)) return w;
    if (!(style & win::kWsChild)) break;
    w = windows_.GetParent(w);
  }
  return h;
}

bool DragPicker::IsOutsideMainWindow(WindowHandle h) {
  if (h == self_) return false;
  // Pemka's tooltips and balloons have no owner: they are told by their process.
  if (verdicts_.Of(windows_, h).pemka) return false;
  // The parent of an owned pop-up is its owner: the frame and the program's pop-ups count too.
  int guard = 0;
  for (WindowHandle up = h; up && guard < 1000; ++guard) {
    up = windows_.GetParent(up);
    if (up == self_) return false;
  }
  return true;
}

bool DragPicker::Accepts(WindowHandle h) {
  // The desktop, the task bar and Pemka's own windows, in either mode.
  if (!h || !verdicts_.Of(windows_, h).CanBeTarget()) return false;
  auto style = static_cast<std::uint32_t>(windows_.GetWindowLongValue(h, win::kGwlStyle));
  bool accepted =
      state_.flgCompulsion ? IsOutsideMainWindow(h) : HasResizableStyle(style) && h != self_;
  // A child window (an MDI child) cannot stay on top or be translucent on its own.
  if ((style & win::kWsChild) && (c_.chkAlwaysTop.checked() || c_.chkTransparent.checked()))
    return false;
  return accepted;
}

bool DragPicker::CheckNumbers() {
  auto refuse = [this](const char* message, formkit::TextBox& box) {
    ui_.MsgBox(message, win::kMbIconError | win::kMbOk, program_.appTitle);
    box.SetFocus();
    return false;
  };
  // A size beyond 32 bits is refused like text: it is never converted.
  if (!WindowSizeValue(c_.txtWidth.text())) return refuse(kWidthNotNumber, c_.txtWidth);
  if (!WindowSizeValue(c_.txtHeight.text())) return refuse(kHeightNotNumber, c_.txtHeight);
  if (c_.chkTransparent.checked() && !IsNumeric(c_.txtLevel.text()))
    return refuse(kLevelNotNumberForDrag, c_.txtLevel);
  return true;
}

void DragPicker::MouseDown(const formkit::MouseEvent& e) {
  if (e.button == 2) Cancel();
  if (!CheckNumbers()) return;
  if (e.button != 1) return;
  verdicts_.Clear();
  ShowPointer(kIdcProhibited);
  ui_.SetCapture(c_.imgTarget);
  c_.imgTarget.SetPicture(0);
  state_.flgMouseDown = true;
}

// Every move asks for a pointer: only a change reaches the system.
void DragPicker::ShowPointer(int cursor) {
  if (cursor == pointer_) return;
  pointer_ = cursor;
  ui_.SetAppPointer(formkit::Pointer::Custom, cursor);
}

void DragPicker::MouseMove(const formkit::MouseEvent&) {
  if (!state_.flgMouseDown) return;
  WindowHandle h = PickedWindow(GetWindowUnderCursor());
  Rect r = windows_.GetWindowRect(h);
  bool valid = Accepts(h);
  if (IsOutsideMainWindow(h))
    ShowInPanel(c_.panel, windows_, h, r, program_.extensions.styleMarks);
  else
    ClearInfoPanel(c_.panel);
  if (valid) {
    ShowPointer(kIdcPick);
    state_.flgValidTarget = true;
    // Within the same window nothing moves: no new region, no flicker.
    if (frame_ && framed_ == h && framedRect_ == r) return;
    if (!frame_ && makeFrame_) frame_ = makeFrame_();
    if (frame_) frame_->ShowOn(r);
    framed_ = h;
    framedRect_ = r;
  } else {
    ShowPointer(kIdcProhibited);
    if (frame_ && framed_) frame_->Hide();
    framed_ = 0;
    state_.flgValidTarget = false;
  }
}

void DragPicker::MouseUp(const formkit::MouseEvent&) {
  const bool dragging = state_.flgMouseDown;
  ui_.SetAppPointer(formkit::Pointer::Hourglass);
  pointer_ = 0;
  // The window under the cursor now, which must still be one the drag would accept: a window
  // that vanished leaves Pemka itself or the frame under the cursor.
  WindowHandle h = PickedWindow(GetWindowUnderCursor());
  const bool apply = state_.flgValidTarget && Accepts(h);
  // The drag is over before anything runs that could bring another message here.
  state_.flgMouseDown = false;
  state_.flgValidTarget = false;
  frame_.reset();
  framed_ = 0;
  verdicts_.Clear();
  if (dragging) ui_.ReleaseCapture();
  if (apply && apply_) apply_(h);
  c_.imgTarget.SetPicture(kIdcPick);
  ClearInfoPanel(c_.panel);
  ui_.SetAppPointer(formkit::Pointer::Default);
}

void DragPicker::Cancel() {
  state_.flgValidTarget = false;
  MouseUp({});
}

void DragPicker::CaptureLost() {
  if (state_.flgMouseDown) Cancel();
}

}  // namespace pemka
