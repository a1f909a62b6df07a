/*
 * Holds each control's state and tells the backend about changes. Set* methods store a value, call
 * Notify with the changed property, and then fire the control's handler. User* methods store the
 * value and fire the handler without Notify. Many setters return early on an unchanged value, so
 * their handlers run once per real change. Lists defer their notices while updating_ is nonzero.
 */
#include "formkit/controls.h"

#include "foundation/utf16_text.h"

namespace pemka::formkit {

namespace {

// x to the power 2.4 for x in (0, 1]: the fifth root of x to the 12th, by Newton's method from
// x squared (above the root, so it comes down to it). The C library's pow would bring its whole
// implementation into the program for this one use.
double Power24(double x) {
  double x12 = x * x * x;
  x12 *= x12;
  x12 *= x12;
  // On (0, 1], x² is at least x^2.4, so Newton's steps only fall; the loop stops at the first step
  // that would not. For x = 1 it stops at once with 1, and for x = 0.5 it falls from 0.25 to about
  // 0.1895.
  double y = x * x;
  for (int i = 0; i < 64; ++i) {
    const double y4 = (y * y) * (y * y);
    // Newton's step for y⁵ = x12, which is y − (y⁵ − x12) / (5y⁴) rearranged.
    const double next = (4 * y + x12 / y4) / 5;
    if (next >= y) break;
    y = next;
  }
  return y;
}

// The relative luminance of a colour of the sRGB space, 0 (black) to 1 (white).
double Luminance(std::uint32_t rgb) {
  auto linear = [](std::uint32_t channel) {
    // By the weights below, the low byte is red, the next green and the third blue; channel values
    // up to 0.04045 lie on the linear part of the sRGB curve.
    const double c = static_cast<double>(channel & 0xFF) / 255.0;
    return c <= 0.04045 ? c / 12.92 : Power24((c + 0.055) / 1.055);
  };
  return 0.2126 * linear(rgb) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb >> 16);
}

}  // namespace

double ContrastRatio(std::uint32_t a, std::uint32_t b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The lighter luminance over the darker, each plus 0.05: white against black gives 1.05 / 0.05 =
  // 21, and any colour against itself gives 1.
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

void Control::SetBounds(Rect96 r) {
  if (r == bounds_) return;
  bounds_ = r;
  Notify(Property::Bounds);
}

void Control::SetBorder(bool b) {
  if (b == border_) return;
  border_ = b;
  Notify(Property::Border);
}

// Colours, the mouse icon and the picture notify even when the value is unchanged.
void Control::SetBackColor(Color c) {
  backColor_ = c;
  Notify(Property::BackColor);
}

void Control::SetForeColor(Color c) {
  foreColor_ = c;
  Notify(Property::ForeColor);
}

void Control::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  Notify(Property::Enabled);
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Notify(Property::Visible);
}

void Control::SetMouseIcon(int resourceId) {
  mouseIcon_ = resourceId;
  mousePointer_ = resourceId ? Pointer::Custom : Pointer::Default;
  Notify(Property::MousePointer);
}

// This only asks the backend for focus; focused_ changes when UserFocusChanged reports it.
void Control::SetFocus() { Notify(Property::Focus); }

void Control::UserFocusChanged(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  Fire(focused ? onGotFocus : onLostFocus);
}

void Control::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Notify(Property::Text);
}

bool CheckBox::SetValue(int v) {
  // Only 0 to 2 are accepted; other values return false and change nothing, and an equal value
  // returns true without firing onClick.
  if (v < 0 || v > 2) return false;
  if (v == value_) return true;
  value_ = v;
  Notify(Property::Value);
  Fire(onClick);
  return true;
}

void CheckBox::UserSetValue(int v) {
  if (v == value_) return;
  value_ = v;
  Fire(onClick);
}

int OptionGroup::SelectedIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->value()) return static_cast<int>(i);
  return -1;
}

void OptionButton::Select(bool fromUser) {
  // Every other selected button in the group is cleared and notified, but only this one fires
  // onClick, and it is notified only when the change did not come from the user.
  if (group_) {
    for (OptionButton* other : group_->buttons()) {
      if (other != this && other->value_) {
        other->value_ = false;
        other->Notify(Property::Value);
      }
    }
  }
  value_ = true;
  if (!fromUser) Notify(Property::Value);
  Fire(onClick);
}

void OptionButton::SetValue(bool v) {
  if (v == value_) return;
  if (v) {
    Select(false);
  } else {
    value_ = false;
    Notify(Property::Value);
  }
}

void OptionButton::UserSelect() {
  if (!value_) Select(true);
}

void TextBox::SetText(std::string text) {
  // A changed text puts the caret at the end with nothing selected.
  if (text != text_) {
    text_ = std::move(text);
    selStart_ = TextLength();
    selLength_ = 0;
    Notify(Property::Text);
  }
  // onChange fires even when the text is unchanged, unlike UserSetText.
  Fire(onChange);
}

void TextBox::UserSetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Fire(onChange);
}

int TextBox::UserKeyPress(int key) {
  // The handler may rewrite key through its reference, and the caller gets the rewritten key back.
  if (onKeyPress) onKeyPress(key);
  return key;
}

int TextBox::TextLength() const { return static_cast<int>(Utf16Length(text_)); }

void TextBox::SetSelection(int start, int length) {
  // The selection is clamped into the text: with 5 characters, (3, 10) becomes start 3, length 2,
  // and (−1, 2) becomes start 0, length 2.
  int total = TextLength();
  if (start < 0) start = 0;
  if (start > total) start = total;
  if (length < 0) length = 0;
  if (start + length > total) length = total - start;
  selStart_ = start;
  selLength_ = length;
  Notify(Property::Selection);
}

void TextBox::SetMaxLength(int chars) {
  maxLength_ = chars;
  Notify(Property::MaxLength);
}

void TextBox::AddStyle(std::uint32_t bits) {
  extraStyle_ |= bits;
  Notify(Property::Style);
}

void ListControl::AddItem(std::string item) {
  items_.push_back(std::move(item));
  // While updating_ is nonzero the change is only marked, and EndUpdate sends a single Items
  // notice.
  if (updating_)
    itemsDirty_ = true;
  else
    Notify(Property::Items);
}

void ListControl::RemoveItem(int index) {
  if (index < 0 || index >= count()) return;
  items_.erase(items_.begin() + index);
  // The selection follows its item: with item 4 selected, removing item 2 makes it 3, and removing
  // the selected item leaves nothing selected.
  if (listIndex_ == index)
    listIndex_ = -1;
  else if (listIndex_ > index)
    --listIndex_;
  if (updating_)
    itemsDirty_ = true;
  else
    Notify(Property::Items);
}

void ListControl::Clear() {
  items_.clear();
  listIndex_ = -1;
  topIndex_ = 0;
  if (updating_)
    itemsDirty_ = true;
  else
    Notify(Property::Items);
}

void ListControl::EndUpdate() {
  // Only the call that brings updating_ to zero notifies, and only if something changed; a call
  // while updating_ is 0 does nothing.
  if (updating_ > 0 && --updating_ == 0 && itemsDirty_) {
    itemsDirty_ = false;
    Notify(Property::Items);
  }
}

std::string ListControl::List(int index) const {
  if (index < 0 || index >= count()) return {};
  return items_[static_cast<size_t>(index)];
}

bool ListControl::SetListIndex(int index) {
  if (index < -1 || index >= count()) return false;
  if (index == listIndex_) return true;
  listIndex_ = index;
  Notify(Property::Value);
  Fire(onClick);
  return true;
}

void ListControl::UserSetListIndex(int index) {
  if (index == listIndex_) return;
  listIndex_ = index;
  Fire(onClick);
}

void ScrollBar::SetRange(int min, int max, int smallChange, int largeChange) {
  min_ = min;
  max_ = max;
  smallChange_ = smallChange;
  largeChange_ = largeChange;
  // The value is clamped into the new range without firing onChange.
  if (value_ < min_) value_ = min_;
  if (value_ > max_) value_ = max_;
  Notify(Property::Range);
}

bool ScrollBar::SetValue(int v) {
  if (v < min_ || v > max_) return false;
  if (v == value_) return true;
  value_ = v;
  Notify(Property::Value);
  Fire(onChange);
  return true;
}

void ScrollBar::UserSetValue(int v) {
  // Unlike SetValue, an out-of-range value is clamped here rather than refused.
  if (v < min_) v = min_;
  if (v > max_) v = max_;
  if (v == value_) return;
  value_ = v;
  Fire(onChange);
}

void Picture::SetPicture(int resourceId) {
  picture_ = resourceId;
  Notify(Property::Picture);
}

void Button::SetDefault(bool d) {
  if (d == default_) return;
  default_ = d;
  Notify(Property::Default);
}

void Shape::SetBorderWidth(int pixels) {
  if (pixels == borderWidth_) return;
  borderWidth_ = pixels;
  Notify(Property::Outline);
}

void Shape::SetBorderColor(std::uint32_t rgb) {
  if (rgb == borderColor_) return;
  borderColor_ = rgb;
  Notify(Property::Outline);
}

bool Timer::SetInterval(long long ms) {
  // An interval outside 0 to 65535 ms is refused and the old one is kept.
  if (ms < 0 || ms > 65535) return false;
  interval_ = static_cast<int>(ms);
  Notify();
  return true;
}

void Timer::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  Notify();
}

MenuEntry* Menu::Find(const std::string& entryName) {
  for (auto& e : entries)
    if (e.name == entryName) return &e;
  return nullptr;
}

bool HotkeyBox::SetHotkey(int key, int shift) {
  if (key < 0 || key > 255) return false;
  // No key means no modifiers, and only the Shift, Ctrl and Alt bits are kept.
  if (key == 0) shift = 0;
  shift &= kShiftKey | kCtrlKey | kAltKey;
  if (key == key_ && shift == shift_) return true;
  key_ = key;
  shift_ = shift;
  Notify(Property::Value);
  Fire(onChange);
  return true;
}

void HotkeyBox::UserPressKey(int key, int shift) {
  constexpr int kBack = 0x08, kDelete = 0x2E;
  // A modifier key pressed alone is ignored, so the box waits for the key it goes with.
  const bool modifier =
      (key >= 0x10 && key <= 0x12) || key == 0x5B || key == 0x5C || (key >= 0xA0 && key <= 0xA5);
  if (modifier || key <= 0 || key > 255) return;
  // Backspace or Delete without modifiers clears the hotkey; with a modifier, they become the
  // hotkey.
  if ((key == kBack || key == kDelete) && shift == 0) key = 0;
  UserSetHotkey(key, shift & (kShiftKey | kCtrlKey | kAltKey));
}

void HotkeyBox::UserSetHotkey(int key, int shift) {
  if (key == 0) shift = 0;
  if (key == key_ && shift == shift_) return;
  key_ = key;
  shift_ = shift;
  Fire(onChange);
}

}  // namespace pemka::formkit
