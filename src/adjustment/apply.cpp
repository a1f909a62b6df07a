#include "adjustment/apply.h"

#include "adjustment/recorded_apply.h"
#include "adjustment/size_basis.h"
#include "adjustment/size_settings.h"
#include "adjustment/window_adjustment.h"
#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/win_constants.h"

namespace pemka {

const char* const kTargetNotFound = "選択したウィンドウが見つかりませんでした";
const char* const kNotAnsweringMessage =
    "このウィンドウは応答していないため、変更しませんでした。\r\n\r\n"
    "プログラムが応答するようになってから、もう一度実行してください。";
const char* const kStoppedAnsweringMessage =
    "このウィンドウは変更の途中で応答しなくなったため、一部しか変更できませんでした。\r\n\r\n"
    "それまでの変更は「元に戻す」で戻せます。";

std::string LargerThanScreenWarning(int screenWidth, int screenHeight, const std::string& width,
                                    const std::string& height) {
  return "現在の画面解像度よりも大きいウィンドウサイズにしようとしています。\r\n\r\n"
         "    現在の解像度：\t" +
         std::to_string(screenWidth) + "*" + std::to_string(screenHeight) +
         "\r\n    変更サイズ：\t" + width + "*" + height +
         "\r\n\r\nウィンドウサイズを変更してよろしいですか？";
}

const char* const kOwnMonitorPatternTitle = "ウィンドウのあるモニターで計算しました";

std::string OwnMonitorPatternText(const Rect& work, Point size) {
  return "作業領域 " + std::to_string(work.Width()) + "×" + std::to_string(work.Height()) +
         " から " + std::to_string(size.x) + "×" + std::to_string(size.y);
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

namespace {

bool CheckedAndEnabled(const formkit::CheckBox& box) { return box.checked() && box.enabled(); }

}  // namespace

AskedChange PanelChange(const SettingsControls& c, SizeBasis basis) {
  // Maximise or minimise (then neither the size nor always on top), else the size unless kept,
  // with always on top or a raise; translucency; the move. Only reached with sizes that fit (see
  // CheckSizeFields).
  const bool nextMonitor = CheckedAndEnabled(c.chkNextMonitor);
  AskedChange a;
  a.basis = basis;
  if (CheckedAndEnabled(c.chkMaxMin[0])) {
    a.show = ShowChange::Maximize;
  } else if (CheckedAndEnabled(c.chkMaxMin[1])) {
    a.show = ShowChange::Minimize;
  } else if (!c.chkNoChangeWindowSize.checked() && !nextMonitor) {
    // The fields show the size of every mode; a pattern is measured anew on the target's monitor
    // where the options choose that work area.
    a.size = c.SizeMode() == 2 ? SizeFrom::Pattern : SizeFrom::Typed;
    a.row = c.lstPattern.listIndex();
    a.width = WindowSizeValue(c.txtWidth.text());
    a.height = WindowSizeValue(c.txtHeight.text());
  }
  a.zOrder = c.chkAlwaysTop.checked() ? ZOrderChange::Topmost : ZOrderChange::Raise;
  if (c.chkTransparent.checked()) a.alpha = static_cast<std::uint8_t>(c.hscLevel.value());
  a.clickThrough = a.alpha && CheckedAndEnabled(c.chkClickThrough);
  a.placement = CheckedAndEnabled(c.chkMove0)       ? Placement::Corner
                : CheckedAndEnabled(c.chkCentering) ? Placement::Centre
                : nextMonitor                       ? Placement::NextMonitor
                                                    : Placement::Keep;
  return a;
}

bool PanelAppliesSize(const SettingsControls& c) {
  return !c.chkNoChangeWindowSize.checked() && !CheckedAndEnabled(c.chkMaxMin[0]) &&
         !CheckedAndEnabled(c.chkMaxMin[1]) && !CheckedAndEnabled(c.chkNextMonitor);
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
  // A row of a window closed since the list was built (with the refresh off rows stay).
  if (!windows_.IsWindow(selected)) {
    ui_.MsgBox(kTargetNotFound, win::kMbOk | win::kMbIconWarning, program_.appTitle);
    if (targetGone) targetGone();
    return;
  }
  // Text that is not a number can reach the fields by pasting; where the size is going to be
  // applied it gets the same message as the drag picker's check instead of a made-up size.
  if (PanelAppliesSize(c_) && !CheckSizeFields()) return;
  ChangeWindowStyle(selected, true);
}

void Apply::ChangeWindowStyle(WindowHandle hWnd, bool flgFromList) {
  const std::string& widthText = c_.txtWidth.text();
  const std::string& heightText = c_.txtHeight.text();
  const SizeBasis basis = program_.sizeBasis;

  // A window of a program with higher rights refuses every change (or the system drops them
  // silently): say so, and record nothing that could not be undone.
  if (windows_.IsOfHigherIntegrity(hWnd)) {
    ui_.MsgBox(HigherRightsMessage(program_.productName), win::kMbOk | win::kMbIconWarning,
               program_.appTitle);
    return;
  }

  // The change of this target, as the panel states it, measured where the options say.
  const BuiltAdjustment built =
      BuildAdjustment(windows_, hWnd, PanelChange(c_, basis), program_.workArea);
  const Adjustment& a = built.adjustment;

  // The screen check: a size larger than the screen (the target's monitor in that choice) is
  // asked about first.
  if (built.LargerThanScreen()) {
    int answer = ui_.MsgBox(
        LargerThanScreenWarning(built.screen.Width(), built.screen.Height(), widthText, heightText),
        win::kMbYesNo | win::kMbIconWarning, program_.appTitle);
    if (answer != win::kIdYes) return;
  }
  // The notice where the system cannot read a level of translucency back.
  if (TranslucencyUnreadable(windows_, hWnd) && !state_.flgNoShowUndoErr &&
      !ConfirmTransparencyNotice(ui_, state_, options_, program_, kCancelApplyLine))
    return;

  // The undo record and the change. A window that does not answer keeps what it was: nothing is
  // recorded, and the undo of the previous apply stays as it was. Any other outcome is recorded
  // and undo becomes available; a window that is gone gets its (all-zero) record, whose undo says
  // so.
  const ChangeMade made = ApplyChange(
      windows_,
      {.target = hWnd, .adjustment = a, .activate = flgFromList, .journal = program_.journal});
  if (made.record) undo_.Record({*made.record});
  const ApplyOutcome& outcome = made.outcome;
  if (outcome.reach == ApplyReach::NotAnswering) {
    ui_.MsgBox(kNotAnsweringMessage, win::kMbOk | win::kMbIconWarning, program_.appTitle);
    return;
  }
  if (outcome.reach == ApplyReach::Partly) {
    ui_.MsgBox(kStoppedAnsweringMessage, win::kMbOk | win::kMbIconWarning, program_.appTitle);
    return;
  }
  // Once a size basis is chosen, a size the target did not take is told beside the undo button,
  // without a box; so is a desktop pattern measured on the target's monitor to other numbers
  // than the fields show.
  if (outcome.sizeTaken && program_.extensions.sizeReport) {
    ui_.ShowNotice(c_.cmdUndo, SizeNotAchievedTitle(basis),
                   SizeNotAchievedText(*a.width, *a.height, outcome.sizeTaken->Width(),
                                       outcome.sizeTaken->Height()));
  } else if (built.measuredOnOwnMonitor && a.SizeAsked() &&
             (WindowSizeValue(widthText) != a.width || WindowSizeValue(heightText) != a.height)) {
    ui_.ShowNotice(c_.cmdUndo, kOwnMonitorPatternTitle,
                   OwnMonitorPatternText(a.monitor->work, {*a.width, *a.height}));
  }
}

}  // namespace pemka
