#include "adjustment/apply.h"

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

Apply::Apply(const SettingsControls& controls, formkit::FormServices& ui, MainState& state,
             const ProgramState& program, OptionFile& options, WindowSystem& windows, Undo& undo)
    : c_(controls),
      ui_(ui),
      state_(state),
      program_(program),
      options_(options),
      windows_(windows),
      undo_(undo) {}

bool Apply::CheckSizeFields() {
  for (auto [box, message] :
       {std::pair{&c_.txtWidth, kWidthNotNumber}, std::pair{&c_.txtHeight, kHeightNotNumber}}) {
    if (!WindowSizeValue(box->text())) {
      ui_.MsgBox(message, win::kMbOk | win::kMbIconError, program_.appTitle);
      box->SetFocus();
      return false;
    }
  }
  return true;
}

void Apply::ExecClick(WindowHandle selected) {
  if (!selected) return;
  // Text that is not a number can reach the fields by pasting; where the size is going to be
  // applied it gets the same message as the drag picker's check instead of a made-up size.
  auto used = [](const formkit::CheckBox& box) { return box.checked() && box.enabled(); };
  bool sizeApplied =
      !c_.chkNoChangeWindowSize.checked() && !used(c_.chkMaxMin[0]) && !used(c_.chkMaxMin[1]);
  if (sizeApplied && !CheckSizeFields()) return;
  ChangeWindowStyle(selected, true);
}

void Apply::ChangeWindowStyle(WindowHandle hWnd, bool flgFromList) {
  auto checkedAndEnabled = [](const formkit::CheckBox& box) {
    return box.checked() && box.enabled();
  };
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

  // The undo record, translucency: a level already set is kept, where the system can read it.
  UndoInfo record;
  auto exStyle = static_cast<std::uint32_t>(windows_.GetWindowLongValue(hWnd, win::kGwlExStyle));
  if (exStyle & win::kWsExLayered) {
    auto level = windows_.GetLayeredWindowAttributes(hWnd);
    if (!windows_.CanReadTranslucency() && !state_.flgNoShowUndoErr &&
        !ConfirmTransparencyNotice(ui_, state_, options_, program_, kCancelApplyLine))
      return;
    record.flgWasLayered = true;
    record.intAlpha = level ? level->alpha : 0;
  }

  // The undo record, the rest: the window, its Z band and its show state.
  record.hWnd = hWnd;
  record.flgWasTopMost = (exStyle & win::kWsExTopmost) != 0;
  record.lngShowState = windows_.IsZoomed(hWnd) ? 2 : windows_.IsIconic(hWnd) ? 1 : 0;

  // Readying the target: undo becomes available; a maximised window is restored (from the list
  // a minimised one too, and brought to the foreground) before its rectangle is recorded.
  c_.cmdUndo.SetEnabled(true);
  ReadyTarget(windows_, hWnd, record.lngShowState == 2, flgFromList);
  // The rectangle is read once the window is restored: the undo puts it back before showing the
  // window maximised or minimised again, and the maximised or icon rectangle put there would
  // become the window's restored one.
  Rect r = windows_.GetWindowRect(hWnd);
  record.lngTop = r.top;
  record.lngLeft = r.left;
  record.lngHeight = r.Height();
  record.lngWidth = r.Width();
  undo_.udtUndo = record;

  // The change, as the panel states it: maximise or minimise (then neither the size nor always on
  // top), else the size unless kept, with always on top or a raise; translucency; the move.
  Adjustment a;
  a.basis = basis;
  if (checkedAndEnabled(c_.chkMaxMin[0])) {
    a.show = ShowChange::Maximize;
  } else if (checkedAndEnabled(c_.chkMaxMin[1])) {
    a.show = ShowChange::Minimize;
  } else if (!keepSize) {
    a.width = static_cast<std::int32_t>(w);
    a.height = static_cast<std::int32_t>(h);
  }
  a.zOrder = c_.chkAlwaysTop.checked() ? ZOrderChange::Topmost : ZOrderChange::Raise;
  if (c_.chkTransparent.checked()) a.alpha = static_cast<std::uint8_t>(c_.hscLevel.value());
  a.placement = checkedAndEnabled(c_.chkMove0)       ? Placement::Corner
                : checkedAndEnabled(c_.chkCentering) ? Placement::Centre
                                                     : Placement::Keep;
  ApplyAdjustment(windows_, hWnd, a);

  // A size the target did not take is told beside the undo button, without a box.
  if (auto now = SizeTakenInstead(windows_, hWnd, a))
    ui_.ShowNotice(c_.cmdUndo, SizeNotAchievedTitle(basis),
                   SizeNotAchievedText(*a.width, *a.height, now->Width(), now->Height()));
}

}  // namespace pemka
