#include "adjustment/undo.h"

#include "foundation/monitors.h"
#include "foundation/stored_settings.h"
#include "foundation/win_constants.h"

namespace pemka {

const char* const kUndoNotFound = "アンドゥ対象のウィンドウが見つかりませんでした";
const char* const kUndoNotAnswering =
    "アンドゥ対象のウィンドウが応答していないため、元に戻せませんでした。\r\n\r\n"
    "プログラムが応答するようになってから、もう一度「元に戻す」を押してください。";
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

// Within one deadline for all its calls, and only once the window has answered; false when it
// did not answer, or stopped answering before the last call came back.
bool RestoreUndoRecord(WindowSystem& windows, const UndoInfo& u) {
  CallDeadline deadline(windows, kForeignChangeDeadlineMs);
  auto answered = [](CallResult r) { return !r.NotAnswering(); };
  if (!answered(windows.CheckAnswering(u.hWnd))) return false;
  // A window maximised on another monitor than the one of its recorded place (the next monitor
  // took it there) is restored first: moved while maximised it would keep its restored place on
  // that monitor and be maximised there again.
  const Rect recorded{u.lngLeft, u.lngTop, u.lngLeft + u.lngWidth, u.lngTop + u.lngHeight};
  if (windows.IsZoomed(u.hWnd)) {
    const std::optional<Monitor> now = windows.MonitorOfWindow(u.hWnd);
    const std::optional<Monitor> then = MonitorOfRect(recorded, windows.GetMonitors());
    if (now && then && *now != *then && !answered(windows.ShowWindow(u.hWnd, win::kSwRestore)))
      return false;
  }
  // A child window (a control resized by force) is placed in its parent's client area: the
  // recorded screen position is converted so it goes back where it was.
  Point at{u.lngLeft, u.lngTop};
  auto style = static_cast<std::uint32_t>(windows.GetWindowLongValue(u.hWnd, win::kGwlStyle));
  if (style & win::kWsChild) {
    if (WindowHandle parent = windows.GetParent(u.hWnd)) at = windows.ScreenToClient(parent, at);
  }
  if (!answered(windows.MoveWindow(u.hWnd, at.x, at.y, u.lngWidth, u.lngHeight, true)))
    return false;
  if (!answered(
          windows.SetWindowPos(u.hWnd, u.flgWasTopMost ? win::kHwndTopmost : win::kHwndNoTopmost, 0,
                               0, 0, 0, win::kSwpNoSize | win::kSwpNoMove | win::kSwpShowWindow)))
    return false;
  const int show = u.lngShowState == 2   ? win::kSwShowMaximized
                   : u.lngShowState == 1 ? win::kSwShowMinimized
                                         : win::kSwShowNormal;
  if (!answered(windows.ShowWindow(u.hWnd, show))) return false;
  auto exStyle = static_cast<std::uint32_t>(windows.GetWindowLongValue(u.hWnd, win::kGwlExStyle));
  if ((exStyle & win::kWsExLayered) && !u.flgWasLayered &&
      !answered(windows.SetWindowLongValue(u.hWnd, win::kGwlExStyle,
                                           static_cast<std::int32_t>(exStyle ^ win::kWsExLayered))))
    return false;
  return u.intAlpha <= 0 || answered(windows.SetLayeredWindowAttributes(
                                u.hWnd, 0, static_cast<std::uint8_t>(u.intAlpha), win::kLwaAlpha));
}

bool Undo::PutBack() { return RestoreUndoRecord(windows_, udtUndo); }

void Undo::RecordStep(std::vector<UndoInfo> records) {
  step_ = std::move(records);
  udtUndo = step_.empty() ? UndoInfo{} : step_.front();
  if (step_.size() < 2) step_.clear();
  cmdUndo_.SetEnabled(udtUndo.hWnd != 0);
}

std::vector<UndoInfo> Undo::Records() const {
  if (!step_.empty() && step_.front() == udtUndo) return step_;
  return udtUndo.hWnd ? std::vector<UndoInfo>{udtUndo} : std::vector<UndoInfo>{};
}

void Undo::PutBackStep() {
  bool anyLeft = false;
  std::vector<UndoInfo> hung;
  for (const UndoInfo& u : step_) {
    if (!windows_.IsWindow(u.hWnd)) continue;
    anyLeft = true;
    if (!RestoreUndoRecord(windows_, u)) hung.push_back(u);
  }
  if (!anyLeft) ui_.MsgBox(kUndoNotFound, win::kMbOk | win::kMbIconWarning, program_.appTitle);
  if (!hung.empty()) {
    // Those kept for a later try.
    ui_.MsgBox(kUndoNotAnswering, win::kMbOk | win::kMbIconWarning, program_.appTitle);
    RecordStep(std::move(hung));
    return;
  }
  step_.clear();
  udtUndo = UndoInfo{};
  cmdUndo_.SetEnabled(false);
}

void Undo::Click() {
  if (!step_.empty() && step_.front() == udtUndo) {
    for (const UndoInfo& u : step_) {
      if (!windows_.IsWindow(u.hWnd)) continue;
      windows_.GetLayeredWindowAttributes(u.hWnd);
      if (!windows_.CanReadTranslucency() && !state_.flgNoShowUndoErr &&
          !ConfirmTransparencyNotice(ui_, state_, options_, program_, kCancelUndoLine))
        return;
      break;
    }
    return PutBackStep();
  }
  step_.clear();
  const UndoInfo& u = udtUndo;
  if (!windows_.IsWindow(u.hWnd)) {
    ui_.MsgBox(kUndoNotFound, win::kMbOk | win::kMbIconWarning, program_.appTitle);
  } else {
    windows_.GetLayeredWindowAttributes(u.hWnd);
    if (!windows_.CanReadTranslucency() && !state_.flgNoShowUndoErr &&
        !ConfirmTransparencyNotice(ui_, state_, options_, program_, kCancelUndoLine))
      return;

    if (!PutBack()) {
      // Kept for a later try: putting the same state back again does no harm.
      ui_.MsgBox(kUndoNotAnswering, win::kMbOk | win::kMbIconWarning, program_.appTitle);
      return;
    }
  }
  udtUndo = UndoInfo{};
  cmdUndo_.SetEnabled(false);
}

}  // namespace pemka
