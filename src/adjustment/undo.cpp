#include "adjustment/undo.h"

#include <algorithm>
#include <utility>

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
      windows_(windows),
      history_(static_cast<std::size_t>(StoredUndoDepth(options))) {}

void Undo::Wire() {
  tooltip_ = cmdUndo_.tooltip();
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
  // Translucency and click-through: the styles as they were.
  const auto exStyle =
      static_cast<std::uint32_t>(windows.GetWindowLongValue(u.hWnd, win::kGwlExStyle));
  std::uint32_t wanted = exStyle;
  if (!u.flgWasLayered) wanted &= ~win::kWsExLayered;
  if (u.flgWasLayered && u.intAlpha > 0) wanted |= win::kWsExLayered;
  if (u.flgWasClickThrough) {
    wanted |= win::kWsExTransparent;
  } else {
    wanted &= ~win::kWsExTransparent;
  }
  if (wanted != exStyle && !answered(windows.SetWindowLongValue(u.hWnd, win::kGwlExStyle,
                                                                static_cast<std::int32_t>(wanted))))
    return false;
  return u.intAlpha <= 0 || answered(windows.SetLayeredWindowAttributes(
                                u.hWnd, 0, static_cast<std::uint8_t>(u.intAlpha), win::kLwaAlpha));
}

UndoInfo TakeUndoRecord(WindowSystem& windows, WindowHandle h) {
  UndoInfo u;
  u.hWnd = h;
  const auto exStyle = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlExStyle));
  if (exStyle & win::kWsExLayered) {
    const std::optional<LayeredAttributes> level = windows.GetLayeredWindowAttributes(h);
    u.flgWasLayered = true;
    u.intAlpha = level ? level->alpha : 0;
  }
  u.flgWasClickThrough = (exStyle & win::kWsExTransparent) != 0;
  u.flgWasTopMost = (exStyle & win::kWsExTopmost) != 0;
  u.lngShowState = windows.IsZoomed(h) ? 2 : windows.IsIconic(h) ? 1 : 0;
  const Rect r = windows.GetWindowRect(h);
  u.lngTop = r.top;
  u.lngLeft = r.left;
  u.lngHeight = r.Height();
  u.lngWidth = r.Width();
  return u;
}

namespace {

// Puts each record of the step back whose window is still there. `left` gets the records of
// windows that did not answer, `now` what the windows put back had just before.
UndoWalk PutStepBack(WindowSystem& windows, const UndoStep& step, UndoStep& left, UndoStep& now) {
  bool anyThere = false;
  for (const UndoInfo& u : step) {
    if (!windows.IsWindow(u.hWnd)) continue;
    anyThere = true;
    const UndoInfo current = TakeUndoRecord(windows, u.hWnd);
    if (RestoreUndoRecord(windows, u)) {
      now.push_back(current);
    } else {
      left.push_back(u);
    }
  }
  if (!anyThere) return UndoWalk::Gone;
  return left.empty() ? UndoWalk::Done : UndoWalk::NotAnswering;
}

}  // namespace

namespace {

// One step back (the undo) or forward again (the redo).
UndoWalk WalkHistory(WindowSystem& windows, UndoHistory& history, bool back) {
  if (!(back ? history.CanUndo() : history.CanRedo())) return UndoWalk::Nothing;
  UndoStep left, now;
  const UndoWalk walk =
      PutStepBack(windows, back ? history.NextUndo() : history.NextRedo(), left, now);
  if (back) {
    history.Undone(std::move(left), std::move(now));
  } else {
    history.Redone(std::move(left), std::move(now));
  }
  return walk;
}

}  // namespace

UndoWalk UndoNextStep(WindowSystem& windows, UndoHistory& history) {
  return WalkHistory(windows, history, true);
}

UndoWalk RedoNextStep(WindowSystem& windows, UndoHistory& history) {
  return WalkHistory(windows, history, false);
}

std::string NextUndoText(WindowSystem& windows, const UndoHistory& history) {
  if (!history.CanUndo()) return "";
  const UndoStep step = history.NextUndo();
  std::string what;
  if (step.size() == 1) {
    const std::string title = windows.GetWindowTextUtf8(step.front().hWnd);
    what = title.empty() ? "ウィンドウ" : "「" + title + "」";
  } else {
    what = std::to_string(step.size()) + "個のウィンドウ";
  }
  return "次に元に戻すのは" + what + "の変更です(履歴" + std::to_string(history.UndoCount()) +
         "件)。";
}

void Undo::Show() {
  const UndoStep next = history_.NextUndo();
  udtUndo = next.empty() ? UndoInfo{} : next.front();
  cmdUndo_.SetEnabled(history_.CanUndo());
  // A history of one step says nothing more than the button's own tooltip.
  const std::string next_ = history_.depth() > 1 ? NextUndoText(windows_, history_) : "";
  cmdUndo_.SetTooltip(next_.empty() ? tooltip_ : tooltip_ + "\r\n" + next_);
}

void Undo::SetDepth(int depth) {
  history_.SetDepth(static_cast<std::size_t>(depth < 1 ? 1 : depth));
  Show();
}

void Undo::Record(UndoStep step) {
  history_.Record(std::move(step));
  Show();
}

UndoHistory Undo::TakeHistory() { return history_; }

void Undo::Adopt(UndoHistory history) {
  const std::size_t depth = history_.depth();
  history_ = std::move(history);
  history_.SetDepth(depth);
  Show();
}

void Undo::Click() {
  if (!history_.CanUndo()) return;
  const UndoStep step = history_.NextUndo();
  const bool anyThere = std::any_of(
      step.begin(), step.end(), [this](const UndoInfo& u) { return windows_.IsWindow(u.hWnd); });
  if (anyThere) {
    for (const UndoInfo& u : step) windows_.GetLayeredWindowAttributes(u.hWnd);
    if (!windows_.CanReadTranslucency() && !state_.flgNoShowUndoErr &&
        !ConfirmTransparencyNotice(ui_, state_, options_, program_, kCancelUndoLine))
      return;
  }
  const UndoWalk walk = UndoNextStep(windows_, history_);
  if (walk == UndoWalk::Gone) {
    ui_.MsgBox(kUndoNotFound, win::kMbOk | win::kMbIconWarning, program_.appTitle);
  } else if (walk == UndoWalk::NotAnswering) {
    // Kept for a later try: putting the same state back again does no harm.
    ui_.MsgBox(kUndoNotAnswering, win::kMbOk | win::kMbIconWarning, program_.appTitle);
  }
  Show();
}

void Undo::Redo() {
  if (history_.depth() <= 1) return;
  const UndoWalk walk = RedoNextStep(windows_, history_);
  if (walk == UndoWalk::Gone) {
    ui_.MsgBox(kUndoNotFound, win::kMbOk | win::kMbIconWarning, program_.appTitle);
  } else if (walk == UndoWalk::NotAnswering) {
    ui_.MsgBox(kUndoNotAnswering, win::kMbOk | win::kMbIconWarning, program_.appTitle);
  }
  if (walk != UndoWalk::Nothing) Show();
}

}  // namespace pemka
