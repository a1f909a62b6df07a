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

// A translucency level: the scroll bar over 10..255 (large step 10, the form's small step) and
// the text box beside it, which takes digits only, selects its text on focus, and moves the bar
// to a typed number once its whole value is one the bar takes.
//
// What the bar writes back and what leaving the box corrects are each form's own. The main
// window's text feeds nothing but the bar, so the bar always writes its value, and leaving the
// box corrects a whole value beyond the range. The options dialog checks the text itself when it
// is confirmed, so the bar leaves a text that already says its number (the caret stays where the
// user types) and leaving the box corrects any number beyond the range, a fraction too, lest the
// confirmation refuse it.
void WireLevelPair(formkit::ScrollBar& bar, formkit::TextBox& box, int smallStep);

}  // namespace pemka
