// Helpers that make every numeric text box behave alike: typed keys filtered, the whole text
// selected on focus, the length limited, edit styles added, and enabling with a matching
// background colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "formkit/controls.h"

namespace pemka {

// The messages of the size checks (the drag picker's and the execute button's).
extern const char* const kWidthNotNumber;
extern const char* const kHeightNotNumber;

// A size field's value as a window size: the number rounded to a whole number, a half to the
// even neighbour, when it fits 32 bits; nullopt for text that is not a number or a size no
// window can have.
std::optional<std::int32_t> WindowSizeValue(std::string_view text);

// The key itself when it may pass (digits, Backspace, Enter, Esc; with allowClipboardKeys also
// Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z), else 0, which cancels the key.
std::int16_t NumericKeyFilter(std::int16_t key, bool allowClipboardKeys);

// Selection start 0, length the number of characters of the current text.
void SelectAllText(formkit::TextBox& box);

// Enabled boxes show the window background, disabled ones the button face; the colour is set
// before the enabled state.
void SetControlEnabled(formkit::Control& control, bool enabled);

// EM_LIMITTEXT on the edit control.
void LimitTextLength(formkit::TextBox& box, std::int32_t maxChars);

// ORs bits into the edit control's window style; nothing is repainted.
void AddTextBoxStyle(formkit::TextBox& box, std::uint32_t bits);

}  // namespace pemka
