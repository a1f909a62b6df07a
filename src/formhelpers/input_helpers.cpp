#include "formhelpers/input_helpers.h"

namespace pemka {

std::int16_t NumericKeyFilter(std::int16_t key, bool allowClipboardKeys) {
  if ((key >= '0' && key <= '9') || key == 8 || key == 13 || key == 27) return key;
  if (allowClipboardKeys && (key == 1 || key == 3 || key == 22 || key == 24 || key == 26))
    return key;
  return 0;
}

void SelectAllText(formkit::TextBox& box) { box.SetSelection(0, box.TextLength()); }

void SetControlEnabled(formkit::Control& control, bool enabled) {
  control.SetBackColor(enabled ? formkit::Color::Window() : formkit::Color::ButtonFace());
  control.SetEnabled(enabled);
}

void LimitTextLength(formkit::TextBox& box, std::int32_t maxChars) { box.SetMaxLength(maxChars); }

void AddTextBoxStyle(formkit::TextBox& box, std::uint32_t bits) { box.AddStyle(bits); }

}  // namespace pemka
