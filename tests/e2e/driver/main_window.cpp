#include "driver/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>

#include "driver/desktop.h"
#include "driver/files.h"
#include "mainwindow/main_layout.h"

namespace pemka::e2e {
namespace {

using formkit::Kind;

// The id the form kit gives the first control of a form's table (see the header).
constexpr int kFirstControlId = 100;
constexpr DWORD kReadTimeoutMs = 5000;

const formkit::LayoutRow* TableEntryOf(std::span<const formkit::LayoutRow> table,
                                       std::string_view name, int* index) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (name == table[i].name) {
      *index = static_cast<int>(i);
      return &table[i];
    }
  }
  return nullptr;
}

const wchar_t* ClassOfKind(Kind kind) {
  switch (kind) {
    case Kind::CheckBox:
    case Kind::OptionButton:
    case Kind::Button:
      return L"Button";
    case Kind::TextBox:
      return L"Edit";
    case Kind::ListBox:
    case Kind::ColumnList:
      return L"ListBox";
    case Kind::DropDownList:
      return L"ComboBox";
    case Kind::HScrollBar:
      return L"ScrollBar";
    case Kind::Label:
      return L"Static";
    case Kind::Frame:
    case Kind::PictureBox:
      return L"PemkaContainer";
    case Kind::Image:
    case Kind::Shape:
      return L"PemkaImage";
    case Kind::HotkeyBox:
      return L"msctls_hotkey32";
  }
  return L"";
}

bool SameClass(const std::wstring& a, const wchar_t* b) { return _wcsicmp(a.c_str(), b) == 0; }

// A message to a window of another process, answered within the read timeout; nullopt when it
// was not.
std::optional<LRESULT> Ask(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_ABORTIFHUNG, kReadTimeoutMs, &result)) {
    return std::nullopt;
  }
  return static_cast<LRESULT>(result);
}

std::string ControlText(HWND hwnd) {
  auto length = Ask(hwnd, WM_GETTEXTLENGTH);
  if (!length || *length <= 0) return {};
  std::wstring buffer(static_cast<size_t>(*length) + 1, L'\0');
  auto got = Ask(hwnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(got && *got > 0 ? static_cast<size_t>(*got) : 0);
  return Narrow(buffer);
}

struct ChildQuery {
  int id;
  HWND found = nullptr;
  const wchar_t* className = nullptr;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM param) {
  auto& q = *reinterpret_cast<ChildQuery*>(param);
  if (q.className ? SameClass(ClassName(hwnd), q.className) : GetDlgCtrlID(hwnd) == q.id) {
    q.found = hwnd;
    return FALSE;
  }
  return TRUE;
}

GUITHREADINFO ThreadInfoOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(ThreadOf(window), &info)) return GUITHREADINFO{};
  return info;
}

HWND FocusOf(HWND window) { return ThreadInfoOf(window).hwndFocus; }

// The first visible top-level window of the process with this class (and caption, unless null).
HWND FindTopLevel(DWORD pid, const wchar_t* className, const std::wstring* caption) {
  for (HWND hwnd : TopLevelWindowsOf(pid, true)) {
    if (SameClass(ClassName(hwnd), className) && (!caption || WindowTitle(hwnd) == *caption)) {
      return hwnd;
    }
  }
  return nullptr;
}

}  // namespace

HWND MainWindow::ControlOfKind(std::string_view name, const formkit::LayoutRow** entry) const {
  int index = 0;
  *entry = TableEntryOf(table_, name, &index);
  if (!*entry || !IsWindow(hwnd_)) return nullptr;
  ChildQuery query{kFirstControlId + index};
  EnumChildWindows(hwnd_, FindChild, reinterpret_cast<LPARAM>(&query));
  if (!query.found || !SameClass(ClassName(query.found), ClassOfKind((*entry)->kind)))
    return nullptr;
  return query.found;
}

HWND MainWindow::Control(std::string_view name) const {
  const formkit::LayoutRow* entry = nullptr;
  HWND found = ControlOfKind(name, &entry);
  if (!found) return nullptr;
  bool captioned = entry->kind == Kind::Button || entry->kind == Kind::CheckBox ||
                   entry->kind == Kind::OptionButton;
  // A caption that the form sets when it loads is not in the table.
  if (captioned && *entry->text && ControlText(found) != entry->text) return nullptr;
  return found;
}

std::string MainWindow::Caption(std::string_view name) const {
  const formkit::LayoutRow* entry = nullptr;
  HWND found = ControlOfKind(name, &entry);
  return found ? ControlText(found) : std::string();
}

HWND MainWindow::TabControl() const {
  ChildQuery query{0, nullptr, WC_TABCONTROLW};
  EnumChildWindows(hwnd_, FindChild, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

int MainWindow::SelectedTab() const {
  HWND tab = TabControl();
  if (!tab) return -1;
  return static_cast<int>(Ask(tab, TCM_GETCURSEL).value_or(-1));
}

HWND MainWindow::Focus() const { return FocusOf(hwnd_); }

std::string MainWindow::Text(std::string_view name) const {
  HWND h = Control(name);
  return h ? ControlText(h) : std::string();
}

bool MainWindow::Checked(std::string_view name) const {
  HWND h = Control(name);
  return h && Ask(h, BM_GETCHECK) == BST_CHECKED;
}

bool MainWindow::Enabled(std::string_view name) const {
  HWND h = Control(name);
  return h && IsWindowEnabled(h);
}

bool MainWindow::Visible(std::string_view name) const {
  HWND h = Control(name);
  return h && IsWindowVisible(h);
}

std::vector<std::string> MainWindow::Rows(std::string_view name) const {
  std::vector<std::string> rows;
  HWND h = Control(name);
  if (!h) return rows;
  LRESULT count = Ask(h, LB_GETCOUNT).value_or(0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = Ask(h, LB_GETTEXTLEN, static_cast<WPARAM>(i)).value_or(LB_ERR);
    if (length == LB_ERR) break;
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    auto got = Ask(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(got && *got > 0 ? static_cast<size_t>(*got) : 0);
    rows.push_back(Narrow(buffer));
  }
  return rows;
}

int MainWindow::SelectedRow(std::string_view name) const {
  HWND h = Control(name);
  return h ? static_cast<int>(Ask(h, LB_GETCURSEL).value_or(LB_ERR)) : LB_ERR;
}

int MainWindow::RowOf(HWND target) const {
  std::string title = Narrow(WindowTitle(target));
  if (title.empty()) return -1;
  std::vector<std::string> rows = Rows("lstWindows");
  // A window on top, translucent or click-through carries its marks after the title.
  const std::string marked = title + "\u3000［";
  auto it = std::find_if(rows.begin(), rows.end(), [&](const std::string& row) {
    return row == title || row.starts_with(marked);
  });
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

// The system makes the window the foreground window at once; its own thread activates it a
// moment later. Input given before that could be split by it: a button pressed, then the focus
// moved by the activation before it is released.
bool MainWindow::Activate() const {
  return BringToFront(hwnd_) &&
         WaitUntil([&] { return ThreadInfoOf(hwnd_).hwndActive == hwnd_; }, kActionTimeout);
}

bool MainWindow::Click(std::string_view name, MouseButton button) const {
  HWND h = Control(name);
  if (!h) return Fail("no control named " + std::string(name));
  return ClickOn(h, CentreOf(h), button, false);
}

// The main window comes to the front first; its raising happens in its own thread after the
// system has made it the foreground window, so the click waits until the point shows the
// control, not whatever lay above it.
bool MainWindow::ClickOn(HWND control, POINT at, MouseButton button, bool twice) const {
  if (!Activate()) return Fail("the main window does not come to the front");
  // A control still holding the mouse from the last click would take this one too.
  if (!WaitUntil([&] { return ThreadInfoOf(hwnd_).hwndCapture == nullptr; }, kActionTimeout)) {
    return Fail("a control keeps the mouse captured");
  }
  // The pointer is where the click goes before the buttons are pressed: a press sent along with
  // the move can still land where the pointer was.
  if (!MovePointerTo(at)) return Fail("the pointer does not move to the control");
  HWND over = nullptr;
  if (!WaitUntil([&] { return (over = WindowFromPoint(at)) == control; }, kActionTimeout)) {
    return Fail("the point " + std::to_string(at.x) + "," + std::to_string(at.y) + " shows \"" +
                Narrow(WindowTitle(over)) + "\" of class " + Narrow(ClassName(over)) +
                ", not the control");
  }
  bool sent = twice ? DoubleClickAt(at) : ClickAt(at, button);
  return sent || Fail("SendInput failed");
}

bool MainWindow::SetChecked(std::string_view name, bool checked) const {
  if (Checked(name) == checked) return true;
  if (!Click(name)) return false;
  return WaitUntil([&] { return Checked(name) == checked; }, kActionTimeout) ||
         Fail(std::string(name) + " does not change its check");
}

POINT MainWindow::RowPoint(HWND list, int row) const {
  LRESULT top = Ask(list, LB_GETTOPINDEX).value_or(0);
  LRESULT height = Ask(list, LB_GETITEMHEIGHT, 0).value_or(0);
  RECT client{};
  GetClientRect(list, &client);
  const LRESULT shown = height > 0 ? std::max<LRESULT>(1, client.bottom / height) : 1;
  // Scrolled into view from above and from below (a long list holds rows far down).
  if (row < top || row >= top + shown) Ask(list, LB_SETTOPINDEX, static_cast<WPARAM>(row));
  top = Ask(list, LB_GETTOPINDEX).value_or(0);
  // A little way into the row from its left edge, on the row's text.
  POINT at{8, static_cast<LONG>((row - top) * height + height / 2)};
  ClientToScreen(list, &at);
  return at;
}

bool MainWindow::ClickRow(std::string_view name, int row, MouseButton button) const {
  HWND h = Control(name);
  if (!h) return Fail("no control named " + std::string(name));
  return ClickOn(h, RowPoint(h, row), button, false);
}

bool MainWindow::DoubleClickRow(std::string_view name, int row) const {
  HWND h = Control(name);
  if (!h) return Fail("no control named " + std::string(name));
  return ClickOn(h, RowPoint(h, row), MouseButton::kLeft, true);
}

bool MainWindow::TypeInto(std::string_view name, const std::wstring& text) const {
  HWND h = Control(name);
  if (!Click(name)) return false;
  if (!WaitUntil([&] { return FocusOf(hwnd_) == h; }, kActionTimeout)) {
    HWND focus = FocusOf(hwnd_);
    return Fail(std::string(name) + " does not take the focus; it is on a window of class " +
                Narrow(ClassName(focus)) + " with id " + std::to_string(GetDlgCtrlID(focus)));
  }
  // Emptied key by key: the size fields put back a selected "0" when emptied, which the typed
  // text then replaces.
  PressKeys({VK_END});
  const size_t length = Text(name).size();
  for (size_t i = 0; i <= length; ++i) PressKeys({VK_BACK});
  if (!TypeText(text)) return Fail("SendInput failed");
  std::string wanted = Narrow(text);
  return WaitUntil([&] { return Text(name) == wanted; }, kActionTimeout) ||
         Fail(std::string(name) + " shows \"" + Text(name) + "\", not \"" + wanted + "\"");
}

int MainWindow::WaitForListed(HWND target, Millis timeout) const {
  int row = -1;
  WaitUntil([&] { return (row = RowOf(target)) >= 0; }, timeout, Millis(50));
  return row;
}

HWND WaitForMessageBox(DWORD pid, const std::wstring& caption, Millis timeout) {
  HWND box = nullptr;
  WaitUntil([&] { return (box = FindTopLevel(pid, L"#32770", &caption)) != nullptr; }, timeout);
  return box;
}

HWND ShownMessageBox(DWORD pid) { return FindTopLevel(pid, L"#32770", nullptr); }

// An enumeration callback must be stdcall on 32-bit Windows, which a lambda cannot be.
BOOL CALLBACK JoinStaticText(HWND hwnd, LPARAM param) {
  auto& joined = *reinterpret_cast<std::string*>(param);
  if (SameClass(ClassName(hwnd), L"Static")) {
    std::string text = ControlText(hwnd);
    if (!text.empty()) joined += (joined.empty() ? "" : "\n") + text;
  }
  return TRUE;
}

std::string MessageBoxText(HWND box) {
  std::string joined;
  EnumChildWindows(box, JoinStaticText, reinterpret_cast<LPARAM>(&joined));
  return joined;
}

bool AnswerMessageBox(HWND box, int buttonId) {
  HWND button = GetDlgItem(box, buttonId);
  if (!button || !IsWindowVisible(button) || !BringToFront(box)) return false;
  POINT at = CentreOf(button);
  if (!MovePointerTo(at)) return false;
  if (!WaitUntil([&] { return WindowFromPoint(at) == button; }, kActionTimeout)) return false;
  if (!ClickAt(at)) return false;
  return WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kActionTimeout);
}

HWND WaitForPopupMenu(DWORD pid, Millis timeout) {
  HWND menu = nullptr;
  WaitUntil([&] { return (menu = FindTopLevel(pid, L"#32768", nullptr)) != nullptr; }, timeout);
  return menu;
}

}  // namespace pemka::e2e
