/*
 * Builds a form's control models from its layout table and finds them again by name, ending the
 * program through LayoutFault on any name the form lacks or holds twice. Build turns each row into
 * a model of its kind, gives it the row's bounds, caption, flags and font, gathers option buttons
 * into one group per container, and indexes it by name. The control, timer and menu lookups read
 * that index or list. The windowing services pass straight to the backend.
 */
#include "formkit/form.h"

#include <cstdio>
#include <cstdlib>

#include "formkit/accessibility.h"

namespace pemka::formkit {

void LayoutFault(const std::string& what) {
  std::fputs(("layout fault: " + what + "\n").c_str(), stderr);
  std::abort();
}

// Rounds half away from zero: MulDiv(1, 3, 2) has p 3, q 1, r 1, and since 2 >= 2 it gives 2;
// MulDiv(-1, 3, 2) gives -2. A zero divisor gives -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = static_cast<long long>(a) * b;
  long long q = p / c, r = p % c;
  if (2 * std::llabs(r) >= std::llabs(c)) q += ((p < 0) == (c < 0)) ? 1 : -1;
  return static_cast<int>(q);
}

// Each field is scaled on its own: a width of 75 at 144 dpi is 10800 / 96 = 112.5, which rounds to
// 113.
Rect96 Scale(Rect96 r, int dpi) {
  return {MulDiv(r.x, dpi, 96), MulDiv(r.y, dpi, 96), MulDiv(r.width, dpi, 96),
          MulDiv(r.height, dpi, 96)};
}

namespace {

// Labels and frames both become Label models, which carry only the state every control shares.
std::unique_ptr<Control> Make(const LayoutRow& s) {
  switch (s.kind) {
    case Kind::CheckBox:
      return std::make_unique<CheckBox>(s.name);
    case Kind::OptionButton:
      return std::make_unique<OptionButton>(s.name);
    case Kind::TextBox:
      return std::make_unique<TextBox>(s.name);
    case Kind::ListBox:
    case Kind::DropDownList:
    case Kind::ColumnList:
      return std::make_unique<ListControl>(s.name, s.kind);
    case Kind::HScrollBar:
      return std::make_unique<ScrollBar>(s.name);
    case Kind::Image:
    case Kind::PictureBox:
      return std::make_unique<Picture>(s.name, s.kind);
    case Kind::Button:
      return std::make_unique<Button>(s.name);
    case Kind::Shape:
      return std::make_unique<Shape>(s.name);
    case Kind::HotkeyBox:
      return std::make_unique<HotkeyBox>(s.name);
    case Kind::Label:
    case Kind::Frame:
      break;
  }
  return std::make_unique<Label>(s.name, s.kind);
}

}  // namespace

void Form::Build(std::span<const LayoutRow> table) {
  for (const LayoutRow& s : table) {
    table_.push_back(s);
    auto c = Make(s);
    // A container must come earlier in the table; otherwise control() finds no such name and the
    // program ends.
    if (s.container) c->set_container(&control(s.container));
    c->SetBounds(s.rect);
    // The model is new, with no handler or view yet, so even a text box's SetText runs nothing
    // here.
    c->SetText(s.text);
    c->set_tooltip(s.tooltip);
    // Frames get an edge unless kNoBorder is set; other kinds get one only with kBorder.
    if ((s.flags & kBorder) || (s.kind == Kind::Frame && !(s.flags & kNoBorder)))
      c->SetBorder(true);
    if (s.flags & kAlignRight) c->set_alignment(Align::Right);
    // With both alignment flags set, Center wins because it is applied last.
    if (s.flags & kAlignCenter) c->set_alignment(Align::Center);
    if (s.flags & kHidden) c->SetVisible(false);
    if (s.flags & kDisabled) c->SetEnabled(false);
    if (s.flags & kTransparent) c->set_transparent(true);
    if (s.flags & kAutoSize) c->set_autoSize(true);
    if (s.flags & kDarkBlue) c->SetForeColor(Color::Accent(0, 0, 192));
    if (s.flags & kWindowBack) c->SetBackColor(Color::Window());
    if ((s.flags & (kBold | kUnderline)) || s.fontFace || s.fontPoints > 0) {
      // A copy of the form's font as it is now: set the form's font before Build, since later
      // changes do not reach this control. Bold and underline come from the row alone.
      Font f = font;
      f.bold = (s.flags & kBold) != 0;
      f.underline = (s.flags & kUnderline) != 0;
      if (s.fontFace) f.face = s.fontFace;
      if (s.fontPoints > 0) f.points = s.fontPoints;
      c->set_font(f);
    }
    if (auto* button = dynamic_cast<Button*>(c.get())) {
      if (s.flags & kDefault) button->SetDefault(true);
      if (s.flags & kCancel) button->set_cancel(true);
    }
    if (auto* option = dynamic_cast<OptionButton*>(c.get())) {
      // Buttons on the form itself share the group under the empty key.
      auto& group = groups_[s.container ? s.container : ""];
      if (!group) group = std::make_unique<OptionGroup>();
      group->Add(option);
      option->set_group(group.get());
    }
    // The model is made and configured before this check, so any duplicate ends the program.
    if (byName_.count(s.name)) LayoutFault(std::string("duplicate control ") + s.name);
    byName_[s.name] = c.get();
    controls_.push_back(std::move(c));
  }
}

void Form::SetAccessibleNames(std::span<const AccessibleNameRow> names) {
  for (const AccessibleNameRow& row : names) control(row.control).set_accessibleName(row.name);
}

Control& Form::control(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) LayoutFault("no control " + name + " on " + name_);
  return *it->second;
}

Timer& Form::AddTimer(const std::string& name) {
  timers_.push_back(std::make_unique<Timer>(name));
  return *timers_.back();
}

Menu& Form::AddMenu(Menu m) {
  menus_.push_back(std::make_unique<Menu>(std::move(m)));
  return *menus_.back();
}

Timer& Form::timer(const std::string& n) const {
  // AddTimer does not refuse a second timer with the same name; this finds the first one added.
  for (auto& t : timers_)
    if (t->name() == n) return *t;
  LayoutFault("no timer " + n);
}

Menu& Form::menu(const std::string& n) const {
  for (auto& m : menus_)
    if (m->name == n) return *m;
  LayoutFault("no menu " + n);
}

int Form::MsgBox(const std::string& text, std::uint32_t flags, const std::string& boxCaption) {
  return backend_.ShowMessageBox(text, flags, boxCaption);
}
void Form::SetAppPointer(Pointer p, int resourceId) { backend_.SetAppPointer(p, resourceId); }
void Form::DoEvents() { backend_.DoEvents(); }
void Form::PopupMenu(Menu& m) { backend_.PopupMenu(*this, m); }
bool Form::UsesKey(int keyCode, int shift) const {
  constexpr int kTab = 0x09, kEnter = 0x0D, kEsc = 0x1B, kSpace = 0x20, kF4 = 0x73;
  // These three count whatever the modifiers.
  if (keyCode == kTab || keyCode == kEnter || keyCode == kEsc) return true;
  // Alt with Ctrl does not count as Alt here.
  if (!(shift & kAltKey) || (shift & kCtrlKey)) return false;
  if (keyCode == kSpace || keyCode == kF4) return true;
  const bool character = (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z');
  if (!character) return false;
  // Alt+S, for example, is the form's when any control's access key is 'S'. Each key describes
  // every control again.
  for (const auto& c : controls_)
    if (DescribeForScreenReader(*this, *c).accessKey == static_cast<char32_t>(keyCode)) return true;
  return false;
}

void Form::ShowModal(Form* owner) { backend_.ShowModal(*this, owner); }
void Form::Close() { backend_.CloseForm(*this); }
void Form::SetClientSize(int width, int height) {
  // The backend is told only when the size actually changes.
  if (clientArea.width == width && clientArea.height == height) return;
  clientArea.width = width;
  clientArea.height = height;
  backend_.ClientAreaChanged(*this);
}
void Form::SetCapture(Control& c) { backend_.SetCapture(c); }
void Form::ReleaseCapture() { backend_.ReleaseCapture(); }
void Form::ShowNotice(Control& anchor, const std::string& title, const std::string& text) {
  backend_.ShowNotice(*this, anchor, title, text);
}

}  // namespace pemka::formkit
