// What a screen reader reads of the program's windows, asked as a screen reader asks: the
// system's AccessibleObjectFromWindow on each control's window, then name, role, state, value
// and items through IAccessible. The main window and both dialogs are walked control by
// control; a small form shows the rows of a list, a check box's state and a link's action.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "formkit/accessibility.h"
#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/utf16_text.h"
#include "foundation/win32/accessible_win32.h"
#include "support/formkit_win32_fixture.h"
#include "support/program_forms.h"

namespace pemka {
namespace {

using formkit::Control;
using formkit::Form;
using formkit::Kind;
using formkit::Win32Backend;

std::wstring Wide(const std::string& utf8) {
  std::u16string u = ToUtf16(utf8);
  return std::wstring(u.begin(), u.end());
}

// The system's object for a window, released with the reader.
class Reader {
 public:
  explicit Reader(HWND window) {
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object_))))
      object_ = nullptr;
  }
  ~Reader() {
    if (object_) object_->Release();
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  explicit operator bool() const { return object_ != nullptr; }
  IAccessible* operator->() const { return object_; }

  static VARIANT Child(LONG id) {
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = id;
    return v;
  }
  std::wstring Name(LONG id = CHILDID_SELF) const { return Text(&IAccessible::get_accName, id); }
  std::wstring Value(LONG id = CHILDID_SELF) const { return Text(&IAccessible::get_accValue, id); }
  std::wstring Description() const { return Text(&IAccessible::get_accDescription, 0); }
  std::wstring Shortcut() const { return Text(&IAccessible::get_accKeyboardShortcut, 0); }
  std::wstring DefaultAction() const { return Text(&IAccessible::get_accDefaultAction, 0); }
  LONG Role(LONG id = CHILDID_SELF) const { return Number(&IAccessible::get_accRole, id); }
  LONG State(LONG id = CHILDID_SELF) const { return Number(&IAccessible::get_accState, id); }
  LONG Children() const {
    LONG n = -1;
    return SUCCEEDED(object_->get_accChildCount(&n)) ? n : -1;
  }

 private:
  std::wstring Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), LONG id) const {
    BSTR text = nullptr;
    if (FAILED((object_->*get)(Child(id), &text)) || !text) return L"(none)";
    std::wstring copy(text, SysStringLen(text));
    SysFreeString(text);
    return copy;
  }
  LONG Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), LONG id) const {
    VARIANT v{};
    if (FAILED((object_->*get)(Child(id), &v)) || v.vt != VT_I4) return -1;
    return v.lVal;
  }

  IAccessible* object_ = nullptr;
};

// The role each kind of control announces; a label that shows a value is a read-only text
// field, and a label or picture that answers a click is a link.
LONG ExpectedRole(const Control& c) {
  const bool link = static_cast<bool>(c.onClick);
  switch (c.kind()) {
    case Kind::CheckBox:
      return ROLE_SYSTEM_CHECKBUTTON;
    case Kind::OptionButton:
      return ROLE_SYSTEM_RADIOBUTTON;
    case Kind::Button:
      return ROLE_SYSTEM_PUSHBUTTON;
    case Kind::TextBox:
      return ROLE_SYSTEM_TEXT;
    case Kind::ListBox:
    case Kind::ColumnList:
      return ROLE_SYSTEM_LIST;
    case Kind::HotkeyBox:
      return ROLE_SYSTEM_HOTKEYFIELD;
    case Kind::DropDownList:
      return ROLE_SYSTEM_COMBOBOX;
    case Kind::HScrollBar:
      return ROLE_SYSTEM_SCROLLBAR;
    case Kind::Frame:
      return ROLE_SYSTEM_GROUPING;
    case Kind::Label:
      return link ? ROLE_SYSTEM_LINK : c.border() ? ROLE_SYSTEM_TEXT : ROLE_SYSTEM_STATICTEXT;
    case Kind::PictureBox:
      return link ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_PANE;
    case Kind::Image:
      return link ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_GRAPHIC;
    case Kind::Shape:
      return ROLE_SYSTEM_GRAPHIC;
  }
  return -1;
}

struct Expected {
  const char* control;
  const wchar_t* name;
  LONG role;
};

class Accessibility : public ::testing::Test {
 protected:
  Win32Backend backend{GetModuleHandleW(nullptr)};
  win32_test::ProgramForms forms{backend};

  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    backend.SetQuitOnLastWindow(false);
  }
  void TearDown() override {
    formkit::win32_test::TakeQuitMessage();
    CoUninitialize();
  }

  // Every control, asked through the system: the name the form gives it (never empty) and the
  // role of its kind.
  void ExpectEveryControlReadable(const Form& form) {
    for (const auto& control : form.controls()) {
      const Control& c = *control;
      SCOPED_TRACE(form.name() + ": " + c.name());
      HWND h = backend.WindowOf(c);
      ASSERT_NE(h, nullptr);
      Reader reader(h);
      ASSERT_TRUE(reader) << "no accessible object";
      const std::wstring name = reader.Name();
      EXPECT_FALSE(name.empty() || name == L"(none)");
      EXPECT_EQ(name, Wide(formkit::DescribeForScreenReader(form, c).name));
      EXPECT_EQ(reader.Role(), ExpectedRole(c));
    }
  }
  void ExpectAsTabled(const Form& form, std::initializer_list<Expected> table) {
    for (const Expected& e : table) {
      SCOPED_TRACE(form.name() + ": " + e.control);
      Reader reader(backend.WindowOf(form.control(e.control)));
      ASSERT_TRUE(reader);
      EXPECT_EQ(reader.Name(), e.name);
      EXPECT_EQ(reader.Role(), e.role);
    }
  }
};

TEST_F(Accessibility, EveryControlOfTheMainWindowHasANameAndRole) {
  const Form& form = forms.MainWindow();
  ExpectEveryControlReadable(form);
  ExpectAsTabled(
      form, {
                {"fraSelType(1)", L"ウィンドウをドラッグ＆ドロップで指定", ROLE_SYSTEM_GROUPING},
                {"imgTarget", L"ドラッグするアイコン", ROLE_SYSTEM_GRAPHIC},
                {"lstWindows", L"ウィンドウ一覧", ROLE_SYSTEM_LIST},
                {"cmdExec", L"実行(E)", ROLE_SYSTEM_PUSHBUTTON},
                {"lblWinTitle", L"タイトル", ROLE_SYSTEM_TEXT},
                {"fra(2)", L"数値指定(N)", ROLE_SYSTEM_GROUPING},
                {"optSelect(0)", L"数値指定(N)", ROLE_SYSTEM_RADIOBUTTON},
                {"txtWidth", L"幅", ROLE_SYSTEM_TEXT},
                {"txtHeight", L"高さ", ROLE_SYSTEM_TEXT},
                {"chkVGA", L"4：3比率に自動計算(V)", ROLE_SYSTEM_CHECKBUTTON},
                {"lstResolution", L"解像度指定(R)", ROLE_SYSTEM_COMBOBOX},
                {"hscLevel", L"透明度", ROLE_SYSTEM_SCROLLBAR},
                {"txtLevel", L"透明度", ROLE_SYSTEM_TEXT},
                {"imgIcon", L"アプリケーションについて", ROLE_SYSTEM_LINK},
                {"cmdUndo", L"元に戻す(U)", ROLE_SYSTEM_PUSHBUTTON},
            });
  // The shortcut, the tooltip as the description, a field's value, the chosen row's text.
  Reader width(backend.WindowOf(form.control("txtWidth")));
  EXPECT_EQ(width.Description(), L"幅を入力します。");
  Reader vga(backend.WindowOf(form.control("chkVGA")));
  EXPECT_EQ(vga.Shortcut(), L"Alt+V");
  Reader level(backend.WindowOf(form.control("hscLevel")));
  EXPECT_EQ(level.Value(), L"255");
  Reader resolution(backend.WindowOf(form.control("lstResolution")));
  EXPECT_EQ(resolution.Value(),
            Wide(form.list("lstResolution").List(form.list("lstResolution").listIndex())));
  // A disabled control says so.
  Reader undo(backend.WindowOf(form.control("cmdUndo")));
  EXPECT_TRUE(undo.State() & STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(Accessibility, TheTabControlReadsAsAListOfTabs) {
  forms.MainWindow();
  Win32TabStrip* tabs = forms.tabs();
  ASSERT_NE(tabs, nullptr);
  Reader strip(tabs->hWnd());
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip.Name(), L"ウィンドウの指定方法");
  EXPECT_EQ(strip.Role(), ROLE_SYSTEM_PAGETABLIST);
  ASSERT_EQ(strip.Children(), 2);
  EXPECT_EQ(strip.Name(1), L"ウィンドウをドラッグ＆ドロップで指定");
  EXPECT_EQ(strip.Name(2), L"ウィンドウ一覧から指定");
  EXPECT_EQ(strip.Role(1), ROLE_SYSTEM_PAGETAB);
  const int chosen = tabs->SelectedItem();
  ASSERT_GE(chosen, 1);
  EXPECT_TRUE(strip.State(chosen) & STATE_SYSTEM_SELECTED);
  EXPECT_FALSE(strip.State(3 - chosen) & STATE_SYSTEM_SELECTED);
}

TEST_F(Accessibility, EveryControlOfTheOptionsDialogHasANameAndRole) {
  const Form& dialog = forms.OptionsDialog();
  ExpectEveryControlReadable(dialog);
  ExpectAsTabled(dialog,
                 {
                     {"chkAlwaysOnTop", L"Pemka を常に前面に表示(F)", ROLE_SYSTEM_CHECKBUTTON},
                     {"txtLevel", L"透明度", ROLE_SYSTEM_TEXT},
                     {"lblColor", L"色", ROLE_SYSTEM_TEXT},
                     {"cmbBorder", L"太さ", ROLE_SYSTEM_COMBOBOX},
                     {"txtReloadSec", L"ウィンドウ一覧の定期更新を", ROLE_SYSTEM_TEXT},
                     {"cmdSet", L"設定(S)", ROLE_SYSTEM_PUSHBUTTON},
                 });
}

TEST_F(Accessibility, EveryControlOfTheExtensionsDialogHasANameAndRole) {
  const Form& dialog = forms.ExtensionsDialog();
  ExpectEveryControlReadable(dialog);
  ExpectAsTabled(dialog, {
                             {"optSizeBasis(0)", L"ウィンドウ全体(W)", ROLE_SYSTEM_RADIOBUTTON},
                             {"cmdSet", L"設定(S)", ROLE_SYSTEM_PUSHBUTTON},
                         });
}

TEST_F(Accessibility, EveryControlOfTheAboutDialogHasANameAndRole) {
  const Form& dialog = forms.AboutDialog();
  ExpectEveryControlReadable(dialog);
  ExpectAsTabled(dialog, {
                             {"lblApp(1)", L"Version " PEMKA_VERSION_TEXT, ROLE_SYSTEM_STATICTEXT},
                             {"lblURL", L"Webサイト", ROLE_SYSTEM_LINK},
                             {"lblMail", L"作者: Pemka 開発チーム", ROLE_SYSTEM_LINK},
                             {"cmdClose", L"閉じる(X)", ROLE_SYSTEM_PUSHBUTTON},
                         });
}

// A control's client area as it draws it now.
std::vector<COLORREF> Drawn(HWND h) {
  RECT rc{};
  GetClientRect(h, &rc);
  std::vector<COLORREF> pixels;
  HDC screen = GetDC(h);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
  HGDIOBJ old = SelectObject(mem, bitmap);
  SendMessageW(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND);
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < rc.right; ++x) pixels.push_back(GetPixel(mem, x, y));
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(h, screen);
  return pixels;
}

// Each kind of control that takes the focus shows it, also after the system asked to hide the
// focus (as Windows does after a click): the control draws differently with the focus.
TEST_F(Accessibility, TheFocusShowsOnEveryKindThatTakesIt) {
  const Form& form = forms.MainWindow();
  HWND window = backend.WindowOf(form);
  ASSERT_TRUE(forms.tabs());
  SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  EXPECT_FALSE(SendMessageW(backend.WindowOf(form.control("cmdOption")), WM_QUERYUISTATE, 0, 0) &
               UISF_HIDEFOCUS);
  struct Stop {
    const char* name;
    HWND hwnd;
  } const stops[] = {
      {"cmdOption (push button)", backend.WindowOf(form.control("cmdOption"))},
      {"chkMove0 (check box)", backend.WindowOf(form.control("chkMove0"))},
      {"optSelect(1) (option button)", backend.WindowOf(form.control("optSelect(1)"))},
      {"lstResolution (drop-down list)", backend.WindowOf(form.control("lstResolution"))},
      {"the tab control", forms.tabs()->hWnd()},
  };
  HWND elsewhere = backend.WindowOf(form.control("chkVGA"));
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    SetFocus(elsewhere);
    const std::vector<COLORREF> without = Drawn(stop.hwnd);
    SetFocus(stop.hwnd);
    ASSERT_EQ(GetFocus(), stop.hwnd);
    EXPECT_NE(Drawn(stop.hwnd), without);
  }
}

// A form of its own for what changes while it is used.
class AccessibleState : public formkit::win32_test::FormkitWin32 {
 protected:
  void SetUp() override {
    FormkitWin32::SetUp();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  }
  void TearDown() override {
    FormkitWin32::TearDown();
    CoUninitialize();
  }
};

TEST_F(AccessibleState, ListRowsAreItemsWithTheirTextAndTheChosenOneSelected) {
  Open();
  auto& list = form->list("lstWindows");
  for (const char* row : {"メモ帳", "電卓", "ペイント"}) list.AddItem(row);
  list.SetListIndex(1);
  Reader reader(W("lstWindows"));
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader.Children(), 3);
  EXPECT_EQ(reader.Name(1), L"メモ帳");
  EXPECT_EQ(reader.Name(3), L"ペイント");
  EXPECT_EQ(reader.Role(2), ROLE_SYSTEM_LISTITEM);
  EXPECT_TRUE(reader.State(2) & STATE_SYSTEM_SELECTED);
  EXPECT_FALSE(reader.State(1) & STATE_SYSTEM_SELECTED);
  // The object reads the window at each question: a new row, a new choice.
  list.AddItem("新しい窓");
  list.SetListIndex(3);
  EXPECT_EQ(reader.Children(), 4);
  EXPECT_EQ(reader.Name(4), L"新しい窓");
  EXPECT_TRUE(reader.State(4) & STATE_SYSTEM_SELECTED);
  // Keyboard focus on the list: the focused row is the one the list's caret is on.
  SetFocus(W("lstWindows"));
  VARIANT focus{};
  ASSERT_EQ(reader->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, 4);
  EXPECT_TRUE(reader.State() & STATE_SYSTEM_FOCUSED);
}

TEST_F(AccessibleState, CheckedStateValuesAndALinksActionFollowTheControls) {
  Open();
  Reader check(W("chkTop"));
  ASSERT_TRUE(check);
  EXPECT_FALSE(check.State() & STATE_SYSTEM_CHECKED);
  form->check("chkTop").SetValue(1);
  EXPECT_TRUE(check.State() & STATE_SYSTEM_CHECKED);
  form->check("chkTop").SetValue(2);
  EXPECT_TRUE(check.State() & STATE_SYSTEM_MIXED);

  Reader text(W("txtWidth"));
  EXPECT_EQ(text.Value(), L"640");
  form->textBox("txtWidth").SetText("1024");
  EXPECT_EQ(text.Value(), L"1024");

  // A label that answers a click is a link whose default action clicks it, once the screen
  // reader's call has returned.
  int clicks = 0;
  form->control("lblTitle").onClick = [&] { ++clicks; };
  Reader link(W("lblTitle"));
  EXPECT_EQ(link.Role(), ROLE_SYSTEM_LINK);
  EXPECT_EQ(link.DefaultAction(), L"クリック");
  EXPECT_EQ(link->accDoDefaultAction(Reader::Child(CHILDID_SELF)), S_OK);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(formkit::win32_test::PumpUntil(backend, [&] { return clicks == 1; }));
}

TEST_F(AccessibleState, AnObjectOfAClosedWindowFailsAndOtherThreadsGetNoFacts) {
  Open();
  HWND label = W("lblTitle");
  auto reader = std::make_unique<Reader>(label);
  ASSERT_TRUE(*reader);
  EXPECT_EQ(reader->Name(), L"タイトル");
  // The facts are written only for the window's own thread: another thread (or process) sending
  // the message with a pointer is not answered.
  win32::AccessibleFacts facts;
  facts.name = L"unchanged";
  LRESULT answer = 1;
  std::atomic<bool> sent = false;
  std::thread other([&] {
    answer =
        SendMessageW(label, win32::AccessibleFactsMessage(), 0, reinterpret_cast<LPARAM>(&facts));
    sent = true;
  });
  // The message reaches the window while this thread takes its messages.
  EXPECT_TRUE(formkit::win32_test::PumpUntil(backend, [&] { return sent.load(); }));
  other.join();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(facts.name, L"unchanged");
  // The window goes while the screen reader still holds its object.
  DestroyWindow(window);
  EXPECT_EQ(reader->Name(), L"(none)");
  EXPECT_EQ(reader->Role(), -1);
}

}  // namespace
}  // namespace pemka
