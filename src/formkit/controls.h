// Control models: the state of each control of a form and the one rule every form relies on:
// setting a control's value from code runs its handler exactly as the user's action would, but
// only when the value changes.
//
// A model knows nothing of windows. A backend attaches a ControlView to each model; the model
// tells the view which property code changed, and the backend reports the user's actions back
// through the User* methods, which update the state and run the handler without echoing the
// change to the view.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pemka::formkit {

// A rectangle in pixels at 96 dots per inch, relative to the container's client area.
struct Rect96 {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect96&, const Rect96&) = default;
};

enum class Kind {
  CheckBox,
  OptionButton,
  TextBox,
  ListBox,
  DropDownList,
  HScrollBar,
  Label,
  Frame,
  PictureBox,
  Image,
  Button,
  Shape,       // a rectangle outline drawn by its container
  ColumnList,  // a list box whose rows hold columns parted by tab characters
  HotkeyBox,   // the system's hotkey field: a key with its modifiers, typed by pressing it
};

enum class Align { Left, Right, Center };

// System colours are kept symbolically so the backend can follow the user's colour scheme.
// An accent is a text colour of the program's own look (the dark blue of the frame captions):
// it gives way to the system's text colour under a high-contrast scheme and wherever it would
// not stand out from the background it is drawn on. An Rgb colour is shown as it is, whatever
// the scheme: it is what the user chose (the highlight frame's colour).
struct Color {
  enum class Source { Rgb, Window, ButtonFace, WindowText, Accent } source = Source::Rgb;
  std::uint32_t rgb = 0;  // 0x00BBGGRR when source is Rgb or Accent
  static Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {Source::Rgb, static_cast<std::uint32_t>(r | (g << 8) | (b << 16))};
  }
  static Color Accent(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {Source::Accent, static_cast<std::uint32_t>(r | (g << 8) | (b << 16))};
  }
  static Color Window() { return {Source::Window, 0}; }
  static Color ButtonFace() { return {Source::ButtonFace, 0}; }
  static Color WindowText() { return {Source::WindowText, 0}; }
  friend bool operator==(const Color&, const Color&) = default;
};

// How far two colours (0x00BBGGRR) stand apart for the eye: the ratio of their relative
// luminances, each plus 0.05, from 1 (the same) to 21 (black and white).
double ContrastRatio(std::uint32_t a, std::uint32_t b);
// Text in `text` on `background` is readable: a contrast of at least 4.5 to 1, as asked of the
// text of user interfaces.
inline bool ReadableOn(std::uint32_t text, std::uint32_t background) {
  return ContrastRatio(text, background) >= 4.5;
}

struct Font {
  std::string face = "MS UI Gothic";
  double points = 9;
  int charset = 128;  // SHIFTJIS_CHARSET
  bool bold = false;
  bool underline = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// Mouse pointers: the system's and the program's cursor resources.
enum class Pointer { Default, Arrow, Hourglass, Custom };

// Shift state of key and mouse events: a sum of these.
inline constexpr int kShiftKey = 1;
inline constexpr int kCtrlKey = 2;
inline constexpr int kAltKey = 4;

struct MouseEvent {
  int button = 0;  // 1 left, 2 right, 4 middle
  int shift = 0;   // 1 Shift, 2 Ctrl, 4 Alt
  int x = 0;       // pixels inside the control
  int y = 0;
};

enum class Property {
  Text,
  Enabled,
  Visible,
  Bounds,
  Value,  // check state, option value, list index, scroll position
  Items,
  Selection,
  BackColor,
  ForeColor,
  Border,
  Picture,
  MousePointer,
  MaxLength,
  Style,
  Focus,
  Range,  // scroll bar minimum, maximum and steps
  Default,
  Outline,  // a shape's thickness and colour
  Tooltip,
};

class Control;

class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual void Changed(Control& control, Property property) = 0;
};

class Control {
 public:
  Control(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Control* container() const { return container_; }
  void set_container(Control* c) { container_ = c; }

  // Layout and appearance, mostly fixed by the form's layout table.
  const Rect96& bounds() const { return bounds_; }
  void SetBounds(Rect96 r);
  const std::string& text() const { return text_; }
  const std::string& tooltip() const { return tooltip_; }
  void set_tooltip(std::string t) { tooltip_ = std::move(t); }
  // A new tip for a control whose window may be shown already.
  void SetTooltip(std::string t) {
    tooltip_ = std::move(t);
    Notify(Property::Tooltip);
  }
  // The name a screen reader gives a control that shows no text of its own and has no label
  // before it; empty: the name follows from the form (formkit/accessibility.h).
  const std::string& accessibleName() const { return accessibleName_; }
  void set_accessibleName(std::string n) { accessibleName_ = std::move(n); }
  const std::optional<Font>& font() const { return font_; }
  void set_font(Font f) { font_ = std::move(f); }
  Align alignment() const { return alignment_; }
  void set_alignment(Align a) { alignment_ = a; }
  bool border() const { return border_; }
  void SetBorder(bool b);
  bool transparent() const { return transparent_; }
  void set_transparent(bool t) { transparent_ = t; }
  // Labels: the width follows the text in the control's font.
  bool autoSize() const { return autoSize_; }
  void set_autoSize(bool a) { autoSize_ = a; }
  const std::optional<Color>& backColor() const { return backColor_; }
  void SetBackColor(Color c);
  const std::optional<Color>& foreColor() const { return foreColor_; }
  void SetForeColor(Color c);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool visible() const { return visible_; }
  void SetVisible(bool v);

  Pointer mousePointer() const { return mousePointer_; }
  int mouseIcon() const { return mouseIcon_; }
  // A cursor resource shown while the mouse is over the control.
  void SetMouseIcon(int resourceId);

  // Focus: code asks for it; the backend reports where it went.
  void SetFocus();
  bool focused() const { return focused_; }
  void UserFocusChanged(bool focused);

  // Handlers shared by several kinds.
  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void()> onGotFocus;
  std::function<void()> onLostFocus;
  std::function<void(const MouseEvent&)> onMouseDown;
  std::function<void(const MouseEvent&)> onMouseMove;
  std::function<void(const MouseEvent&)> onMouseUp;
  // The mouse capture this control held went to another window.
  std::function<void()> onCaptureLost;

  // User actions reported by a backend.
  void UserClick() { Fire(onClick); }
  void UserDblClick() { Fire(onDblClick); }
  void UserMouseDown(const MouseEvent& e) { Fire(onMouseDown, e); }
  void UserMouseMove(const MouseEvent& e) { Fire(onMouseMove, e); }
  void UserMouseUp(const MouseEvent& e) { Fire(onMouseUp, e); }
  void UserCaptureLost() { Fire(onCaptureLost); }

  void AttachView(ControlView* view) { view_ = view; }
  ControlView* view() const { return view_; }

  // Sets the caption (labels, frames, buttons, check boxes) without any handler; text boxes
  // override it to run their change handler.
  virtual void SetText(std::string text);

 protected:
  void Notify(Property p) {
    if (view_) view_->Changed(*this, p);
  }
  template <typename F, typename... A>
  static void Fire(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
  }
  std::string text_;

 private:
  std::string name_;
  Kind kind_;
  Control* container_ = nullptr;
  ControlView* view_ = nullptr;
  Rect96 bounds_;
  std::string tooltip_;
  std::string accessibleName_;
  std::optional<Font> font_;
  Align alignment_ = Align::Left;
  bool border_ = false;
  bool transparent_ = false;
  bool autoSize_ = false;
  std::optional<Color> backColor_;
  std::optional<Color> foreColor_;
  bool enabled_ = true;
  bool visible_ = true;
  bool focused_ = false;
  Pointer mousePointer_ = Pointer::Default;
  int mouseIcon_ = 0;
};

// Check state: 0 unchecked, 1 checked, 2 greyed.
class CheckBox final : public Control {
 public:
  explicit CheckBox(std::string name) : Control(std::move(name), Kind::CheckBox) {}
  int value() const { return value_; }
  bool checked() const { return value_ == 1; }
  // Values outside 0..2 are refused (false) and change nothing. A change runs onClick.
  bool SetValue(int v);
  void UserSetValue(int v);

 private:
  int value_ = 0;
};

class OptionButton;

// The option buttons of one container: selecting one clears the others.
class OptionGroup {
 public:
  void Add(OptionButton* b) { buttons_.push_back(b); }
  const std::vector<OptionButton*>& buttons() const { return buttons_; }
  // Index of the selected button, searched from 0 upwards; -1 when none is selected.
  int SelectedIndex() const;

 private:
  std::vector<OptionButton*> buttons_;
};

class OptionButton final : public Control {
 public:
  explicit OptionButton(std::string name) : Control(std::move(name), Kind::OptionButton) {}
  bool value() const { return value_; }
  // Selecting runs onClick when the button was not selected; the others of the group are
  // cleared without running theirs. Clearing from code runs nothing.
  void SetValue(bool v);
  void UserSelect();
  void set_group(OptionGroup* g) { group_ = g; }
  OptionGroup* group() const { return group_; }

 private:
  void Select(bool fromUser);
  bool value_ = false;
  OptionGroup* group_ = nullptr;
};

class TextBox final : public Control {
 public:
  explicit TextBox(std::string name) : Control(std::move(name), Kind::TextBox) {}
  // Every write of the text runs onChange, also one that leaves the text as it was: the edit
  // control reports each write, and the size fields rely on it (writing a height equal to the
  // one the ratio just computed still recomputes the width from it). A new text puts the caret
  // at its end.
  void SetText(std::string text) override;
  void UserSetText(std::string text);
  std::function<void()> onChange;
  // Runs the key-press handler; the result is the key the edit control receives (0: none).
  std::function<void(int& key)> onKeyPress;
  int UserKeyPress(int key);

  int selStart() const { return selStart_; }
  int selLength() const { return selLength_; }
  void SetSelection(int start, int length);
  void UserSelectionChanged(int start, int length) {
    selStart_ = start;
    selLength_ = length;
  }
  // Number of characters (UTF-16 code units, as the edit control counts them).
  int TextLength() const;

  int maxLength() const { return maxLength_; }
  void SetMaxLength(int chars);
  std::uint32_t extraStyle() const { return extraStyle_; }
  void AddStyle(std::uint32_t bits);

 private:
  int selStart_ = 0;
  int selLength_ = 0;
  int maxLength_ = 0;  // 0: no limit
  std::uint32_t extraStyle_ = 0;
};

// A list box or a drop-down list without typing.
class ListControl final : public Control {
 public:
  ListControl(std::string name, Kind kind) : Control(std::move(name), kind) {}
  const std::vector<std::string>& items() const { return items_; }
  int count() const { return static_cast<int>(items_.size()); }
  void AddItem(std::string item);
  void RemoveItem(int index);
  // Clears the rows; the index becomes -1 without running onClick.
  void Clear();
  std::string List(int index) const;
  int listIndex() const { return listIndex_; }
  // -1..count-1; other values are refused (false). A change runs onClick.
  bool SetListIndex(int index);
  void UserSetListIndex(int index);
  // Rows added between BeginUpdate and EndUpdate reach the view in one go.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();
  int topIndex() const { return topIndex_; }
  void UserScrolled(int top) { topIndex_ = top; }
  // Column lists: where each column after the first starts, in 96-dpi pixels from the list's
  // left edge. Set before the form's window is made.
  const std::vector<int>& columns() const { return columns_; }
  void set_columns(std::vector<int> starts96) { columns_ = std::move(starts96); }

 private:
  std::vector<std::string> items_;
  std::vector<int> columns_;
  int listIndex_ = -1;
  int updating_ = 0;
  bool itemsDirty_ = false;
  int topIndex_ = 0;
};

class ScrollBar final : public Control {
 public:
  explicit ScrollBar(std::string name) : Control(std::move(name), Kind::HScrollBar) {}
  int min() const { return min_; }
  int max() const { return max_; }
  int largeChange() const { return largeChange_; }
  int smallChange() const { return smallChange_; }
  void SetRange(int min, int max, int smallChange, int largeChange);
  int value() const { return value_; }
  // Values outside min..max are refused (false). A change runs onChange.
  bool SetValue(int v);
  void UserSetValue(int v);
  std::function<void()> onChange;

 private:
  int min_ = 0, max_ = 32767, smallChange_ = 1, largeChange_ = 1;
  int value_ = 0;
};

// Labels and frames: a caption and clicks.
class Label final : public Control {
 public:
  Label(std::string name, Kind kind) : Control(std::move(name), kind) {}
};

// Images and picture boxes: a cursor, icon or bitmap resource drawn as the picture.
class Picture final : public Control {
 public:
  Picture(std::string name, Kind kind) : Control(std::move(name), kind) {}
  // 0 for none.
  int picture() const { return picture_; }
  void SetPicture(int resourceId);

 private:
  int picture_ = 0;
};

// A push button; the default button runs on Enter, the cancel button on Esc.
class Button final : public Control {
 public:
  explicit Button(std::string name) : Control(std::move(name), Kind::Button) {}
  bool isDefault() const { return default_; }
  void SetDefault(bool d);
  bool isCancel() const { return cancel_; }
  void set_cancel(bool c) { cancel_ = c; }

 private:
  bool default_ = false;
  bool cancel_ = false;
};

// A rectangle outline of a given thickness and colour; it takes no input.
class Shape final : public Control {
 public:
  explicit Shape(std::string name) : Control(std::move(name), Kind::Shape) {}
  int borderWidth() const { return borderWidth_; }
  void SetBorderWidth(int pixels);
  std::uint32_t borderColor() const { return borderColor_; }
  void SetBorderColor(std::uint32_t rgb);

 private:
  int borderWidth_ = 1;
  std::uint32_t borderColor_ = 0;
};

// A key with its modifiers as the system's hotkey field shows it: a virtual-key code (0: none)
// and a sum of kShiftKey, kCtrlKey and kAltKey.
class HotkeyBox final : public Control {
 public:
  explicit HotkeyBox(std::string name) : Control(std::move(name), Kind::HotkeyBox) {}
  int key() const { return key_; }
  int shift() const { return shift_; }
  // A key outside 0..255 is refused (false); without a key there are no modifiers. A change
  // runs onChange.
  bool SetHotkey(int key, int shift);
  void UserSetHotkey(int key, int shift);
  // A key pressed in the field with the modifiers held (Form::UsesKey's keys never come here):
  // a modifier alone changes nothing, Backspace or Delete alone takes the key away, any other
  // key becomes the field's.
  void UserPressKey(int key, int shift);
  std::function<void()> onChange;

 private:
  int key_ = 0;
  int shift_ = 0;
};

// A timer ticking on the user-interface thread.
class Timer {
 public:
  class View {
   public:
    virtual ~View() = default;
    virtual void TimerChanged(Timer& timer) = 0;
  };
  explicit Timer(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  int interval() const { return interval_; }
  // 0..65535 milliseconds; other values are refused (false) and keep the old interval.
  bool SetInterval(long long ms);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  // A timer ticks only while enabled with a non-zero interval.
  bool running() const { return enabled_ && interval_ > 0; }
  std::function<void()> onTimer;
  void Tick() {
    if (running() && onTimer) onTimer();
  }
  void AttachView(View* v) { view_ = v; }

 private:
  void Notify() {
    if (view_) view_->TimerChanged(*this);
  }
  std::string name_;
  int interval_ = 0;
  bool enabled_ = false;
  View* view_ = nullptr;
};

// A pop-up menu: entries with captions (an empty caption with separator set is a line).
struct MenuEntry {
  std::string name;
  std::string caption;
  bool separator = false;
  std::function<void()> onClick;
};

struct Menu {
  std::string name;
  std::string caption;
  std::vector<MenuEntry> entries;
  MenuEntry* Find(const std::string& entryName);
};

}  // namespace pemka::formkit
