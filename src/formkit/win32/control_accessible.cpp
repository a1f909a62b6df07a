// What a screen reader hears of each control: the name and role that the form gives it
// (formkit/accessibility.h), with the state and value read from the control's window and model.
#include "formkit/win32/form_state.h"

#include <oleacc.h>

#include "formkit/accessibility.h"
#include "foundation/win32/accessible_win32.h"

namespace pemka::formkit::win32_detail {

namespace {

long SystemRole(AccessibleRole role) {
  switch (role) {
    case AccessibleRole::PushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::CheckButton:
      return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::RadioButton:
      return ROLE_SYSTEM_RADIOBUTTON;
    case AccessibleRole::Text:
      return ROLE_SYSTEM_TEXT;
    case AccessibleRole::StaticText:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::List:
      return ROLE_SYSTEM_LIST;
    case AccessibleRole::ComboBox:
      return ROLE_SYSTEM_COMBOBOX;
    case AccessibleRole::ScrollBar:
      return ROLE_SYSTEM_SCROLLBAR;
    case AccessibleRole::Grouping:
      return ROLE_SYSTEM_GROUPING;
    case AccessibleRole::Pane:
      return ROLE_SYSTEM_PANE;
    case AccessibleRole::Graphic:
      return ROLE_SYSTEM_GRAPHIC;
    case AccessibleRole::Link:
      return ROLE_SYSTEM_LINK;
    case AccessibleRole::HotkeyField:
      return ROLE_SYSTEM_HOTKEYFIELD;
  }
  return ROLE_SYSTEM_CLIENT;
}

std::wstring Digits(int value) {
  std::string text = std::to_string(value);
  return std::wstring(text.begin(), text.end());
}

void Describe(const FormState& s, const ControlState& cs, win32::AccessibleFacts& f) {
  const Control& c = *cs.model;
  const AccessibleDescription d = DescribeForScreenReader(*s.form, c);
  f.name = Wide(d.name);
  f.role = SystemRole(d.role);
  f.description = Wide(c.tooltip());
  // Mnemonics are characters of the basic plane: one UTF-16 unit.
  if (d.accessKey && d.accessKey < 0x10000)
    f.keyboardShortcut = L"Alt+" + std::wstring(1, static_cast<wchar_t>(d.accessKey));
  if (d.readOnly) f.state |= STATE_SYSTEM_READONLY;
  if (d.role == AccessibleRole::Link) {
    f.state |= STATE_SYSTEM_LINKED;
    f.defaultAction = L"クリック";
  }
  switch (c.kind()) {
    case Kind::CheckBox:
    case Kind::OptionButton: {
      const LRESULT check = SendMessageW(cs.hwnd, BM_GETCHECK, 0, 0);
      if (check == BST_CHECKED) f.state |= STATE_SYSTEM_CHECKED;
      if (check == BST_INDETERMINATE) f.state |= STATE_SYSTEM_MIXED;
      break;
    }
    case Kind::TextBox:
      f.hasValue = true;
      f.value = Wide(c.text());
      break;
    case Kind::Label:
      if (d.readOnly) {
        f.hasValue = true;
        f.value = Wide(c.text());
      }
      break;
    case Kind::DropDownList: {
      const auto& list = static_cast<const ListControl&>(c);
      f.hasValue = true;
      if (list.listIndex() >= 0) f.value = Wide(list.List(list.listIndex()));
      break;
    }
    case Kind::ListBox:
    case Kind::ColumnList:
      f.items = win32::AccessibleItems::ListBoxRows;
      break;
    case Kind::HScrollBar:
      f.hasValue = true;
      f.value = Digits(static_cast<const ScrollBar&>(c).value());
      break;
    default:
      break;
  }
}

}  // namespace

bool HandleAccessibilityMessage(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp,
                                LPARAM lp, LRESULT& result) {
  if (msg == WM_GETOBJECT) {
    result = win32::AnswerAccessibleObject(cs.hwnd, wp, lp);
    return result != 0;
  }
  // The other two are registered messages: nothing below that range is asked for them (nor are
  // they registered before one comes).
  if (msg < 0xC000) return false;
  if (msg == win32::AccessibleFactsMessage()) {
    // Only for the object that waits for them: lParam from anyone else is not written to.
    win32::AccessibleFacts* facts = win32::AskedFacts(lp);
    if (!facts) return false;
    Describe(*form, cs, *facts);
    result = 1;
    return true;
  }
  if (msg == win32::AccessibleClickMessage()) {
    // A screen reader's default action: the click a link answers.
    if (cs.model->onClick) cs.model->UserClick();
    result = 0;
    return true;
  }
  return false;
}

}  // namespace pemka::formkit::win32_detail
