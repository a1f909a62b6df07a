#include "presets/hotkey_actions.h"

#include "adjustment/asked_change.h"
#include "adjustment/change_reset.h"
#include "adjustment/recorded_apply.h"
#include "adjustment/size_basis.h"
#include "foundation/win_constants.h"
#include "selection/window_list.h"

namespace pemka {

const char* const kHotkeyTargetNotAnswering =
    "前面のウィンドウが応答しません。何も変更しませんでした。";
const char* const kHotkeyTargetStoppedAnswering =
    "前面のウィンドウが変更の途中で応答しなくなったため、一部しか変更できませんでした。"
    "それまでの変更は元に戻せます。";

namespace {

constexpr const char* kActionNames[kHotkeyActionCount] = {
    "透明度を上げる", "透明度を下げる", "常に前面に表示の切り替え", "元に戻す", kResetCommandName};

std::string Times(std::int32_t w, std::int32_t h) {
  return std::to_string(w) + "×" + std::to_string(h);
}

}  // namespace

const char* HotkeyActionName(HotkeyAction action) {
  return kActionNames[static_cast<std::size_t>(action)];
}

std::optional<std::string> HotkeyTargetRefusal(WindowSystem& windows, WindowHandle h, bool forced,
                                               const std::string& productName) {
  if (!h || !windows.IsWindow(h)) return std::string("前面にウィンドウがありません。");
  if (windows.IsShellWindow(h)) return std::string("デスクトップやタスクバーは変更しません。");
  if (!windows.BelongsToOtherProcess(h)) return productName + " 自身のウィンドウは変更しません。";
  if (!forced && !IsOfferedWindow(windows, h))
    return std::string(
        "前面のウィンドウはサイズ変更できるウィンドウではありません。\r\n"
        "（強制的にサイズ変更するプリセットなら変更できます）");
  return std::nullopt;
}

HotkeyRunner::HotkeyRunner(WindowSystem& windows, const ProgramState& program)
    : windows_(windows), program_(program) {}

std::optional<HotkeyResult> HotkeyRunner::Refused(const std::string& title, WindowHandle h,
                                                  bool forced) {
  if (auto why = HotkeyTargetRefusal(windows_, h, forced, program_.productName))
    return HotkeyResult{false, title, *why};
  // The system keeps messages from a window of higher rights, so that is asked first.
  if (windows_.IsOfHigherIntegrity(h))
    return HotkeyResult{false, title, HigherRightsMessage(program_.productName)};
  // A window the system already counts as hung is not even tried; any other is given up by the
  // apply itself when it does not answer within its deadline.
  if (windows_.IsHungAppWindow(h)) return HotkeyResult{false, title, kHotkeyTargetNotAnswering};
  return std::nullopt;
}

HotkeyResult HotkeyRunner::Change(const std::string& title, WindowHandle h, const Adjustment& a) {
  // The transparency notice of old systems is not asked: the change goes ahead as with "No".
  const ChangeMade made =
      ApplyChange(windows_, {.target = h, .adjustment = a, .journal = program_.journal});
  if (made.record && record) record({*made.record});
  const ApplyOutcome& outcome = made.outcome;
  switch (outcome.reach) {
    case ApplyReach::NotAnswering:
      return {false, title, kHotkeyTargetNotAnswering};
    case ApplyReach::Partly:
      return {true, title, kHotkeyTargetStoppedAnswering};
    case ApplyReach::Gone:
    case ApplyReach::Done:
      break;
  }
  if (outcome.sizeTaken)
    return {true, SizeNotAchievedTitle(a.basis),
            SizeNotAchievedText(*a.width, *a.height, outcome.sizeTaken->Width(),
                                outcome.sizeTaken->Height())};
  return {true, "", ""};
}

HotkeyResult HotkeyRunner::ApplyPreset(const Preset& preset, WindowHandle h) {
  const std::string title = "プリセット「" + preset.name + "」";
  if (auto refused = Refused(title, h, preset.forced)) return *refused;
  // Built as the execute button builds the same panel: the target readied, measured on the work
  // area the options choose.
  const BuiltAdjustment built =
      BuildAdjustment(windows_, h, PresetChange(preset), program_.workArea);
  const Adjustment& a = built.adjustment;
  if (built.sizeUnreadable)
    return {false, title, "幅と高さが数値ではないため、適用しませんでした。"};
  // The execute button asks about a size larger than the screen; a hotkey refuses it.
  if (built.LargerThanScreen())
    return {false, title,
            "サイズ " + Times(*a.width, *a.height) + " が画面 " +
                Times(built.screen.Width(), built.screen.Height()) +
                " より大きいため、適用しませんでした。"};
  return Change(title, h, a);
}

std::optional<int> HotkeyRunner::SteppedLevel(std::optional<int> level, bool moreTranslucent) {
  if (!level) {
    if (!moreTranslucent) return std::nullopt;
    return 255 - kTranslucencyStep;
  }
  int next = moreTranslucent ? *level - kTranslucencyStep : *level + kTranslucencyStep;
  next = next < 10 ? 10 : next > 255 ? 255 : next;
  if (next == *level) return std::nullopt;
  return next;
}

HotkeyResult HotkeyRunner::Run(HotkeyAction action, WindowHandle h) {
  const std::string title = HotkeyActionName(action);
  if (action == HotkeyAction::Undo) {
    if (undo) undo();
    return {true, "", ""};
  }
  if (action == HotkeyAction::ResetAll) {
    if (resetAll) resetAll();
    return {true, "", ""};
  }
  if (auto refused = Refused(title, h, false)) return *refused;
  AskedChange asked;
  const auto exStyle = static_cast<std::uint32_t>(windows_.GetWindowLongValue(h, win::kGwlExStyle));
  if (action == HotkeyAction::ToggleTopmost) {
    asked.zOrder = exStyle & win::kWsExTopmost ? ZOrderChange::NoTopmost : ZOrderChange::Topmost;
  } else {
    std::optional<int> level;
    if (exStyle & win::kWsExLayered) {
      auto attributes = windows_.GetLayeredWindowAttributes(h);
      // A layered window whose level cannot be read counts as opaque.
      level = attributes && (attributes->flags & win::kLwaAlpha) ? attributes->alpha : 255;
    }
    auto next = SteppedLevel(level, action == HotkeyAction::MoreTranslucent);
    if (!next) return {false, "", ""};
    asked.alpha = static_cast<std::uint8_t>(*next);
  }
  return Change(title, h, BuildAdjustment(windows_, h, asked, program_.workArea).adjustment);
}

}  // namespace pemka
