// A form: named controls built from a layout table, the timers and pop-up menus that belong to
// it, and the services of the windowing layer (message boxes, the application-wide pointer,
// letting pending messages run, pop-up menus, mouse capture) through its backend.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "formkit/controls.h"

namespace pemka::formkit {

// A layout names a control, timer or menu that its form does not have, or one twice: a fault of
// the program itself, which no run recovers from. Says which on the error output and ends.
[[noreturn]] void LayoutFault(const std::string& what);

// Layout-table flags.
enum LayoutFlag : unsigned {
  kBorder = 1u << 0,
  kAlignRight = 1u << 1,
  kAlignCenter = 1u << 2,
  kHidden = 1u << 3,
  kDisabled = 1u << 4,
  kBold = 1u << 5,
  kTransparent = 1u << 6,
  kDarkBlue = 1u << 7,    // caption in RGB(0, 0, 192), an accent (see Color)
  kWindowBack = 1u << 8,  // background in the window colour
  kNoBorder = 1u << 9,    // frames: no edge and no caption (frames have one by default)
  kAutoSize = 1u << 10,   // labels: as wide as their text
  kDefault = 1u << 11,    // buttons: runs on Enter
  kCancel = 1u << 12,     // buttons: runs on Esc
  kUnderline = 1u << 13,
};

// One row of a form's layout table: where a control sits at 96 dpi and what it shows.
struct LayoutRow {
  const char* name;
  Kind kind;
  const char* container;  // nullptr: the form itself
  Rect96 rect;
  const char* text = "";
  const char* tooltip = "";
  unsigned flags = 0;
  const char* fontFace = nullptr;  // overrides the form's font face
  double fontPoints = 0;           // overrides the form's font size
};

// The name a screen reader gives a control whose name does not follow from the form (a picture,
// a container, a field without a label before it): see formkit/accessibility.h.
struct AccessibleNameRow {
  const char* control;
  const char* name;
};

// Windows MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);
// A 96-dpi rectangle at the given dpi.
Rect96 Scale(Rect96 r, int dpi);

class FormBackend;

// Like controls that form an array with an index: optSelect(0) .. optSelect(2).
template <typename T, std::size_t N>
struct ControlArray {
  std::array<T*, N> items{};
  T& operator[](std::size_t i) const { return *items[i]; }
  static constexpr std::size_t size() { return N; }
};

// What a panel asks of the windowing layer besides its own controls: message boxes, the
// application-wide pointer, letting pending messages run, pop-up menus and mouse capture.
class FormServices {
 public:
  virtual ~FormServices() = default;
  virtual int MsgBox(const std::string& text, std::uint32_t flags, const std::string& caption) = 0;
  virtual void SetAppPointer(Pointer p, int resourceId = 0) = 0;
  virtual void DoEvents() = 0;
  virtual void PopupMenu(Menu& menu) = 0;
  virtual void SetCapture(Control& c) = 0;
  virtual void ReleaseCapture() = 0;
  // A short notice in a balloon that points at `anchor`; it asks nothing and goes away by itself
  // (or at the next notice). An empty text takes the shown notice away.
  virtual void ShowNotice(Control& anchor, const std::string& title, const std::string& text) = 0;
};

class Form : public FormServices {
 public:
  Form(std::string name, FormBackend& backend) : name_(std::move(name)), backend_(backend) {}
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }
  FormBackend& backend() { return backend_; }

  // Creates the models of the table's controls in order. Option buttons of one container form
  // a group.
  void Build(std::span<const LayoutRow> table);
  // Gives the named controls their names for screen readers.
  void SetAccessibleNames(std::span<const AccessibleNameRow> names);
  Timer& AddTimer(const std::string& name);
  Menu& AddMenu(Menu menu);

  Control& control(const std::string& name) const;
  bool has(const std::string& name) const { return byName_.count(name) != 0; }
  template <typename T>
  T& get(const std::string& name) const {
    auto* c = dynamic_cast<T*>(&control(name));
    if (!c) LayoutFault("control " + name + " is not of the asked kind");
    return *c;
  }
  CheckBox& check(const std::string& n) const { return get<CheckBox>(n); }
  OptionButton& option(const std::string& n) const { return get<OptionButton>(n); }
  TextBox& textBox(const std::string& n) const { return get<TextBox>(n); }
  ListControl& list(const std::string& n) const { return get<ListControl>(n); }
  ScrollBar& scroll(const std::string& n) const { return get<ScrollBar>(n); }
  Label& label(const std::string& n) const { return get<Label>(n); }
  Picture& picture(const std::string& n) const { return get<Picture>(n); }
  Button& button(const std::string& n) const { return get<Button>(n); }
  Timer& timer(const std::string& n) const;
  Menu& menu(const std::string& n) const;

  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
  const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }
  const std::vector<std::unique_ptr<Menu>>& menus() const { return menus_; }
  const std::vector<LayoutRow>& table() const { return table_; }

  // The form's own properties.
  std::string caption;
  Rect96 clientArea;  // width and height of the client area at 96 dpi
  Font font;
  int icon = 0;  // icon resource

  // The form sees every key before the focused control (keyboard preview) and does not consume
  // it. shift: 1 Shift, 2 Ctrl, 4 Alt.
  std::function<void(int keyCode, int shift)> onKeyDown;
  // While this answers true the form holds the keys: the preview still sees each, and no control
  // gets any (no typing, no mnemonic, no default button).
  std::function<bool()> holdKeys;
  std::function<void()> onQueryUnload;

  // Whether the form itself acts on the key (shift: 1 Shift, 2 Ctrl, 4 Alt), so that no field
  // takes it for its own: Tab, Enter and Esc, and with Alt (without Ctrl) Space (the system
  // menu), F4 (closing) and the mnemonic of any caption of the form.
  bool UsesKey(int keyCode, int shift) const;

  // Shows the form as a modal dialog owned by `owner`'s window; returns once it has closed.
  void ShowModal(Form* owner);
  // Closes the form's window from code, without onQueryUnload.
  void Close();
  // A new size of the client area at 96 dpi; a shown window takes it at once, keeping its place.
  void SetClientSize(int width, int height);

  // Windowing services.
  int MsgBox(const std::string& text, std::uint32_t flags, const std::string& caption) override;
  void SetAppPointer(Pointer p, int resourceId = 0) override;
  void DoEvents() override;
  void PopupMenu(Menu& menu) override;
  void SetCapture(Control& c) override;
  void ReleaseCapture() override;
  void ShowNotice(Control& anchor, const std::string& title, const std::string& text) override;

 private:
  std::string name_;
  FormBackend& backend_;
  std::vector<LayoutRow> table_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*> byName_;
  std::map<std::string, std::unique_ptr<OptionGroup>> groups_;
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<std::unique_ptr<Menu>> menus_;
};

// What a form needs from the windowing layer. The headless backend keeps everything in memory
// and answers message boxes from a script; the Win32 backend creates the real windows.
class FormBackend {
 public:
  virtual ~FormBackend() = default;
  virtual int ShowMessageBox(const std::string& text, std::uint32_t flags,
                             const std::string& caption) = 0;
  virtual void SetAppPointer(Pointer p, int resourceId) = 0;
  virtual void DoEvents() = 0;
  virtual void PopupMenu(Form& form, Menu& menu) = 0;
  virtual void SetCapture(Control& c) = 0;
  virtual void ReleaseCapture() = 0;
  // A modal dialog: the form's window, owned by the owner's and centred over it, with the owner
  // disabled until it closes. Returns when it has closed.
  virtual void ShowModal(Form& form, Form* owner) = 0;
  // Closes the form's window from code (onQueryUnload does not run).
  virtual void CloseForm(Form& form) = 0;
  virtual void ShowNotice(Form& form, Control& anchor, const std::string& title,
                          const std::string& text) = 0;
  // The form's clientArea has changed: its window, if it has one, takes the new size.
  virtual void ClientAreaChanged(Form&) {}
};

}  // namespace pemka::formkit
