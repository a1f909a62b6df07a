/*
 * Shared input rules for numeric text boxes: parsing a window size, filtering typed keys, and
 * binding a level text box to its scroll bar through handlers that hold both by reference.
 */
#include "formhelpers/input_helpers.h"

#include "foundation/option_value.h"

namespace pemka {

const char* const kWidthNotNumber = "ウィンドウの幅が数値ではありません";
const char* const kHeightNotNumber = "ウィンドウの高さが数値ではありません";

std::optional<std::int32_t> WindowSizeValue(std::string_view text) {
  auto n = ParseNumber(text);
  if (!n) return std::nullopt;
  double value = RoundHalfEven(*n);
  // The bounds are checked on the rounded double before the cast, since converting a double
  // outside the int32 range is undefined.
  if (value < -2147483648.0 || value > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::int16_t NumericKeyFilter(std::int16_t key, bool allowClipboardKeys) {
  if ((key >= '0' && key <= '9') || key == 8 || key == 13 || key == 27) return key;
  if (allowClipboardKeys && (key == 1 || key == 3 || key == 22 || key == 24 || key == 26))
    return key;
  return 0;
}

void SelectAllText(formkit::TextBox& box) { box.SetSelection(0, box.TextLength()); }

void WireLevelPair(formkit::ScrollBar& bar, formkit::TextBox& box, int smallStep) {
  // SetRange clamps the old value first, so SetValue(255) fires the bar's onChange only when the
  // value was not already 255.
  bar.SetRange(10, 255, smallStep, 10);
  bar.SetValue(255);
  box.onKeyPress = [](int& key) { key = NumericKeyFilter(static_cast<std::int16_t>(key), false); };
  box.onGotFocus = [&box] { SelectAllText(box); };
  // These lambdas keep references, so bar and box must outlive the handlers; text that is not a
  // number, or whose whole value is outside the bar's range, leaves the bar as it is.
  box.onChange = [&bar, &box] {
    auto value = ParseNumber(box.text());
    if (!value) return;
    const double whole = RoundHalfEven(*value);
    if (whole >= bar.min() && whole <= bar.max()) bar.SetValue(static_cast<int>(whole));
  };
}

void SetControlEnabled(formkit::Control& control, bool enabled) {
  control.SetBackColor(enabled ? formkit::Color::Window() : formkit::Color::ButtonFace());
  control.SetEnabled(enabled);
}

void LimitTextLength(formkit::TextBox& box, std::int32_t maxChars) { box.SetMaxLength(maxChars); }

void AddTextBoxStyle(formkit::TextBox& box, std::uint32_t bits) { box.AddStyle(bits); }

}  // namespace pemka
