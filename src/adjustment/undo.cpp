#include "adjustment/undo.h"

#include "foundation/stored_settings.h"
#include "foundation/win_constants.h"

namespace pemka {

const char* const kUndoNotFound = "アンドゥ対象のウィンドウが見つかりませんでした";
const char* const kCancelApplyLine = "スタイル変更処理をキャンセルする ";
const char* const kCancelUndoLine = "アンドゥをキャンセルする ";

std::string TransparencyNotice(const std::string& cancelLine) {
  return "現在ご利用の環境では、透明度はアンドゥできません。\r\n\r\n"
         "今後このメッセージを表示しない \t［\u3000はい(Y)\u3000］\r\n"
         "引き続きメッセージを表示する \t［\u3000いいえ(N)\u3000］\r\n" +
         cancelLine + "\t［\u3000キャンセル\u3000］";
}

bool ConfirmTransparencyNotice(formkit::FormServices& ui, MainState& state, OptionFile& options,
                               const ProgramState& program, const char* cancelLine) {
  int answer = ui.MsgBox(TransparencyNotice(cancelLine), win::kMbYesNoCancel | win::kMbIconWarning,
                         program.appTitle);
  if (answer == win::kIdYes) {
    WriteSetting(options, kNoUndoNoticeSetting, "True");
    state.flgNoShowUndoErr = true;
    return true;
  }
  if (answer == win::kIdNo) {
    WriteSetting(options, kNoUndoNoticeSetting, "False");
    state.flgNoShowUndoErr = false;
    return true;
  }
  state.flgNoShowUndoErr = false;
  return false;
}

Undo::Undo(formkit::Button& cmdUndo, formkit::FormServices& ui, MainState& state,
           const ProgramState& program, OptionFile& options, WindowSystem& windows)
    : cmdUndo_(cmdUndo),
      ui_(ui),
      state_(state),
      program_(program),
      options_(options),
      windows_(windows) {}

void Undo::Wire() {
  cmdUndo_.onClick = [this] { Click(); };
}

void Undo::Click() {
  const UndoInfo& u = udtUndo;
  if (!windows_.IsWindow(u.hWnd)) {
    ui_.MsgBox(kUndoNotFound, win::kMbOk | win::kMbIconWarning, program_.appTitle);
  } else {
    windows_.GetLayeredWindowAttributes(u.hWnd);
    if (!windows_.CanReadTranslucency() && !state_.flgNoShowUndoErr &&
        !ConfirmTransparencyNotice(ui_, state_, options_, program_, kCancelUndoLine))
      return;

    // A child window (a control resized by force) is placed in its parent's client area: the
    // recorded screen position is converted so it goes back where it was.
    Point at{u.lngLeft, u.lngTop};
    auto style = static_cast<std::uint32_t>(windows_.GetWindowLongValue(u.hWnd, win::kGwlStyle));
    if (style & win::kWsChild) {
      if (WindowHandle parent = windows_.GetParent(u.hWnd))
        at = windows_.ScreenToClient(parent, at);
    }
    windows_.MoveWindow(u.hWnd, at.x, at.y, u.lngWidth, u.lngHeight, true);
    windows_.SetWindowPos(u.hWnd, u.flgWasTopMost ? win::kHwndTopmost : win::kHwndNoTopmost, 0, 0,
                          0, 0, win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow);
    windows_.ShowWindow(u.hWnd, u.lngShowState == 2   ? win::kSwShowMaximized
                                : u.lngShowState == 1 ? win::kSwShowMinimized
                                                      : win::kSwShowNormal);
    auto exStyle =
        static_cast<std::uint32_t>(windows_.GetWindowLongValue(u.hWnd, win::kGwlExStyle));
    if ((exStyle & win::kWsExLayered) && !u.flgWasLayered)
      windows_.SetWindowLongValue(u.hWnd, win::kGwlExStyle,
                                  static_cast<std::int32_t>(exStyle ^ win::kWsExLayered));
    if (u.intAlpha > 0)
      windows_.SetLayeredWindowAttributes(u.hWnd, 0, static_cast<std::uint8_t>(u.intAlpha),
                                          win::kLwaAlpha);
  }
  udtUndo = UndoInfo{};
  cmdUndo_.SetEnabled(false);
}

}  // namespace pemka
