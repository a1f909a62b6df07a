#include "adjustment/apply.h"

#include "adjustment/size_basis.h"
#include "adjustment/size_settings.h"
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

  // 1. Larger than the screen.
  Rect screen = windows_.GetScreenRect();
  if ((screen.Width() < w || screen.Height() < h) && !keepSize) {
    int answer =
        ui_.MsgBox(LargerThanScreenWarning(screen.Width(), screen.Height(), widthText, heightText),
                   win::kMbYesNo | win::kMbIconWarning, program_.appTitle);
    if (answer != win::kIdYes) return;
  }

  // 2. Translucency already present.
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

  // 3. The rest of the state.
  record.hWnd = hWnd;
  record.flgWasTopMost = (exStyle & win::kWsExTopmost) != 0;
  record.lngShowState = windows_.IsZoomed(hWnd) ? 2 : windows_.IsIconic(hWnd) ? 1 : 0;

  // 4-6.
  c_.cmdUndo.SetEnabled(true);
  if (record.lngShowState == 2) windows_.ShowWindow(hWnd, win::kSwRestore);
  if (flgFromList) {
    windows_.OpenIcon(hWnd);
    windows_.SetForegroundWindow(hWnd);
  }
  // The rectangle is read once the window is restored: the undo puts it back before showing the
  // window maximised or minimised again, and the maximised or icon rectangle put there would
  // become the window's restored one.
  Rect r = windows_.GetWindowRect(hWnd);
  record.lngTop = r.top;
  record.lngLeft = r.left;
  record.lngHeight = r.Height();
  record.lngWidth = r.Width();
  undo_.udtUndo = record;

  // 7. Size and Z order. A hung target is not waited for longer than the bound.
  bool sized = false;
  if (checkedAndEnabled(c_.chkMaxMin[0])) {
    windows_.SendMessageBounded(hWnd, win::kWmSysCommand, win::kScMaximize, 0,
                                kForeignMessageTimeoutMs);
  } else if (checkedAndEnabled(c_.chkMaxMin[1])) {
    windows_.SendMessageBounded(hWnd, win::kWmSysCommand, win::kScMinimize, 0,
                                kForeignMessageTimeoutMs);
  } else {
    std::intptr_t insertAfter = c_.chkAlwaysTop.checked() ? win::kHwndTopmost : win::kHwndTop;
    if (keepSize)
      windows_.SetWindowPos(hWnd, insertAfter, 0, 0, 0, 0,
                            win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow);
    else
      SetSizeInBasis(hWnd, insertAfter, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h),
                     basis);
    sized = !keepSize;
  }

  // 8. Translucency.
  if (c_.chkTransparent.checked()) {
    windows_.SetWindowLongValue(hWnd, win::kGwlExStyle,
                                windows_.GetWindowLongValue(hWnd, win::kGwlExStyle) |
                                    static_cast<std::int32_t>(win::kWsExLayered));
    windows_.SetLayeredWindowAttributes(hWnd, 0, static_cast<std::uint8_t>(c_.hscLevel.value()),
                                        win::kLwaAlpha);
  }

  // 9. Position.
  bool toCorner = checkedAndEnabled(c_.chkMove0);
  bool toCentre = checkedAndEnabled(c_.chkCentering);
  if (toCorner || toCentre) {
    Rect work = windows_.GetWorkArea();
    Rect now = windows_.GetWindowRect(hWnd);
    int ww = now.Width(), wh = now.Height();
    // Outside the window basis the frame the user sees is what is placed.
    const Margins m = basis == SizeBasis::Window
                          ? Margins{}
                          : BasisMargins(windows_, hWnd, SizeBasis::VisibleFrame);
    if (toCorner) {
      windows_.MoveWindow(hWnd, work.left - m.left, work.top - m.top, ww, wh, true);
    } else {
      const double fw = ww - m.Width(), fh = wh - m.Height();
      auto x = static_cast<std::int32_t>(RoundHalfEven(work.left + work.Width() / 2.0 - fw / 2.0));
      auto y = static_cast<std::int32_t>(RoundHalfEven(work.top + work.Height() / 2.0 - fh / 2.0));
      windows_.MoveWindow(hWnd, x - m.left, y - m.top, ww, wh, true);
    }
  }

  if (sized)
    ReportAchievedSize(hWnd, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), basis);
}

void Apply::SetSizeInBasis(WindowHandle hWnd, std::intptr_t insertAfter, std::int32_t width,
                           std::int32_t height, SizeBasis basis) {
  const Margins m = BasisMargins(windows_, hWnd, basis);
  windows_.SetWindowPos(hWnd, insertAfter, 0, 0, width + m.Width(), height + m.Height(),
                        win::kSwpNoMove);
  // A menu bar takes another row (or one row less) at the new width: the client area is measured
  // again and the height corrected once.
  if (basis == SizeBasis::ClientArea && !windows_.IsHungAppWindow(hWnd)) {
    const Margins again = BasisMargins(windows_, hWnd, basis);
    if (again != m && again != Margins{})
      windows_.SetWindowPos(hWnd, win::kHwndTop, 0, 0, width + again.Width(),
                            height + again.Height(),
                            win::kSwpNoMove | win::kSwpNoZOrder | win::kSwpNoActivate);
  }
}

// What the window has after the apply, in the basis it was asked in. A window that is gone,
// minimised, maximised or not answering tells nothing about its size, so nothing is said then.
void Apply::ReportAchievedSize(WindowHandle hWnd, std::int32_t width, std::int32_t height,
                               SizeBasis basis) {
  if (!windows_.IsWindow(hWnd) || windows_.IsIconic(hWnd) || windows_.IsZoomed(hWnd) ||
      windows_.IsHungAppWindow(hWnd))
    return;
  const std::optional<Rect> now = BasisRect(windows_, hWnd, basis);
  if (!now || (now->Width() == width && now->Height() == height)) return;
  ui_.ShowNotice(c_.cmdUndo, SizeNotAchievedTitle(basis),
                 SizeNotAchievedText(width, height, now->Width(), now->Height()));
}

}  // namespace pemka
