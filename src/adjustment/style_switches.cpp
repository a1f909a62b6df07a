#include "adjustment/style_switches.h"

#include "adjustment/size_settings.h"
#include "formhelpers/input_helpers.h"
#include "foundation/option_value.h"
#include "foundation/win_constants.h"

namespace pemka {

const char* const kCompulsionWarning =
    "この機能を使うと、ターゲットとなるウィンドウ/コントロールを、強引にサイズ変更します。\r\n"
    "そのため、ターゲットアプリケーションの動作に悪影響を及ぼす可能性があります。\r\n\r\n"
    "それでもこの機能を有効にしますか？";
const char* const kTransparentWarning =
    "この機能を使うと、Windows自体が非常に重くなることがあります。\r\n\r\n"
    "それでもこの機能を有効にしますか？";

std::string AlwaysTopWarning(const std::string& productName) {
  return "この機能を使うと、ターゲットウィンドウは、閉じられるまで常に前面に表示された状態になりま"
         "す。\r\nまた、" +
         productName +
         "からこの設定を元に戻すことは出来ません。\r\n\r\nそれでもこの機能を有効にしますか？";
}

StyleSwitches::StyleSwitches(formkit::Form& form, MainState& state, const ProgramState& program,
                             OptionFile& options)
    : form_(form), state_(state), program_(program), options_(options) {}

void StyleSwitches::Wire() {
  form_.check("chkAlwaysTop").onClick = [this] { AlwaysTopClick(); };
  form_.check("chkTransparent").onClick = [this] { TransparentClick(); };
  form_.check("chkCompulsion").onClick = [this] { CompulsionClick(); };
  form_.check("chkNoChangeWindowSize").onClick = [this] { NoChangeWindowSizeClick(); };
  form_.check("chkNoChangeWindowSize_Dummy").onClick = [this] {
    form_.check("chkNoChangeWindowSize")
        .SetValue(form_.check("chkNoChangeWindowSize_Dummy").value());
  };
  form_.check("chkMaxMin(0)").onClick = [this] { MaxMinClick(0); };
  form_.check("chkMaxMin(1)").onClick = [this] { MaxMinClick(1); };
  form_.check("chkMove0").onClick = [this] {
    if (form_.check("chkMove0").checked()) form_.check("chkCentering").SetValue(0);
  };
  form_.check("chkCentering").onClick = [this] {
    if (form_.check("chkCentering").checked()) form_.check("chkMove0").SetValue(0);
  };
  auto& level = form_.scroll("hscLevel");
  level.SetRange(10, 255, 1, 10);
  level.SetValue(255);
  level.onChange = [this] { LevelScrollChange(); };
  auto& text = form_.textBox("txtLevel");
  text.onKeyPress = [](int& key) { key = NumericKeyFilter(static_cast<std::int16_t>(key), false); };
  text.onGotFocus = [&text] { SelectAllText(text); };
  text.onChange = [this] { LevelTextChange(); };
  text.onLostFocus = [this] { LevelValidate(); };
}

bool StyleSwitches::WarningWanted(const char* key) {
  auto value = ToReal(options_.ReadOptionValue("EXCLAMATIONDIALOG", key));
  return !value || *value == 0;
}

int StyleSwitches::Ask(const std::string& text) {
  return form_.MsgBox(text, win::kMbYesNo | win::kMbIconWarning, program_.appTitle);
}

void StyleSwitches::AlwaysTopClick() {
  auto& box = form_.check("chkAlwaysTop");
  if (box.checked()) {
    if (WarningWanted("ALWAYSTOP") && Ask(AlwaysTopWarning(program_.productName)) != win::kIdYes) {
      box.SetValue(0);
      return;
    }
    form_.check("chkNoChangeWindowSize").SetEnabled(true);
  } else {
    form_.check("chkNoChangeWindowSize").SetEnabled(false);
  }
}

void StyleSwitches::TransparentClick() {
  auto& box = form_.check("chkTransparent");
  if (box.checked() && WarningWanted("TRANCEPARENT") && Ask(kTransparentWarning) != win::kIdYes) {
    box.SetValue(0);
    return;
  }
  bool on = box.checked();
  form_.scroll("hscLevel").SetEnabled(on);
  SetControlEnabled(form_.textBox("txtLevel"), on);
  form_.check("chkNoChangeWindowSize_Dummy").SetEnabled(on);
}

void StyleSwitches::CompulsionClick() {
  auto& box = form_.check("chkCompulsion");
  auto& maximize = form_.check("chkMaxMin(0)");
  auto& minimize = form_.check("chkMaxMin(1)");
  if (!box.checked()) {
    maximize.SetEnabled(false);
    minimize.SetEnabled(false);
    maximize.SetValue(0);
    minimize.SetValue(0);
    form_.check("chkMove0").SetEnabled(true);
    form_.check("chkCentering").SetEnabled(true);
    state_.flgCompulsion = false;
  } else {
    if (WarningWanted("COMPULSION") && Ask(kCompulsionWarning) != win::kIdYes) {
      box.SetValue(0);  // runs the unchecked case
      return;
    }
    maximize.SetEnabled(true);
    minimize.SetEnabled(true);
    form_.check("chkMove0").SetEnabled(false);
    form_.check("chkCentering").SetEnabled(false);
    state_.flgCompulsion = true;
  }
  if (compulsionChanged) compulsionChanged();
}

void StyleSwitches::NoChangeWindowSizeClick() {
  auto& stays = form_.check("chkNoChangeWindowSize");
  form_.check("chkNoChangeWindowSize_Dummy").SetValue(stays.value());
  EnableSizeControls(!stays.checked() && !form_.check("chkMaxMin(0)").checked() &&
                     !form_.check("chkMaxMin(1)").checked());
  auto& compulsion = form_.check("chkCompulsion");
  if (compulsion.checked()) compulsion.SetValue(stays.checked() ? 0 : 1);
  CompulsionClick();
  compulsion.SetEnabled(!stays.checked());
}

void StyleSwitches::MaxMinClick(int index) {
  auto& self = form_.check(index == 0 ? "chkMaxMin(0)" : "chkMaxMin(1)");
  auto& other = form_.check(index == 0 ? "chkMaxMin(1)" : "chkMaxMin(0)");
  if (self.checked()) other.SetValue(0);
  EnableSizeControls(!form_.check("chkMaxMin(0)").checked() &&
                     !form_.check("chkMaxMin(1)").checked() &&
                     !form_.check("chkNoChangeWindowSize").checked());
}

void StyleSwitches::EnableSizeControls(bool enabled) {
  if (enabled) {
    for (int i = 0; i < 3; ++i) {
      auto& option = form_.option("optSelect(" + std::to_string(i) + ")");
      if (option.value() && sizeModeClick) sizeModeClick(i);
      option.SetEnabled(true);
    }
    return;
  }
  for (int i = 0; i < 3; ++i)
    form_.option("optSelect(" + std::to_string(i) + ")").SetEnabled(false);
  SetControlEnabled(form_.textBox("txtWidth"), false);
  SetControlEnabled(form_.textBox("txtHeight"), false);
  SetControlEnabled(form_.list("lstResolution"), false);
  SetControlEnabled(form_.list("lstPattern"), false);
}

void StyleSwitches::LevelScrollChange() {
  form_.textBox("txtLevel").SetText(std::to_string(form_.scroll("hscLevel").value()));
}

void StyleSwitches::LevelTextChange() {
  auto value = WholeValue(form_.textBox("txtLevel").text());
  if (value && *value >= 10 && *value <= 255)
    form_.scroll("hscLevel").SetValue(static_cast<int>(*value));
}

void StyleSwitches::LevelValidate() {
  auto& text = form_.textBox("txtLevel");
  auto& level = form_.scroll("hscLevel");
  auto value = WholeValue(text.text());
  // Empty or non-numeric text is left for the user to correct.
  if (!value) return;
  if (*value > level.max()) text.SetText(std::to_string(level.max()));
  if (*value < level.min()) text.SetText(std::to_string(level.min()));
}

}  // namespace pemka
