/*
 * Handles the clicks of the style and move boxes and of the translucency level pair. Always on
 * top, translucency and forced resize ask through Confirm, which skips the question when the
 * options turned that warning off; click-through always asks. The boxes that stand in for the size
 * decide through SizeControlsWanted whether the size controls are on. They bring those controls
 * back through the size group's routines, which are reached by sizeModeClick and sizeModeControls,
 * and CompulsionClick raises compulsionChanged when it ends.
 */
#include "adjustment/style_switches.h"

#include "adjustment/size_settings.h"
#include "formhelpers/input_helpers.h"
#include "foundation/win_constants.h"

namespace pemka {

const char* const kCompulsionWarning =
    "この機能を使うと、ターゲットとなるウィンドウ/コントロールを、強引にサイズ変更します。\r\n"
    "そのため、ターゲットアプリケーションの動作に悪影響を及ぼす可能性があります。\r\n\r\n"
    "それでもこの機能を有効にしますか？";
const char* const kTransparentWarning =
    "この機能を使うと、Windows自体が非常に重くなることがあります。\r\n\r\n"
    "それでもこの機能を有効にしますか？";

std::string ClickThroughWarning(const ResetReach& reach) {
  std::string text =
      "この機能を使うと、ターゲットウィンドウはマウスのクリックを受け付けなくなり、"
      "クリックはその下にあるウィンドウに届きます。\r\n\r\n"
      "元に戻すには、「元に戻す」ボタン(Ctrl+Z)か、システムメニュー";
  // With no notification menu and an empty hotkey, the text names only the undo button and the
  // system menu.
  if (reach.notificationMenu) text += "または通知領域のメニュー";
  text += "の「変更したウィンドウをすべて元に戻す」";
  if (!reach.hotkey.empty()) text += "、またはそのホットキー(" + reach.hotkey + ")";
  return text + "を使ってください。\r\n\r\nそれでもこの機能を有効にしますか？";
}

std::string AlwaysTopWarning(const std::string& productName) {
  return "この機能を使うと、ターゲットウィンドウは、閉じられるまで常に前面に表示された状態になりま"
         "す。\r\nまた、" +
         productName +
         "からこの設定を元に戻すことは出来ません。\r\n\r\nそれでもこの機能を有効にしますか？";
}

StyleSwitches::StyleSwitches(const SettingsControls& controls, formkit::FormServices& ui,
                             MainState& state, const ProgramState& program, OptionFile& options)
    : c_(controls), ui_(ui), state_(state), program_(program), options_(options) {}

void StyleSwitches::Wire() {
  c_.chkAlwaysTop.onClick = [this] { AlwaysTopClick(); };
  c_.chkTransparent.onClick = [this] { TransparentClick(); };
  c_.chkClickThrough.onClick = [this] { ClickThroughClick(); };
  c_.chkCompulsion.onClick = [this] { CompulsionClick(); };
  c_.chkNoChangeWindowSize.onClick = [this] { NoChangeWindowSizeClick(); };
  // The dummy box mirrors the size-stays box: its click copies its value across, and
  // NoChangeWindowSizeClick copies the value back.
  c_.chkNoChangeWindowSize_Dummy.onClick = [this] {
    c_.chkNoChangeWindowSize.SetValue(c_.chkNoChangeWindowSize_Dummy.value());
  };
  c_.chkMaxMin[0].onClick = [this] { MaxMinClick(0); };
  c_.chkMaxMin[1].onClick = [this] { MaxMinClick(1); };
  // The three moves exclude each other.
  c_.chkMove0.onClick = [this] {
    if (!c_.chkMove0.checked()) return;
    c_.chkCentering.SetValue(0);
    c_.chkNextMonitor.SetValue(0);
  };
  c_.chkCentering.onClick = [this] {
    if (!c_.chkCentering.checked()) return;
    c_.chkMove0.SetValue(0);
    c_.chkNextMonitor.SetValue(0);
  };
  c_.chkNextMonitor.onClick = [this] { NextMonitorClick(); };
  WireLevelPair(c_.hscLevel, c_.txtLevel, 1);
  // The bar's value is written into the text; on lost focus, LevelValidate holds typed numbers
  // within the bar's range.
  c_.hscLevel.onChange = [this] { LevelScrollChange(); };
  c_.txtLevel.onLostFocus = [this] { LevelValidate(); };
}

// True at once, with no message box, when WarningShown reports the warning off; otherwise only a
// Yes answer lets the function go on.
bool StyleSwitches::Confirm(Warning warning, const std::string& text) {
  return !WarningShown(options_, warning) ||
         ui_.MsgBox(text, win::kMbYesNo | win::kMbIconWarning, program_.appTitle) == win::kIdYes;
}

void StyleSwitches::AlwaysTopClick() {
  auto& box = c_.chkAlwaysTop;
  if (box.checked()) {
    if (!Confirm(Warning::AlwaysTop, AlwaysTopWarning(program_.productName))) {
      box.SetValue(0);
      return;
    }
    // The size-stays box can be used only after always on top is confirmed, and it is disabled
    // again when always on top is unchecked.
    c_.chkNoChangeWindowSize.SetEnabled(true);
  } else {
    c_.chkNoChangeWindowSize.SetEnabled(false);
  }
}

void StyleSwitches::TransparentClick() {
  auto& box = c_.chkTransparent;
  if (box.checked() && !Confirm(Warning::Transparent, kTransparentWarning)) {
    box.SetValue(0);
    return;
  }
  bool on = box.checked();
  c_.hscLevel.SetEnabled(on);
  SetControlEnabled(c_.txtLevel, on);
  c_.chkNoChangeWindowSize_Dummy.SetEnabled(on);
  // An opaque window that let clicks through could not be reached: only with translucency.
  if (!on) c_.chkClickThrough.SetValue(0);
  c_.chkClickThrough.SetEnabled(on);
}

void StyleSwitches::ClickThroughClick() {
  auto& box = c_.chkClickThrough;
  // Always asked: the warning says how to reach the window again.
  if (!box.checked()) return;
  // Without a resetReach handler, the warning names the system menu alone.
  const std::string warning = ClickThroughWarning(resetReach ? resetReach() : ResetReach{});
  if (ui_.MsgBox(warning, win::kMbYesNo | win::kMbIconWarning, program_.appTitle) != win::kIdYes)
    box.SetValue(0);
}

void StyleSwitches::CompulsionClick() {
  auto& box = c_.chkCompulsion;
  auto& maximize = c_.chkMaxMin[0];
  auto& minimize = c_.chkMaxMin[1];
  // Unchecked: maximise and minimise are cleared and disabled, and the three move boxes come back.
  // Checked: the reverse, so no move box can be changed while forced resize is on.
  if (!box.checked()) {
    maximize.SetEnabled(false);
    minimize.SetEnabled(false);
    maximize.SetValue(0);
    minimize.SetValue(0);
    c_.chkMove0.SetEnabled(true);
    c_.chkCentering.SetEnabled(true);
    c_.chkNextMonitor.SetEnabled(true);
    state_.flgCompulsion = false;
  } else {
    if (!Confirm(Warning::Compulsion, kCompulsionWarning)) {
      box.SetValue(0);  // runs the unchecked case
      return;
    }
    maximize.SetEnabled(true);
    minimize.SetEnabled(true);
    c_.chkMove0.SetEnabled(false);
    c_.chkCentering.SetEnabled(false);
    c_.chkNextMonitor.SetEnabled(false);
    state_.flgCompulsion = true;
  }
  // The next-monitor box has just changed its enabled state, and that state counts in
  // SizeControlsWanted, so the size controls are brought in line.
  if (c_.chkNextMonitor.checked()) FollowNextMonitor();
  if (compulsionChanged) compulsionChanged();
}

void StyleSwitches::NoChangeWindowSizeClick() {
  auto& stays = c_.chkNoChangeWindowSize;
  c_.chkNoChangeWindowSize_Dummy.SetValue(stays.value());
  EnableSizeControls(SizeControlsWanted());
  auto& compulsion = c_.chkCompulsion;
  // A checked forced-resize box is cleared when the size now stays. CompulsionClick runs either
  // way, so a box that stays checked runs its checked branch, including Confirm, again.
  if (compulsion.checked()) compulsion.SetValue(stays.checked() ? 0 : 1);
  CompulsionClick();
  compulsion.SetEnabled(!stays.checked());
}

void StyleSwitches::MaxMinClick(int index) {
  auto& self = c_.chkMaxMin[index];
  auto& other = c_.chkMaxMin[1 - index];
  // Maximise and minimise exclude each other.
  if (self.checked()) other.SetValue(0);
  EnableSizeControls(SizeControlsWanted());
}

// The next monitor keeps the window's own size (in proportion to the work area), so the size
// controls are off while it is in force, as they are for maximise and minimise.
void StyleSwitches::NextMonitorClick() {
  if (c_.chkNextMonitor.checked()) {
    c_.chkMove0.SetValue(0);
    c_.chkCentering.SetValue(0);
  }
  EnableSizeControls(SizeControlsWanted());
}

bool StyleSwitches::SizeControlsWanted() const {
  const formkit::CheckBox& next = c_.chkNextMonitor;
  // Example: with the size-stays box clear and maximise checked, the result is false. A checked
  // next-monitor box counts only while it is enabled, which CompulsionClick allows only while
  // forced resize is off.
  return !c_.chkNoChangeWindowSize.checked() && !c_.chkMaxMin[0].checked() &&
         !c_.chkMaxMin[1].checked() && !(next.checked() && next.enabled());
}

// Forced resizing takes the next-monitor box out of force (and gives it back): the size controls
// follow. Only their enabled states change, because the size mode's click would run the
// forced-resize routine that called this once more.
void StyleSwitches::FollowNextMonitor() {
  if (!SizeControlsWanted()) return EnableSizeControls(false);
  for (int i = 0; i < 3; ++i) c_.optSelect[i].SetEnabled(true);
  // SizeMode gives -1 when no option is selected, and the mode controls are then all disabled.
  if (sizeModeControls) sizeModeControls(c_.SizeMode());
}

void StyleSwitches::EnableSizeControls(bool enabled) {
  if (enabled) {
    for (int i = 0; i < 3; ++i) {
      auto& option = c_.optSelect[i];
      // The selected mode's routine runs before its option is enabled. It refills the fields from
      // the resolution row or pattern and, outside pattern mode, calls the forced-resize routine
      // again through compulsionClick.
      if (option.value() && sizeModeClick) sizeModeClick(i);
      option.SetEnabled(true);
    }
    return;
  }
  for (int i = 0; i < 3; ++i) c_.optSelect[i].SetEnabled(false);
  SetControlEnabled(c_.txtWidth, false);
  SetControlEnabled(c_.txtHeight, false);
  SetControlEnabled(c_.lstResolution, false);
  SetControlEnabled(c_.lstPattern, false);
}

void StyleSwitches::LevelScrollChange() {
  c_.txtLevel.SetText(std::to_string(c_.hscLevel.value()));
}

void StyleSwitches::LevelValidate() {
  auto& text = c_.txtLevel;
  auto& level = c_.hscLevel;
  auto value = WholeValue(text.text());
  // Empty or non-numeric text is left for the user to correct.
  if (!value) return;
  // The rounded value is compared, so with a maximum of 100 the text "100.4" counts as 100 and
  // stays as typed, while "150" becomes "100".
  if (*value > level.max()) text.SetText(std::to_string(level.max()));
  if (*value < level.min()) text.SetText(std::to_string(level.min()));
}

}  // namespace pemka
