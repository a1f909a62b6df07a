#include "formkit/accessibility.h"

#include "foundation/utf16_text.h"

namespace pemka::formkit {

namespace {

// Bytes of the blanks and colons that a caption may end or begin with, in UTF-8.
constexpr std::string_view kIdeographicSpace = "\u3000";
constexpr std::string_view kFullWidthColon = "\uFF1A";

bool CutPrefix(std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size() || s.compare(0, prefix.size(), prefix) != 0) return false;
  s.erase(0, prefix.size());
  return true;
}

bool CutSuffix(std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size() || s.compare(s.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  s.erase(s.size() - suffix.size());
  return true;
}

void TrimBlanks(std::string& s) {
  while (CutPrefix(s, " ") || CutPrefix(s, kIdeographicSpace)) {
  }
  while (CutSuffix(s, " ") || CutSuffix(s, kIdeographicSpace)) {
  }
}

bool ShowsCaption(Kind kind) {
  switch (kind) {
    case Kind::CheckBox:
    case Kind::OptionButton:
    case Kind::Button:
    case Kind::Frame:
    case Kind::Label:
      return true;
    default:
      return false;
  }
}

// A label with a border is a field that shows a value (the target's title, its size, a colour).
bool ShowsValue(const Control& c) { return c.kind() == Kind::Label && c.border(); }

bool IsField(const Control& c) {
  switch (c.kind()) {
    case Kind::TextBox:
    case Kind::ListBox:
    case Kind::ColumnList:
    case Kind::DropDownList:
    case Kind::HScrollBar:
    case Kind::HotkeyBox:
      return true;
    default:
      return ShowsValue(c);
  }
}

// A caption label: one that names what follows it.
bool IsCaptionLabel(const Control& c) {
  return c.kind() == Kind::Label && !ShowsValue(c) && !PlainCaption(c.text()).empty();
}

// The control's rectangle in the form's client area (containers' offsets added up).
Rect96 InForm(const Control& c) {
  Rect96 r = c.bounds();
  for (const Control* up = c.container(); up; up = up->container()) {
    r.x += up->bounds().x;
    r.y += up->bounds().y;
  }
  return r;
}

// The caption standing on the frame's top edge, as its title: the first control with a caption
// of its own (not a container) whose rectangle crosses that edge inside the frame's width.
std::string TitleOnTopEdge(const Form& form, const Control& frame) {
  const Rect96 f = InForm(frame);
  for (const auto& candidate : form.controls()) {
    const Control& c = *candidate;
    if (&c == &frame) continue;
    if (c.kind() != Kind::CheckBox && c.kind() != Kind::OptionButton && !IsCaptionLabel(c))
      continue;
    const Rect96 r = InForm(c);
    const bool crossesTop = r.y <= f.y && r.y + r.height > f.y;
    const bool withinWidth = r.x >= f.x && r.x < f.x + f.width;
    if (crossesTop && withinWidth) {
      std::string title = PlainCaption(c.text());
      if (!title.empty()) return title;
    }
  }
  return {};
}

// The control of the same container that comes right before it in the layout table.
const Control* PreviousSibling(const Form& form, const Control& control) {
  const Control* previous = nullptr;
  for (const auto& c : form.controls()) {
    if (c.get() == &control) return previous;
    if (c->container() == control.container()) previous = c.get();
  }
  return nullptr;
}

std::string NameOf(const Form& form, const Control& c) {
  if (!c.accessibleName().empty()) return c.accessibleName();
  if (ShowsCaption(c.kind()) && !ShowsValue(c)) {
    std::string caption = PlainCaption(c.text());
    if (!caption.empty()) return caption;
    if (c.kind() == Kind::Frame) return TitleOnTopEdge(form, c);
    return {};
  }
  if (!IsField(c)) return {};
  if (const Control* before = PreviousSibling(form, c); before && IsCaptionLabel(*before))
    return PlainCaption(before->text());
  for (const Control* up = c.container(); up; up = up->container())
    if (up->kind() == Kind::Frame) return NameOf(form, *up);
  return {};
}

AccessibleRole RoleOf(const Control& c) {
  switch (c.kind()) {
    case Kind::CheckBox:
      return AccessibleRole::CheckButton;
    case Kind::OptionButton:
      return AccessibleRole::RadioButton;
    case Kind::Button:
      return AccessibleRole::PushButton;
    case Kind::TextBox:
      return AccessibleRole::Text;
    case Kind::ListBox:
    case Kind::ColumnList:
      return AccessibleRole::List;
    case Kind::HotkeyBox:
      return AccessibleRole::HotkeyField;
    case Kind::DropDownList:
      return AccessibleRole::ComboBox;
    case Kind::HScrollBar:
      return AccessibleRole::ScrollBar;
    case Kind::Frame:
      return AccessibleRole::Grouping;
    case Kind::Label:
      if (c.onClick) return AccessibleRole::Link;
      return ShowsValue(c) ? AccessibleRole::Text : AccessibleRole::StaticText;
    case Kind::PictureBox:
      return c.onClick ? AccessibleRole::Link : AccessibleRole::Pane;
    case Kind::Image:
      return c.onClick ? AccessibleRole::Link : AccessibleRole::Graphic;
    case Kind::Shape:
      return AccessibleRole::Graphic;
  }
  return AccessibleRole::Pane;
}

}  // namespace

std::string PlainCaption(std::string_view caption) {
  std::string plain;
  plain.reserve(caption.size());
  for (size_t i = 0; i < caption.size(); ++i) {
    char c = caption[i];
    if (c == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        plain += '&';
        ++i;
      }
      continue;
    }
    if (c == '\r' || c == '\n' || c == '\t') {
      // A line break (CR LF) is one blank.
      if (!plain.empty() && plain.back() != ' ') plain += ' ';
      continue;
    }
    plain += c;
  }
  TrimBlanks(plain);
  if (CutSuffix(plain, ":") || CutSuffix(plain, kFullWidthColon)) TrimBlanks(plain);
  return plain;
}

char32_t MnemonicOf(std::string_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // One character, however many bytes of UTF-8 it takes.
    const auto lead = static_cast<unsigned char>(caption[i + 1]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::u16string key16 = ToUtf16(caption.substr(i + 1, length));
    if (key16.empty()) return 0;
    char32_t key = key16[0];
    if (key >= U'a' && key <= U'z') key -= U'a' - U'A';
    return key;
  }
  return 0;
}

AccessibleDescription DescribeForScreenReader(const Form& form, const Control& control) {
  AccessibleDescription d;
  d.name = NameOf(form, control);
  d.role = RoleOf(control);
  d.readOnly = ShowsValue(control);
  if (ShowsCaption(control.kind())) d.accessKey = MnemonicOf(control.text());
  return d;
}

}  // namespace pemka::formkit
