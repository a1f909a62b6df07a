// What a screen reader says of each control of a form: its name and its role, worked out from
// the form itself as a sighted user reads it. The Win32 backend hands this to the system's
// accessibility interface; here it is portable and tested against the real layout tables.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "formkit/form.h"

namespace pemka::formkit {

// The kinds of thing a screen reader announces (the system's accessibility roles).
enum class AccessibleRole {
  PushButton,
  CheckButton,
  RadioButton,
  Text,        // a text field; read-only when the control shows a value the user cannot edit
  StaticText,  // a caption
  List,
  ComboBox,
  ScrollBar,
  Grouping,  // a frame around controls that belong together
  Pane,      // a container without a look of its own
  Graphic,
  Link,         // a caption or picture that does something when clicked
  HotkeyField,  // the system's hotkey field
};

struct AccessibleDescription {
  std::string name;
  AccessibleRole role = AccessibleRole::Pane;
  // The control shows a value (its text) that the user reads but cannot change.
  bool readOnly = false;
  // The key that, with Alt, reaches the control (its caption's mnemonic); 0 when none.
  char32_t accessKey = 0;
};

// The name, in this order:
//   1. the name the form gives it (Form::SetAccessibleNames);
//   2. its caption (buttons, check boxes, option buttons, frames, labels), without mnemonic
//      marks, line breaks or a closing colon;
//   3. a frame without a caption: the caption of the control that stands on its top edge as its
//      title (an option button or check box heading the frame, a label drawn over the edge);
//   4. a field (text box, list, drop-down list, scroll bar, a label with a border that shows a
//      value): the caption of the label right before it in its container, as the system does;
//      else the name of the frame it is in.
// Empty when none of these gives one.
AccessibleDescription DescribeForScreenReader(const Form& form, const Control& control);

// A caption as a screen reader reads it: without mnemonic marks ("&&" is one "&"), with line
// breaks and tabs as blanks, without blanks at either end or a closing colon.
std::string PlainCaption(std::string_view caption);
// The character after the caption's mnemonic mark, upper-cased when it is a Latin letter; 0 for
// none.
char32_t MnemonicOf(std::string_view caption);

}  // namespace pemka::formkit
