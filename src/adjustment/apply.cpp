#include "adjustment/apply.h"

#include "adjustment/recorded_apply.h"
#include "adjustment/size_basis.h"
#include "adjustment/size_settings.h"
#include "adjustment/window_adjustment.h"
#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/win_constants.h"

namespace pemka {

std::string LargerThanScreenWarning(int screenWidth, int screenHeight, const std::string& width,
                                    const std::string& height) {
  return "現在の画面解像度よりも大きいウィンドウサイズにしようとしています。\r\n\r\n"
         "    現在の解像度：\t" +
         std::to_string(screenWidth) + "*" + std::to_string(screenHeight) +
         "\r\n    変更サイズ：\t" + width + "*" + height +
         "\r\n\r\nウィンドウサイズを変更してよろしいですか？";
}

Adjustment PanelAdjustment(const SettingsControls& c, SizeBasis basis) {
  auto checkedAndEnabled = [](const formkit::CheckBox& box) {
    return box.checked() && box.enabled();
  };
  // Maximise or minimise (then neither the size nor always on top), else the size unless kept,
  // with always on top or a raise; translucency; the move. Only reached with sizes that fit (see
  // CheckSizeFields); 0 stands in should anything else arrive.
  Adjustment a;
  a.basis = basis;
  if (checkedAndEnabled(c.chkMaxMin[0])) {
    a.show = ShowChange::Maximize;
  } else if (checkedAndEnabled(c.chkMaxMin[1])) {
    a.show = ShowChange::Minimize;
  } else if (!c.chkNoChangeWindowSize.checked()) {
    a.width = WindowSizeValue(c.txtWidth.text()).value_or(0);
    a.height = WindowSizeValue(c.txtHeight.text()).value_or(0);
  }
  a.zOrder = c.chkAlwaysTop.checked() ? ZOrderChange::Topmost : ZOrderChange::Raise;
  if (c.chkTransparent.checked()) a.alpha = static_cast<std::uint8_t>(c.hscLevel.value());
  a.placement = checkedAndEnabled(c.chkMove0)       ? Placement::Corner
                : checkedAndEnabled(c.chkCentering) ? Placement::Centre
                                                    : Placement::Keep;
  return a;
}

Apply::Apply(const SettingsControls& controls, formkit::FormServices& ui, MainState& state,
             const ProgramState& program, OptionFile& options, WindowSystem& windows, Undo& undo)
    : c_(controls),
      ui_(ui),
      state_(state),
      program_(program),
      options_(options),
      windows_(windows),
      undo_(undo) {}

bool PanelAppliesSize(const SettingsControls& c) {
  auto used = [](const formkit::CheckBox& box) { return box.checked() && box.enabled(); };
  return !c.chkNoChangeWindowSize.checked() && !used(c.chkMaxMin[0]) && !used(c.chkMaxMin[1]);
}

std::optional<SizeFieldFault> FirstSizeFieldFault(const SettingsControls& c) {
  for (SizeFieldFault field : {SizeFieldFault{&c.txtWidth, kWidthNotNumber},
                               SizeFieldFault{&c.txtHeight, kHeightNotNumber}}) {
    if (!WindowSizeValue(field.box->text())) return field;
  }
  return std::nullopt;
}

bool Apply::CheckSizeFields() {
  auto fault = FirstSizeFieldFault(c_);
  if (!fault) return true;
  ui_.MsgBox(fault->message, win::kMbOk | win::kMbIconError, program_.appTitle);
  fault->box->SetFocus();
  return false;
}

void Apply::ExecClick(WindowHandle selected) {
  if (!selected) return;
  // Text that is not a number can reach the fields by pasting; where the size is going to be
  // applied it gets the same message as the drag picker's check instead of a made-up size.
  if (PanelAppliesSize(c_) && !CheckSizeFields()) return;
  ChangeWindowStyle(selected, true);
}

void Apply::ChangeWindowStyle(WindowHandle hWnd, bool flgFromList) {
  const std::string& widthText = c_.txtWidth.text();
  const std::string& heightText = c_.txtHeight.text();
  // Only reached with sizes that fit (see CheckSizeFields); 0 stands in should anything else
  // arrive.
  double w = WindowSizeValue(widthText).value_or(0), h = WindowSizeValue(heightText).value_or(0);
  bool keepSize = c_.chkNoChangeWindowSize.checked();
  const SizeBasis basis = program_.sizeBasis;

  // A window of a program with higher rights refuses every change (or the system drops them
  // silently): say so, and record nothing that could not be undone.
  if (windows_.IsOfHigherIntegrity(hWnd)) {
    ui_.MsgBox(HigherRightsMessage(program_.productName), win::kMbOk | win::kMbIconWarning,
               program_.appTitle);
    return;
  }

  // The screen check: a size larger than the screen is asked about first.
  Rect screen = windows_.GetScreenRect();
  if ((screen.Width() < w || screen.Height() < h) && !keepSize) {
    int answer =
        ui_.MsgBox(LargerThanScreenWarning(screen.Width(), screen.Height(), widthText, heightText),
                   win::kMbYesNo | win::kMbIconWarning, program_.appTitle);
    if (answer != win::kIdYes) return;
  }

  // The undo record (after the notice where the system cannot read a level of translucency
  // back), readying the target, and the change as the panel states it.
  const Adjustment a = PanelAdjustment(c_, basis);
  auto confirm = [this] {
    return state_.flgNoShowUndoErr ||
           ConfirmTransparencyNotice(ui_, state_, options_, program_, kCancelApplyLine);
  };
  if (!RecordAndApply(windows_, hWnd, a, flgFromList, undo_.udtUndo, confirm,
                      [this] { c_.cmdUndo.SetEnabled(true); }))
    return;

  // A size the target did not take is told beside the undo button, without a box.
  if (auto now = SizeTakenInstead(windows_, hWnd, a))
    ui_.ShowNotice(c_.cmdUndo, SizeNotAchievedTitle(basis),
                   SizeNotAchievedText(*a.width, *a.height, now->Width(), now->Height()));
}

}  // namespace pemka
