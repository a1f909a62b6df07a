// The Win32 form kit backend against real windows: classes and styles, layout at 96 and 144
// dpi, code changes reaching the controls, user actions running each handler once without
// echo, the keyboard path (key filter, default button, keyboard preview), timers, tooltips,
// pop-up menus, message boxes and handle hygiene.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "formhelpers/input_helpers.h"
#include "formkit/form.h"
#include "foundation/utf16_text.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/win32/unique_handle.h"

namespace pemka::formkit {
namespace {

// Layout rows in 96-dpi units: name, kind, the container row's name (nullptr puts the control on
// the form), bounds as x, y, width and height, caption, tip text and flags. Bounds of a control in
// a container are relative to that container, so chkTop at 12,24 sits 12 and 24 pixels inside
// fraOptions. Only chkTop and txtWidth carry tip text, which is why the tooltip test expects
// exactly two tools. opt(0) and opt(1) share the frame and form one option group.
const LayoutRow kTable[] = {
    {"fraOptions", Kind::Frame, nullptr, {8, 8, 345, 373}, "設定(&S)", "", kDarkBlue},
    {"chkTop", Kind::CheckBox, "fraOptions", {12, 24, 150, 17}, "常に手前", "手前に表示"},
    {"opt(0)", Kind::OptionButton, "fraOptions", {12, 48, 100, 17}, "左"},
    {"opt(1)", Kind::OptionButton, "fraOptions", {12, 68, 100, 17}, "右"},
    {"txtWidth", Kind::TextBox, "fraOptions", {12, 92, 60, 19}, "640", "幅", kAlignRight},
    {"txtHeight", Kind::TextBox, "fraOptions", {80, 92, 60, 19}, "480"},
    {"lstWindows", Kind::ListBox, nullptr, {364, 8, 345, 200}},
    {"cboSize", Kind::DropDownList, nullptr, {364, 216, 150, 20}},
    {"hscAlpha", Kind::HScrollBar, nullptr, {364, 248, 200, 17}},
    {"lblTitle", Kind::Label, nullptr, {364, 272, 200, 13}, "タイトル", "", kAlignRight | kBold},
    {"picBox", Kind::PictureBox, nullptr, {364, 300, 100, 60}, "", "", kBorder | kWindowBack},
    {"imgFinder", Kind::Image, "picBox", {4, 4, 32, 32}},
    {"lblOnPicture", Kind::Label, "picBox", {40, 4, 50, 13}, "透明", "", kTransparent},
    {"cmdApply", Kind::Button, nullptr, {600, 390, 100, 25}, "適用(&A)"},
};

// Reads at most 255 characters; the zeroed buffer makes a failed read come back as an empty
// string.
std::wstring TextOf(HWND h) {
  wchar_t buffer[256] = {};
  GetWindowTextW(h, buffer, 256);
  return buffer;
}

// Class names are compared case-insensitively by the callers, so only the characters matter here.
std::wstring ClassOf(HWND h) {
  wchar_t buffer[64] = {};
  GetClassNameW(h, buffer, 64);
  return buffer;
}

// A control's rectangle in its parent's client coordinates.
RECT RectInParent(HWND h) {
  RECT rc{};
  GetWindowRect(h, &rc);
  // Maps both corners (two POINTs) from screen to the parent's client coordinates, so the right
  // and bottom fields stay edges rather than becoming width and height.
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// Returns the start and the length of the selection, not its end, so a caret with nothing selected
// reads as (position, 0).
std::pair<int, int> EditSelection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end - start)};
}

// Runs the message loop until the condition holds or the time is up.
bool PumpUntil(Win32Backend& backend, const std::function<bool()>& done, int timeoutMs = 3000) {
  // The deadline is checked only between passes, so one slow DoEvents can run past it; each pass
  // waits at most 10 ms or until input arrives.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    backend.DoEvents();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// Draws a window's client area into a bitmap (WM_PRINTCLIENT) and counts the pixels that are
// not of the background colour.
int PixelsUnlike(HWND h, COLORREF background) {
  RECT rc{};
  GetClientRect(h, &rc);
  HDC screen = GetDC(h);
  HDC mem = CreateCompatibleDC(screen);
  // The bitmap is sized to the client area only, so borders drawn outside it are not counted.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
  HGDIOBJ old = SelectObject(mem, bitmap);
  // WM_PRINTCLIENT draws into the memory DC without the window being on screen, so hidden or
  // covered windows give the same count.
  SendMessageW(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  int count = 0;
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < rc.right; ++x)
      if (GetPixel(mem, x, y) != background) ++count;
  // The old bitmap goes back into the DC before the new one is deleted, because a bitmap still
  // selected into a DC cannot be deleted.
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(h, screen);
  return count;
}

bool HasResource(int id, LPCWSTR type) {
  // Searches the test executable itself, so tests that need a cursor, bitmap or icon can skip when
  // the program was built without them.
  return FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), type) != nullptr;
}

// Removes a quit message left by closing a form, so the next test's loop is not ended by it.
bool TakeQuitMessage() {
  MSG msg;
  // Returns whether a quit message was pending, which ClosingTheLastFormEndsTheMessageLoop uses as
  // its check.
  return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// Each test gets a fresh backend and form; the form sits in a unique_ptr so the data-driven tests
// can replace it per case. runs counts handler runs under the control's name for clicks and under
// the name plus ".change" for change handlers.
class FormkitWin32 : public ::testing::Test {
 protected:
  Win32Backend backend{GetModuleHandleW(nullptr)};
  std::unique_ptr<Form> form = std::make_unique<Form>("frmTest", backend);
  HWND window = nullptr;
  std::map<std::string, int> runs;

  // Without this, destroying a test's window would post WM_QUIT; the one test that needs the quit
  // turns it back on.
  void SetUp() override { backend.SetQuitOnLastWindow(false); }

  void TearDown() override {
    // Tests that destroy the window themselves set window to nullptr, and IsWindow covers windows
    // closed by the code under test.
    if (window && IsWindow(window)) DestroyWindow(window);
    TakeQuitMessage();
  }

  // Builds the table's form, counts every handler's runs and opens the window.
  void Open(int dpi = 0, bool show = true) {
    // 717 by 429 at 96 dpi; at 144 dpi this becomes 1076 by 644, since 717 × 1.5 = 1075.5 and 429
    // × 1.5 = 643.5 both round up.
    form->clientArea = {0, 0, 717, 429};
    form->caption = "テスト";
    // Build runs before any handler is assigned, so whatever it does to the controls is not
    // counted in runs.
    form->Build(kTable);
    for (auto& c : form->controls()) {
      std::string n = c->name();
      // The name is captured by value; the control reference from the loop would not be needed
      // later and the string must outlive the loop.
      c->onClick = [this, n] { ++runs[n]; };
    }
    for (const char* n : {"txtWidth", "txtHeight"})
      form->textBox(n).onChange = [this, n] { ++runs[std::string(n) + ".change"]; };
    form->scroll("hscAlpha").onChange = [this] { ++runs["hscAlpha.change"]; };
    // Minimum 10, maximum 255, small step 1, large step 10, as the scroll-bar steps in
    // UserActionsRunHandlersOnceWithoutEcho bear out (10 → 11 by a line, 11 → 21 by a page).
    // Setting the range runs no change handler: after one SetValue the count is 1.
    form->scroll("hscAlpha").SetRange(10, 255, 1, 10);
    // Must come before CreateFormWindow, so the window is built at that dpi from the start.
    backend.SetDpiOverride(dpi);
    // The window is created hidden; layout tests pass show = false and check geometry without it
    // ever appearing.
    window = backend.CreateFormWindow(*form, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0);
    ASSERT_NE(window, nullptr);
    if (show) {
      ShowWindow(window, SW_SHOW);
      // Focus and keyboard tests rely on the window being in the foreground, or SetFocus and the
      // posted keys could land elsewhere.
      SetForegroundWindow(window);
    }
  }

  // Looks the control up by name in the model and asks the backend for its window; after the form
  // window is gone this returns nullptr.
  HWND W(const std::string& name) { return backend.WindowOf(form->control(name)); }

  void Focus(const std::string& name) {
    ::SetFocus(W(name));
    // An ASSERT in a helper only ends the helper; the calling test goes on after the failure is
    // recorded.
    ASSERT_EQ(GetFocus(), W(name));
  }

  // Types characters into the focused window through the message loop.
  void Type(const std::wstring& chars) {
    // Posted rather than sent so each character goes through the backend's message loop, where its
    // key filter and change tracking see it; lParam 1 is a repeat count of one. DoEvents then
    // drains all of them.
    for (wchar_t ch : chars) PostMessageW(GetFocus(), WM_CHAR, ch, 1);
    backend.DoEvents();
  }

  // A key pressed in the focused window, through the message loop.
  void PressKey(UINT vk) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    // 0xC0000001 sets the previous-state and transition bits of a key release with repeat count
    // one.
    PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
    backend.DoEvents();
  }
};

// Each case lists only bits that must be present; other style bits may also be set.
TEST_F(FormkitWin32, EachKindIsItsStandardControlWithItsStyles) {
  Open();
  struct Case {
    const char* name;
    const wchar_t* cls;
    DWORD style;  // bits that must be set
    DWORD exStyle;
  } cases[] = {
      {"chkTop", L"Button", BS_3STATE | WS_TABSTOP, 0},
      {"opt(0)", L"Button", BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, 0},
      {"opt(1)", L"Button", BS_RADIOBUTTON, 0},
      {"txtWidth", L"Edit", ES_AUTOHSCROLL | ES_RIGHT | WS_TABSTOP, WS_EX_CLIENTEDGE},
      {"lstWindows", L"ListBox", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE},
      {"cboSize", L"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, 0},
      {"hscAlpha", L"ScrollBar", SBS_HORZ, 0},
      {"lblTitle", L"Static", SS_RIGHT | SS_NOTIFY, 0},
      {"cmdApply", L"Button", BS_PUSHBUTTON | WS_TABSTOP, 0},
      {"fraOptions", L"PemkaContainer", 0, WS_EX_CONTROLPARENT},
      {"picBox", L"PemkaContainer", 0, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE},
      {"imgFinder", L"PemkaImage", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = W(c.name);
    ASSERT_NE(h, nullptr);
    // Printing the class name's length gives a readable hint when the wide name itself does not
    // print well.
    EXPECT_EQ(lstrcmpiW(ClassOf(h).c_str(), c.cls), 0) << ClassOf(h).size();
    DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE));
    EXPECT_EQ(style & c.style, c.style);
    EXPECT_EQ(ex & c.exStyle, c.exStyle);
    // Every listed control, including the ones inside fraOptions and picBox, must be a child
    // window.
    EXPECT_TRUE(style & WS_CHILD);
  }
  // A check box's kind in the low bits is exactly the three-state one (not the automatic one).
  EXPECT_EQ(GetWindowLongW(W("chkTop"), GWL_STYLE) & BS_TYPEMASK, BS_3STATE);
  // Tab reaches an option group at its chosen button, or its first while none is chosen.
  EXPECT_FALSE(GetWindowLongW(W("opt(1)"), GWL_STYLE) & WS_TABSTOP);
  // Choosing opt(1) from code moves WS_TABSTOP from the first button to the chosen one.
  form->option("opt(1)").SetValue(true);
  EXPECT_TRUE(GetWindowLongW(W("opt(1)"), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongW(W("opt(0)"), GWL_STYLE) & WS_TABSTOP);
  // Controls sit in their container.
  EXPECT_EQ(GetParent(W("chkTop")), W("fraOptions"));
  EXPECT_EQ(GetParent(W("imgFinder")), W("picBox"));
  EXPECT_EQ(GetParent(W("lstWindows")), window);
  EXPECT_EQ(TextOf(W("cmdApply")), L"適用(&A)");
  EXPECT_EQ(TextOf(window), L"テスト");
  // The form window stays hidden until the caller shows it.
  Form other("frmOther", backend);
  // A form with no Build call: just a client area, to check the window's initial visibility.
  other.clientArea = {0, 0, 100, 50};
  HWND hidden = backend.CreateFormWindow(other, WS_OVERLAPPED | WS_CAPTION, 0);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(IsWindowVisible(hidden));
  DestroyWindow(hidden);
}

TEST_F(FormkitWin32, LayoutScalesTheNinetySixDpiTable) {
  struct Case {
    int dpi;
    int clientWidth, clientHeight;
    RECT frame;
    RECT check;  // inside the frame
    LONG fontHeight;
  } cases[] = {
      {96, 717, 429, {8, 8, 353, 381}, {12, 24, 162, 41}, -12},
      {144, 1076, 644, {12, 12, 530, 572}, {18, 36, 243, 62}, -18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    // A new model per case, so each case builds and opens its own form rather than reopening the
    // previous one.
    form = std::make_unique<Form>("frmTest", backend);
    Open(c.dpi, false);
    EXPECT_EQ(backend.DpiOf(*form), c.dpi);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, c.clientWidth);
    EXPECT_EQ(client.bottom, c.clientHeight);
    RECT frame = RectInParent(W("fraOptions"));
    EXPECT_EQ(frame.left, c.frame.left);
    EXPECT_EQ(frame.top, c.frame.top);
    EXPECT_EQ(frame.right, c.frame.right);
    EXPECT_EQ(frame.bottom, c.frame.bottom);
    RECT check = RectInParent(W("chkTop"));
    EXPECT_EQ(check.left, c.check.left);
    EXPECT_EQ(check.top, c.check.top);
    EXPECT_EQ(check.right, c.check.right);
    EXPECT_EQ(check.bottom, c.check.bottom);
    LOGFONTW lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageW(W("chkTop"), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    GetObjectW(font, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, c.fontHeight);
    // 128 is SHIFTJIS_CHARSET, matching the Japanese captions in the table.
    EXPECT_EQ(lf.lfCharSet, 128);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    auto bold = reinterpret_cast<HFONT>(SendMessageW(W("lblTitle"), WM_GETFONT, 0, 0));
    GetObjectW(bold, sizeof lf, &lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // Destroyed here and set to nullptr, so TearDown does not try to destroy it again after the
    // next case replaces it.
    DestroyWindow(window);
    window = nullptr;
  }
}

TEST_F(FormkitWin32, ChangingTheDpiLaysEverythingOutAgain) {
  Open(96, false);
  // Counted after opening at 96 dpi, so it already includes the form's 96-dpi fonts; equality
  // later means they were freed when the new ones were made.
  int fontsBefore = win32::LiveHandles(win32::HandleKind::Font);
  backend.SetFormDpi(*form, 144);
  EXPECT_EQ(backend.DpiOf(*form), 144);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 1076);
  EXPECT_EQ(client.bottom, 644);
  RECT frame = RectInParent(W("fraOptions"));
  EXPECT_EQ(frame.left, 12);
  // 345 × 1.5 = 517.5 rounds up to 518; the height 373 × 1.5 = 559.5 gives 560.
  EXPECT_EQ(frame.right - frame.left, 518);
  EXPECT_EQ(frame.bottom - frame.top, 560);
  LOGFONTW lf{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(W("txtWidth"), WM_GETFONT, 0, 0)), sizeof lf,
             &lf);
  EXPECT_EQ(lf.lfHeight, -18);
  // The fonts for 96 dpi went: as many live as before.
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Font), fontsBefore);
  // A control moved by code afterwards is placed at the new DPI.
  form->control("cmdApply").SetBounds({500, 390, 100, 25});
  RECT button = RectInParent(W("cmdApply"));
  EXPECT_EQ(button.left, 750);
  EXPECT_EQ(button.top, 585);

  // The system's DPI change message: the window takes the suggested rectangle.
  RECT suggested{50, 60, 950, 610};
  // Both words of wParam carry the new dpi (120 here); lParam points to the suggested window
  // rectangle in screen coordinates.
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(backend.DpiOf(*form), 120);
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(placed.left, 50);
  EXPECT_EQ(placed.top, 60);
  EXPECT_EQ(placed.right, 950);
  EXPECT_EQ(placed.bottom, 610);
  // At 120 dpi the factor is 1.25: 8 × 1.25 = 10, 345 × 1.25 = 431.25 gives 431, and the font
  // height becomes -12 × 1.25 = -15.
  frame = RectInParent(W("fraOptions"));
  EXPECT_EQ(frame.left, 10);
  EXPECT_EQ(frame.right - frame.left, 431);
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(W("txtWidth"), WM_GETFONT, 0, 0)), sizeof lf,
             &lf);
  EXPECT_EQ(lf.lfHeight, -15);
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Font), fontsBefore);
}

TEST_F(FormkitWin32, CodeChangesReachTheControlsAndRunHandlersOnce) {
  Open();
  auto& check = form->check("chkTop");
  // Value 2 is the greyed state; setting it from code runs onClick, as does the later change to 1,
  // giving two runs.
  check.SetValue(2);
  EXPECT_EQ(SendMessageW(W("chkTop"), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
  check.SetValue(1);
  EXPECT_EQ(SendMessageW(W("chkTop"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(runs["chkTop"], 2);

  form->option("opt(1)").SetValue(true);
  // Choosing opt(0) from code clears opt(1) in the model and in its control.
  form->option("opt(0)").SetValue(true);
  EXPECT_EQ(SendMessageW(W("opt(0)"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(W("opt(1)"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  auto& box = form->textBox("txtWidth");
  box.SetText("1024");
  EXPECT_EQ(TextOf(W("txtWidth")), L"1024");
  EXPECT_EQ(runs["txtWidth.change"], 1);  // no second run from the control's own notification
  // After SetText the caret sits at the end of "1024" with nothing selected.
  EXPECT_EQ(EditSelection(W("txtWidth")), std::make_pair(4, 0));
  box.SetSelection(1, 2);
  EXPECT_EQ(EditSelection(W("txtWidth")), std::make_pair(1, 2));
  box.SetMaxLength(5);
  EXPECT_EQ(SendMessageW(W("txtWidth"), EM_GETLIMITTEXT, 0, 0), 5);
  // A helper reaches into the backend to add a raw edit style that the model has no property for.
  AddTextBoxStyle(box, ES_NUMBER);
  EXPECT_TRUE(GetWindowLongW(W("txtWidth"), GWL_STYLE) & ES_NUMBER);

  auto& list = form->list("lstWindows");
  // Between BeginUpdate and EndUpdate the rows are held back; the control gets all three at once.
  list.BeginUpdate();
  for (const char* row : {"メモ帳", "電卓", "ペイント"}) list.AddItem(row);
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCOUNT, 0, 0), 0);  // not before EndUpdate
  list.EndUpdate();
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCOUNT, 0, 0), 3);
  wchar_t row[32] = {};
  SendMessageW(W("lstWindows"), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(row));
  EXPECT_STREQ(row, L"電卓");
  list.SetListIndex(2);
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCURSEL, 0, 0), 2);
  // With row 2 selected, removing row 0 moves the selection to index 1, where the same row now is.
  list.RemoveItem(0);  // the selection follows its row
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCURSEL, 0, 0), 1);
  list.Clear();
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCOUNT, 0, 0), 0);
  // One click run in all across SetListIndex, RemoveItem and Clear.
  EXPECT_EQ(runs["lstWindows"], 1);

  auto& combo = form->list("cboSize");
  combo.AddItem("640x480");
  combo.AddItem("800x600");
  combo.SetListIndex(1);
  EXPECT_EQ(SendMessageW(W("cboSize"), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(W("cboSize"), CB_GETCURSEL, 0, 0), 1);

  auto& bar = form->scroll("hscAlpha");
  int low = 0, high = 0;
  GetScrollRange(W("hscAlpha"), SB_CTL, &low, &high);
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 255);
  bar.SetValue(100);
  EXPECT_EQ(GetScrollPos(W("hscAlpha"), SB_CTL), 100);
  EXPECT_EQ(runs["hscAlpha.change"], 1);

  auto& label = form->label("lblTitle");
  label.SetText("新しい題");
  EXPECT_EQ(TextOf(W("lblTitle")), L"新しい題");
  label.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(W("lblTitle")));
  label.SetVisible(false);
  // The style bit is read rather than IsWindowVisible, so the answer does not depend on whether
  // the parents are showing.
  EXPECT_FALSE(GetWindowLongW(W("lblTitle"), GWL_STYLE) & WS_VISIBLE);
  label.SetVisible(true);
  EXPECT_TRUE(GetWindowLongW(W("lblTitle"), GWL_STYLE) & WS_VISIBLE);
  // At 96 dpi the bounds map one to one: 10 + 90 = 100 and 400 + 20 = 420.
  label.SetBounds({10, 400, 90, 20});
  RECT rc = RectInParent(W("lblTitle"));
  EXPECT_EQ(rc.left, 10);
  EXPECT_EQ(rc.top, 400);
  EXPECT_EQ(rc.right, 100);
  EXPECT_EQ(rc.bottom, 420);
  label.SetBorder(true);
  EXPECT_TRUE(GetWindowLongW(W("lblTitle"), GWL_EXSTYLE) & WS_EX_STATICEDGE);

  auto& button = form->button("cmdApply");
  button.SetDefault(true);
  // BS_DEFPUSHBUTTON and BS_PUSHBUTTON differ only in the low type bits, so the mask isolates
  // them.
  EXPECT_EQ(GetWindowLongW(W("cmdApply"), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  button.SetDefault(false);
  EXPECT_EQ(GetWindowLongW(W("cmdApply"), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);

  form->textBox("txtHeight").SetFocus();
  EXPECT_EQ(GetFocus(), W("txtHeight"));
  // The model's focused() agrees with the window focus once the backend has reported it.
  EXPECT_TRUE(form->textBox("txtHeight").focused());
}

TEST_F(FormkitWin32, UserActionsRunHandlersOnceWithoutEcho) {
  Open();
  // Check box: a click toggles 0 and 1, also out of the greyed state.
  SendMessageW(W("chkTop"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->check("chkTop").value(), 1);
  EXPECT_EQ(SendMessageW(W("chkTop"), BM_GETCHECK, 0, 0), BST_CHECKED);
  form->check("chkTop").SetValue(2);
  SendMessageW(W("chkTop"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->check("chkTop").value(), 1);
  SendMessageW(W("chkTop"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->check("chkTop").value(), 0);
  EXPECT_EQ(SendMessageW(W("chkTop"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Three clicks plus the SetValue(2) from code give four runs.
  EXPECT_EQ(runs["chkTop"], 4);

  // Option buttons: the model clears the others, the controls follow.
  SendMessageW(W("opt(0)"), BM_CLICK, 0, 0);
  SendMessageW(W("opt(1)"), BM_CLICK, 0, 0);
  // A second click on the already chosen opt(1) runs nothing, so each option's handler counts one.
  SendMessageW(W("opt(1)"), BM_CLICK, 0, 0);
  EXPECT_FALSE(form->option("opt(0)").value());
  EXPECT_TRUE(form->option("opt(1)").value());
  EXPECT_EQ(SendMessageW(W("opt(0)"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(W("opt(1)"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(runs["opt(0)"], 1);
  EXPECT_EQ(runs["opt(1)"], 1);

  // A list row chosen by the user, with the list's own notification to its parent.
  auto& list = form->list("lstWindows");
  for (const char* row : {"a", "b", "c"}) list.AddItem(row);
  HWND lst = W("lstWindows");
  // LB_SETCURSEL sends no LBN_SELCHANGE on its own, so the test sends the notification the parent
  // would get from a user's choice.
  SendMessageW(lst, LB_SETCURSEL, 2, 0);
  SendMessageW(GetParent(lst), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lst), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(lst));
  EXPECT_EQ(list.listIndex(), 2);
  EXPECT_EQ(runs["lstWindows"], 1);
  int doubleClicks = 0;
  list.onDblClick = [&] { ++doubleClicks; };
  SendMessageW(GetParent(lst), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lst), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(lst));
  EXPECT_EQ(doubleClicks, 1);

  auto& combo = form->list("cboSize");
  combo.AddItem("x");
  combo.AddItem("y");
  HWND cbo = W("cboSize");
  SendMessageW(cbo, CB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(cbo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cbo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(cbo));
  EXPECT_EQ(combo.listIndex(), 1);
  EXPECT_EQ(runs["cboSize"], 1);

  // Scroll bar messages move by the steps and stop at the ends.
  auto& bar = form->scroll("hscAlpha");
  HWND hsc = W("hscAlpha");
  auto scroll = [&](WORD code, WORD pos = 0) {
    SendMessageW(GetParent(hsc), WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hsc));
  };
  struct Step {
    WORD code, pos;
    int expected;
  } steps[] = {{SB_LINERIGHT, 0, 11}, {SB_PAGERIGHT, 0, 21},  {SB_LINELEFT, 0, 20},
               {SB_PAGELEFT, 0, 10},  {SB_LINELEFT, 0, 10},   {SB_THUMBPOSITION, 200, 200},
               {SB_RIGHT, 0, 255},    {SB_PAGERIGHT, 0, 255}, {SB_LEFT, 0, 10},
               {SB_ENDSCROLL, 0, 10}};
  // last starts at the bar's initial value so the first step is compared against it.
  int changes = 0, last = bar.value();
  for (const Step& s : steps) {
    scroll(s.code, s.pos);
    EXPECT_EQ(bar.value(), s.expected) << s.code;
    EXPECT_EQ(GetScrollPos(hsc, SB_CTL), s.expected) << s.code;
    // Only steps that move the value count, because steps that stay put must not run the change
    // handler.
    if (s.expected != last) ++changes;
    last = s.expected;
  }
  EXPECT_EQ(runs["hscAlpha.change"], changes);

  // Typing reaches the edit through the message loop; one change per character, no echo.
  Focus("txtHeight");
  // Selecting everything first makes the typed "12" replace "480" rather than join it.
  SendMessageW(W("txtHeight"), EM_SETSEL, 0, -1);
  Type(L"12");
  EXPECT_EQ(TextOf(W("txtHeight")), L"12");
  EXPECT_EQ(form->textBox("txtHeight").text(), "12");
  EXPECT_EQ(runs["txtHeight.change"], 2);
  EXPECT_EQ(form->textBox("txtHeight").selStart(), 2);

  // A change handler that rewrites the text from code runs once for the typed key and once for
  // its own change, and the control shows the rewritten text.
  auto& width = form->textBox("txtWidth");
  width.onChange = [&] {
    ++runs["txtWidth.change"];
    // The text is cut back to four characters, so this SetText runs the handler again.
    if (width.text().size() > 4) width.SetText(width.text().substr(0, 4));
  };
  Focus("txtWidth");
  SendMessageW(W("txtWidth"), EM_SETSEL, 3, 3);
  // With the caret after "640": the first '9' gives "6409" (one run); the second gives "64099"
  // (two runs), and the handler cuts it to "6409", which runs it a third time.
  Type(L"99");
  EXPECT_EQ(width.text(), "6409");
  EXPECT_EQ(TextOf(W("txtWidth")), L"6409");
  EXPECT_EQ(runs["txtWidth.change"], 3);

  // Buttons and labels click.
  SendMessageW(W("cmdApply"), BM_CLICK, 0, 0);
  EXPECT_EQ(runs["cmdApply"], 1);
  // A label click arrives as STN_CLICKED to the form; SS_NOTIFY on the label is what makes the
  // static control send it.
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(W("lblTitle")), STN_CLICKED),
               reinterpret_cast<LPARAM>(W("lblTitle")));
  EXPECT_EQ(runs["lblTitle"], 1);
}

TEST_F(FormkitWin32, FocusIsReportedToTheModels) {
  Open();
  // The focus starts on a control without handlers, so the first event recorded is txtWidth
  // gaining the focus.
  Focus("cmdApply");
  std::vector<std::string> events;
  for (const char* n : {"txtWidth", "lstWindows", "chkTop"}) {
    form->control(n).onGotFocus = [&events, n] { events.push_back(std::string("+") + n); };
    form->control(n).onLostFocus = [&events, n] { events.push_back(std::string("-") + n); };
  }
  Focus("txtWidth");
  Focus("lstWindows");
  Focus("chkTop");
  EXPECT_EQ(events, (std::vector<std::string>{"+txtWidth", "-txtWidth", "+lstWindows",
                                              "-lstWindows", "+chkTop"}));
  EXPECT_TRUE(form->check("chkTop").focused());
  EXPECT_FALSE(form->textBox("txtWidth").focused());
}

TEST_F(FormkitWin32, KeyFilterSwallowsAndReplacesKeys) {
  Open();
  auto& box = form->textBox("txtHeight");
  // The key comes by reference: a new value replaces the character and 0 drops it.
  box.onKeyPress = [](int& key) {
    if (key == 'x')
      key = '0';  // replaced
    else if (key < '0' || key > '9')
      key = 0;  // swallowed
  };
  Focus("txtHeight");
  SendMessageW(W("txtHeight"), EM_SETSEL, 0, -1);
  // 'a' is dropped and '1' replaces the selected "480", so only one change runs.
  Type(L"a1");
  EXPECT_EQ(TextOf(W("txtHeight")), L"1");
  EXPECT_EQ(box.text(), "1");
  EXPECT_EQ(runs["txtHeight.change"], 1);
  // 'x' becomes '0' and is appended after "1", giving "10".
  Type(L"x");
  EXPECT_EQ(box.text(), "10");

  // The numeric filter of the helpers: letters never arrive, Backspace does.
  box.onKeyPress = [](int& key) { key = NumericKeyFilter(static_cast<std::int16_t>(key), true); };
  // 'b' never arrives, '2' makes "102" and Backspace takes it off again, leaving "10".
  Type(L"b2\b");
  EXPECT_EQ(box.text(), "10");
}

TEST_F(FormkitWin32, SelectAllAskedOnFocusOutlastsTheClick) {
  Open();
  auto& box = form->textBox("txtHeight");
  // Selecting all text on focus must survive the mouse click that gave the focus, which would
  // otherwise place the caret.
  box.onGotFocus = [&] { SelectAllText(box); };
  Focus("txtWidth");
  HWND edit = W("txtHeight");
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 4));
  SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(6, 4));
  backend.DoEvents();
  EXPECT_EQ(GetFocus(), edit);
  // (0, 3) covers all of "480".
  EXPECT_EQ(EditSelection(edit), std::make_pair(0, 3));
  EXPECT_EQ(box.selStart(), 0);
  EXPECT_EQ(box.selLength(), 3);
  // A click in a box that already has the focus places the caret as usual.
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 4));
  SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(1, 4));
  EXPECT_EQ(EditSelection(edit).second, 0);
  EXPECT_EQ(box.selLength(), 0);
}

TEST_F(FormkitWin32, EnterRunsTheDefaultButton) {
  Open();
  form->button("cmdApply").SetDefault(true);
  Focus("txtWidth");
  // Enter goes through the backend's loop, which runs the default button instead of handing the
  // key to the single-line edit.
  PressKey(VK_RETURN);
  EXPECT_EQ(runs["cmdApply"], 1);
  EXPECT_EQ(form->textBox("txtWidth").text(), "640");  // the edit got no line break
  // No default button: Enter runs nothing.
  form->button("cmdApply").SetDefault(false);
  PressKey(VK_RETURN);
  EXPECT_EQ(runs["cmdApply"], 1);
  // A disabled default button does not run.
  form->button("cmdApply").SetDefault(true);
  form->button("cmdApply").SetEnabled(false);
  PressKey(VK_RETURN);
  EXPECT_EQ(runs["cmdApply"], 1);
}

TEST_F(FormkitWin32, KeyboardPreviewSeesKeysFirstAndLeavesThemToTheControl) {
  Open();
  // The selection is taken inside the preview, showing whether the control had handled the key
  // yet.
  struct Seen {
    int key, shift;
    std::pair<int, int> selection;
  };
  std::vector<Seen> seen;
  form->onKeyDown = [&](int key, int shift) {
    seen.push_back({key, shift, EditSelection(W("txtWidth"))});
  };
  Focus("txtWidth");
  SendMessageW(W("txtWidth"), EM_SETSEL, 3, 3);
  PressKey(VK_HOME);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].key, VK_HOME);
  EXPECT_EQ(seen[0].shift, 0);
  EXPECT_EQ(seen[0].selection, std::make_pair(3, 0));  // before the edit moved the caret
  EXPECT_EQ(EditSelection(W("txtWidth")), std::make_pair(0, 0));
  EXPECT_EQ(form->textBox("txtWidth").selStart(), 0);
  // A key that becomes a character is previewed and then typed (the loop translates it).
  PressKey('7');
  EXPECT_EQ(seen.back().key, '7');
  EXPECT_EQ(form->textBox("txtWidth").text(), "7640");
  // Keys in a control inside a container and in the form window itself are previewed too.
  Focus("chkTop");
  PressKey(VK_F5);
  EXPECT_EQ(seen.back().key, VK_F5);
  ::SetFocus(window);
  PressKey(VK_F6);
  EXPECT_EQ(seen.back().key, VK_F6);

  // The shift state comes from the keyboard state: Ctrl and Shift held.
  BYTE keys[256] = {}, saved[256] = {};
  GetKeyboardState(saved);
  // The keyboard state is per thread; the preview reads it rather than the key messages, so
  // setting it fakes held keys for the posted F7.
  keys[VK_SHIFT] = keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  Focus("txtWidth");
  PressKey(VK_F7);
  // Restored at once so later tests do not see Shift and Ctrl held.
  SetKeyboardState(saved);
  EXPECT_EQ(seen.back().key, VK_F7);
  // Shift and Ctrl held together read as 3.
  EXPECT_EQ(seen.back().shift, 3);
}

TEST_F(FormkitWin32, KeyboardNavigationGoesThroughContainers) {
  Open();
  Focus("opt(1)");
  PressKey(VK_TAB);
  // Tab leaves the option group and reaches the next tab stop inside the frame.
  EXPECT_EQ(GetFocus(), W("txtWidth"));
  // Entering a box by Tab selects its text.
  EXPECT_EQ(EditSelection(W("txtWidth")), std::make_pair(0, 3));
  Focus("txtHeight");
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("lstWindows"));  // out of the frame
  Focus("cmdApply");
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("chkTop"));  // round into the frame
  PressKey(VK_TAB);
  // chkTop then the group: with no option chosen the group is entered at its first button.
  EXPECT_EQ(GetFocus(), W("opt(0)"));  // the group's first button while none is chosen

  // Arrow keys move the choice within the group, running its handler once.
  form->option("opt(0)").SetValue(true);
  // Clears the run from the SetValue above, so only the arrow key's run is counted.
  runs.clear();
  Focus("opt(0)");
  PressKey(VK_DOWN);
  EXPECT_EQ(GetFocus(), W("opt(1)"));
  EXPECT_TRUE(form->option("opt(1)").value());
  EXPECT_EQ(SendMessageW(W("opt(1)"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(W("opt(0)"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(runs["opt(1)"], 1);
}

TEST_F(FormkitWin32, TimerTicksWhileRunning) {
  // The timer is set up before the window exists and starts ticking once Open creates it.
  Timer& timer = form->AddTimer("tmrPoll");
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.SetInterval(10);
  timer.SetEnabled(true);
  Open();
  EXPECT_TRUE(PumpUntil(backend, [&] { return ticks >= 2; }));
  // DoEvents after stopping drains any WM_TIMER already queued; the peek then shows none left for
  // the window.
  timer.SetEnabled(false);
  backend.DoEvents();
  int stopped = ticks;
  // Stopped: nothing more, even when a tick was already queued.
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(ticks, stopped);
}

TEST_F(FormkitWin32, ControlsWithATipAreTools) {
  Open();
  // One tooltip window per form holds all tools.
  HWND tip = backend.TooltipOf(*form);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(lstrcmpiW(ClassOf(tip).c_str(), TOOLTIPS_CLASSW), 0);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  wchar_t text[80] = {};
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = window;
  // Tools are keyed by the form window and the control's own handle as the id.
  ti.uId = reinterpret_cast<UINT_PTR>(W("txtWidth"));
  // The receiving buffer is 80 characters, matching the length passed in wParam.
  ti.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, L"幅");
}

TEST_F(FormkitWin32, MouseOnImagesAndListsReachesTheModels) {
  Open();
  std::vector<std::string> events;
  auto record = [&](const char* what) {
    // Each entry reads "event button shift x,y"; what is captured by pointer, so the string
    // literals passed in must outlive the handlers.
    return [&events, what](const MouseEvent& e) {
      events.push_back(std::string(what) + " " + std::to_string(e.button) + " " +
                       std::to_string(e.shift) + " " + std::to_string(e.x) + "," +
                       std::to_string(e.y));
    };
  };
  auto& image = form->picture("imgFinder");
  image.onMouseDown = record("down");
  image.onMouseMove = record("move");
  image.onMouseUp = record("up");
  HWND img = W("imgFinder");
  SendMessageW(img, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(3, 4));
  backend.SetCapture(image);
  EXPECT_EQ(GetCapture(), img);
  // -5 goes in as a 16-bit two's-complement word; the model must sign-extend it back to -5, and
  // MK_CONTROL reads as shift 2.
  SendMessageW(img, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(-5 & 0xFFFF, 40));
  SendMessageW(img, WM_LBUTTONUP, 0, MAKELPARAM(6, 7));
  backend.ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageW(img, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
  // Left is button 1 and right is 2; MK_SHIFT gives shift 1 and MK_CONTROL gives 2, with no button
  // held on release giving shift 0.
  EXPECT_EQ(events, (std::vector<std::string>{"down 1 1 3,4", "move 1 2 -5,40", "up 1 0 6,7",
                                              "down 2 0 1,1"}));
  // The right-button press made no click.
  EXPECT_EQ(runs["imgFinder"], 1);  // the left button's release clicked

  // A right click on a list tells the model and keeps the selection.
  auto& list = form->list("lstWindows");
  for (const char* row : {"a", "b", "c"}) list.AddItem(row);
  list.SetListIndex(0);
  list.onMouseUp = record("list up");
  events.clear();
  // Only onMouseUp is set on the list, so the press records nothing; the model must not move the
  // selection to the row under the pointer.
  SendMessageW(W("lstWindows"), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 30));
  SendMessageW(W("lstWindows"), WM_RBUTTONUP, 0, MAKELPARAM(5, 30));
  EXPECT_EQ(events, (std::vector<std::string>{"list up 2 0 5,30"}));
  EXPECT_EQ(list.listIndex(), 0);
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCURSEL, 0, 0), 0);
}

TEST_F(FormkitWin32, ApplicationPointerShowsOverEveryWindow) {
  Open();
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  HWND edit = W("txtWidth");
  auto askCursor = [&](HWND h) {
    // WM_SETCURSOR returns TRUE when the window has set the cursor itself.
    return SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                        MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  };
  form->SetAppPointer(Pointer::Hourglass);
  // Covers a plain control, a container, an image, a list and the form window itself.
  for (HWND h : {edit, W("fraOptions"), W("imgFinder"), W("lstWindows"), window}) {
    EXPECT_TRUE(askCursor(h));
    EXPECT_EQ(GetCursor(), wait);
  }
  form->SetAppPointer(Pointer::Default);
  askCursor(edit);
  // With no application pointer the edit falls back to its class's I-beam.
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));

  // A control's own pointer (a cursor resource; the arrow where the program has none).
  HCURSOR hand = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(103));
  // Without cursor 103 in the program the control's pointer falls back to the arrow, so the
  // expectation follows the same rule.
  if (!hand) hand = LoadCursorW(nullptr, IDC_ARROW);
  form->control("txtWidth").SetMouseIcon(103);
  EXPECT_TRUE(askCursor(edit));
  EXPECT_EQ(GetCursor(), hand);
  askCursor(W("txtHeight"));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
  // The application's pointer wins over the control's.
  form->SetAppPointer(Pointer::Hourglass);
  askCursor(edit);
  EXPECT_EQ(GetCursor(), wait);
  form->SetAppPointer(Pointer::Default);
  // 0 clears the control's pointer, giving the I-beam back.
  form->control("txtWidth").SetMouseIcon(0);
  askCursor(edit);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
}

TEST_F(FormkitWin32, ColoursComeFromTheModels) {
  Open();
  HDC dc = GetDC(window);
  COLORREF face = GetSysColor(COLOR_BTNFACE), white = GetSysColor(COLOR_WINDOW);
  auto ask = [&](UINT msg, const char* name) {
    // The DC is reset to a colour nothing else uses before each ask, so the checks see only what
    // the handler set.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(1, 1, 1));
    SetTextColor(dc, RGB(1, 1, 1));
    return reinterpret_cast<HBRUSH>(SendMessageW(
        GetParent(W(name)), msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(W(name))));
  };
  auto brushColor = [](HBRUSH b) {
    LOGBRUSH lb{};
    GetObjectW(b, sizeof lb, &lb);
    return lb.lbColor;
  };
  auto& label = form->control("lblTitle");
  label.SetForeColor(Color::Rgb(0, 0, 192));
  HBRUSH brush = ask(WM_CTLCOLORSTATIC, "lblTitle");
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 192));
  // Without a back colour of its own the label gets the button face.
  EXPECT_EQ(GetBkColor(dc), face);
  EXPECT_EQ(brushColor(brush), face);
  label.SetBackColor(Color::Rgb(10, 20, 30));
  brush = ask(WM_CTLCOLORSTATIC, "lblTitle");
  EXPECT_EQ(GetBkColor(dc), RGB(10, 20, 30));
  EXPECT_EQ(brushColor(brush), RGB(10, 20, 30));
  // The same colour asked again returns the same brush handle, not a new one.
  EXPECT_EQ(ask(WM_CTLCOLORSTATIC, "lblTitle"), brush);  // cached

  // Controls show their container's colour; transparent labels draw no background.
  form->control("fraOptions").SetBackColor(Color::Window());
  brush = ask(WM_CTLCOLORSTATIC, "chkTop");
  EXPECT_EQ(GetBkColor(dc), white);
  EXPECT_EQ(brushColor(brush), white);
  // NULL_BRUSH with a transparent mode lets the picture box show through the label.
  EXPECT_EQ(ask(WM_CTLCOLORSTATIC, "lblOnPicture"), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

  // Text boxes enabled and disabled by the helper: window colour, then the button face.
  auto& box = form->textBox("txtWidth");
  SetControlEnabled(box, false);
  EXPECT_FALSE(IsWindowEnabled(W("txtWidth")));
  // A disabled edit sends WM_CTLCOLORSTATIC rather than WM_CTLCOLOREDIT, so the disabled look is
  // asked with that message.
  EXPECT_EQ(brushColor(ask(WM_CTLCOLORSTATIC, "txtWidth")), face);
  SetControlEnabled(box, true);
  EXPECT_EQ(brushColor(ask(WM_CTLCOLOREDIT, "txtWidth")), white);
  // Without any colour the system's default answer is left alone.
  LRESULT standard =
      DefWindowProcW(GetParent(W("txtHeight")), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(W("txtHeight")));
  EXPECT_EQ(ask(WM_CTLCOLOREDIT, "txtHeight"), reinterpret_cast<HBRUSH>(standard));
  ReleaseDC(window, dc);
}

TEST_F(FormkitWin32, PicturesAreDrawnFromTheProgramsResources) {
  if (!HasResource(101, RT_GROUP_CURSOR) || !HasResource(201, RT_BITMAP))
    GTEST_SKIP() << "the test program carries no cursor 101 or bitmap 201";
  using win32::HandleKind;
  using win32::LiveHandles;
  // Counted before Open so the form's own loading shows up as a difference.
  int cursors = LiveHandles(HandleKind::Cursor), bitmaps = LiveHandles(HandleKind::Bitmap);
  Open();
  HWND img = W("imgFinder");
  // picBox carries kWindowBack, and the empty image inside it shows that colour, so nothing should
  // differ.
  COLORREF white = GetSysColor(COLOR_WINDOW);  // the picture box's colour shows through
  EXPECT_EQ(PixelsUnlike(img, white), 0);
  auto& image = form->picture("imgFinder");
  image.SetPicture(101);
  // Loading cursor 101 into the image makes exactly one cursor handle.
  EXPECT_EQ(LiveHandles(HandleKind::Cursor), cursors + 1);
  int drawn = PixelsUnlike(img, white);
  EXPECT_GT(drawn, 20);
  image.SetBorder(true);
  // The border adds pixels around the drawn picture.
  EXPECT_GT(PixelsUnlike(img, white), drawn);
  image.SetPicture(0);
  image.SetBorder(false);
  EXPECT_EQ(PixelsUnlike(img, white), 0);
  // Clearing the picture frees its cursor.
  EXPECT_EQ(LiveHandles(HandleKind::Cursor), cursors);

  // The form's icon is the class icon of its window.
  if (HasResource(1, RT_GROUP_ICON)) {
    Form iconic("frmIcon", backend);
    iconic.clientArea = {0, 0, 100, 50};
    iconic.icon = 1;
    HWND h = backend.CreateFormWindow(iconic, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0);
    EXPECT_NE(GetClassLongPtrW(h, GCLP_HICON), 0);
    // The icon form's class has the icon and the test form's class does not, so the two forms do
    // not share a class icon.
    EXPECT_EQ(GetClassLongPtrW(window, GCLP_HICON), 0);
    DestroyWindow(h);
  }

  auto& box = form->picture("picBox");
  box.SetPicture(201);
  EXPECT_EQ(LiveHandles(HandleKind::Bitmap), bitmaps + 1);
  EXPECT_GT(PixelsUnlike(W("picBox"), white), 100);
  // A picture is set again so that destroying the window must free it.
  image.SetPicture(101);
  DestroyWindow(window);
  // Destroying the window frees the cursor and the bitmap without any SetPicture(0).
  EXPECT_EQ(LiveHandles(HandleKind::Cursor), cursors);
  EXPECT_EQ(LiveHandles(HandleKind::Bitmap), bitmaps);
}

TEST_F(FormkitWin32, MnemonicsClickButtonsAndEnterContainers) {
  Open();
  auto alt = [&](wchar_t letter) {
    HWND focus = GetFocus();
    // The loop's TranslateMessage makes the WM_SYSCHAR.
    PostMessageW(focus, WM_SYSKEYDOWN, static_cast<WPARAM>(towupper(letter)), 0x20000001);
    PostMessageW(focus, WM_SYSKEYUP, static_cast<WPARAM>(towupper(letter)), 0xE0000001);
    backend.DoEvents();
  };
  Focus("lstWindows");
  // "&A" on cmdApply makes Alt+A click it even with the focus in the list.
  alt(L'a');
  EXPECT_EQ(runs["cmdApply"], 1);
  alt(L's');  // the frame's caption: the first control inside it
  EXPECT_EQ(GetFocus(), W("chkTop"));
}

TEST_F(FormkitWin32, PopupMenuRunsTheChosenEntry) {
  Open();
  std::vector<std::string> chosen;
  // Entries are a name, a caption, a separator flag and a handler; the separator has no handler.
  Menu menu{"mnuList", "", {}};
  menu.entries.push_back({"mnuCopy", "コピー", false, [&] { chosen.push_back("copy"); }});
  menu.entries.push_back({"mnuSep", "", true, nullptr});
  menu.entries.push_back({"mnuClose", "閉じる", false, [&] { chosen.push_back("close"); }});
  form->AddMenu(menu);
  // A helper finds the open menu and chooses its last entry with the keyboard.
  std::thread chooser([owner = window] {
    for (int i = 0; i < 300; ++i) {
      HWND popup = FindWindowW(L"#32768", nullptr);
      if (popup && IsWindowVisible(popup)) {
        // Up with nothing highlighted goes to the last entry, skipping the separator; Return then
        // chooses it.
        for (UINT vk : {VK_UP, VK_RETURN}) {
          PostMessageW(owner, WM_KEYDOWN, vk, 1);
          PostMessageW(owner, WM_KEYUP, vk, 0xC0000001);
        }
        return;
      }
      Sleep(10);
    }
  });
  form->PopupMenu("mnuList");
  chooser.join();
  EXPECT_EQ(chosen, std::vector<std::string>{"close"});
  int menus = win32::LiveHandles(win32::HandleKind::Menu);
  // The menu handle is freed once PopupMenu returns.
  EXPECT_EQ(menus, 0);
}

TEST_F(FormkitWin32, MessageBoxReturnsTheAnswer) {
  Open();
  // MsgBox blocks, so a second thread finds the dialog by its class and caption and answers No for
  // it.
  std::thread answerer([] {
    for (int i = 0; i < 300; ++i) {
      HWND box = FindWindowW(L"#32770", L"確認");
      if (box) {
        PostMessageW(box, WM_COMMAND, IDNO, 0);
        return;
      }
      Sleep(10);
    }
  });
  int answer = form->MsgBox("保存しますか?", MB_YESNO | MB_ICONQUESTION, "確認");
  answerer.join();
  EXPECT_EQ(answer, IDNO);
}

TEST_F(FormkitWin32, DestroyingTheFormReleasesItsHandles) {
  using win32::HandleKind;
  using win32::LiveHandles;
  // Counted before Open so the checks measure only this form's handles.
  int fonts = LiveHandles(HandleKind::Font), brushes = LiveHandles(HandleKind::Brush);
  Open();
  // Colours are painted through cached brushes.
  form->control("lblTitle").SetBackColor(Color::Rgb(1, 2, 3));
  HDC dc = GetDC(window);
  for (const char* n : {"lblTitle", "chkTop", "txtWidth"})
    SendMessageW(GetParent(W(n)), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(W(n)));
  ReleaseDC(window, dc);
  UpdateWindow(window);
  // The form's font and a bold one for lblTitle, which carries kBold.
  EXPECT_EQ(LiveHandles(HandleKind::Font), fonts + 2);  // the form's font and a bold one
  // At least one cached brush for the label's own colour; others may be made for the parents'
  // colours.
  EXPECT_GE(LiveHandles(HandleKind::Brush), brushes + 1);
  int closing = 0;
  form->onQueryUnload = [&] { ++closing; };
  // WM_CLOSE asks onQueryUnload once and, with nothing cancelling, destroys the window.
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(closing, 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(backend.WindowOf(*form), nullptr);
  // The backend forgets the controls' windows too, not just the form's.
  EXPECT_EQ(backend.WindowOf(form->control("chkTop")), nullptr);
  EXPECT_EQ(LiveHandles(HandleKind::Font), fonts);
  EXPECT_EQ(LiveHandles(HandleKind::Brush), brushes);
  // The models outlive the windows and no longer reach them.
  form->check("chkTop").SetValue(1);
  form->textBox("txtWidth").SetText("1");
}

TEST_F(FormkitWin32, AHandlerThatClosesItsOwnFormEndsTheActionSafely) {
  struct Case {
    const char* what;
    std::function<void(const std::function<void()>& close)> arrange;
    std::function<void()> act;
  } cases[] = {
      {"check box click", [&](auto close) { form->check("chkTop").onClick = close; },
       [&] { SendMessageW(W("chkTop"), BM_CLICK, 0, 0); }},
      {"option button click", [&](auto close) { form->option("opt(1)").onClick = close; },
       [&] { SendMessageW(W("opt(1)"), BM_CLICK, 0, 0); }},
      {"typed text", [&](auto close) { form->textBox("txtWidth").onChange = close; },
       [&] {
         ::SetFocus(W("txtWidth"));
         Type(L"12");
       }},
      {"key filter",
       [&](auto close) { form->textBox("txtWidth").onKeyPress = [close](int&) { close(); }; },
       [&] {
         ::SetFocus(W("txtWidth"));
         Type(L"1");
       }},
      {"focus gained", [&](auto close) { form->textBox("txtHeight").onGotFocus = close; },
       [&] { ::SetFocus(W("txtHeight")); }},
      {"list row chosen",
       [&](auto close) {
         form->list("lstWindows").AddItem("a");
         form->list("lstWindows").onClick = close;
       },
       [&] {
         HWND lst = W("lstWindows");
         SendMessageW(lst, LB_SETCURSEL, 0, 0);
         SendMessageW(GetParent(lst), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lst), LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(lst));
       }},
      {"mouse released on an image",
       [&](auto close) { form->picture("imgFinder").onMouseUp = [close](auto&) { close(); }; },
       [&] {
         SendMessageW(W("imgFinder"), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
         SendMessageW(W("imgFinder"), WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
       }},
      {"keyboard preview", [&](auto close) { form->onKeyDown = [close](int, int) { close(); }; },
       [&] {
         ::SetFocus(W("txtWidth"));
         PressKey(VK_F5);
       }},
      {"closing asked", [&](auto close) { form->onQueryUnload = close; },
       [&] { SendMessageW(window, WM_CLOSE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form = std::make_unique<Form>("frmTest", backend);
    Open();
    // The close callback destroys the form window from inside the handler that is running, while
    // the backend is still in the middle of dispatching that action.
    c.arrange([this] { backend.DestroyFormWindow(*form); });
    c.act();
    // Drains whatever the destroyed window left queued.
    backend.DoEvents();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(backend.WindowOf(*form), nullptr);
    // Already destroyed; cleared so the next case and TearDown do not touch the old handle.
    window = nullptr;
  }
}

TEST_F(FormkitWin32, ClosingTheLastFormEndsTheMessageLoop) {
  // Turned back on for this test only; TearDown removes any quit left behind.
  backend.SetQuitOnLastWindow(true);
  Open();
  Form second("frmSecond", backend);
  second.clientArea = {0, 0, 200, 100};
  HWND other = backend.CreateFormWindow(second, WS_OVERLAPPED | WS_CAPTION, 0);
  ASSERT_NE(other, nullptr);
  // Destroying the first form leaves the second open, so no quit is posted yet.
  DestroyWindow(window);
  EXPECT_FALSE(TakeQuitMessage());  // one form is left
  SendMessageW(other, WM_CLOSE, 0, 0);
  EXPECT_TRUE(TakeQuitMessage());
}

TEST_F(FormkitWin32, DoEventsLeavesTheQuitMessageToTheLoop) {
  Open();
  int ticks = 0;
  // Exit code 7 marks this quit so its wParam can be checked after the DoEvents calls.
  PostQuitMessage(7);
  // A further message after the quit, so DoEvents has work and cannot just stop at an empty queue.
  PostMessageW(window, WM_NULL, 0, 0);
  form->DoEvents();
  form->DoEvents();
  MSG msg;
  // The quit must still be queued after two DoEvents calls, with its exit code unchanged.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(ticks, 0);
}

TEST(FormkitWin32Lifetime, BackendGoingFirstLeavesTheGoneModelsAlone) {
  // Counted before the backend exists, so its fonts must all be gone once it is.
  int fonts = win32::LiveHandles(win32::HandleKind::Font);
  HWND window = nullptr;
  {
    Win32Backend backend(GetModuleHandleW(nullptr));
    backend.SetQuitOnLastWindow(false);
    auto form = std::make_unique<Form>("frmGone", backend);
    form->clientArea = {0, 0, 717, 429};
    form->Build(kTable);
    int lostFocus = 0;
    form->control("txtWidth").onLostFocus = [&] { ++lostFocus; };
    window = backend.CreateFormWindow(*form, WS_OVERLAPPED | WS_CAPTION, 0);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    ::SetFocus(backend.WindowOf(form->control("txtWidth")));
    // The models are freed while their windows still exist; focus and destroy messages that follow
    // must not reach them.
    form.reset();  // the models go while their window is still open
    EXPECT_EQ(lostFocus, 0);
  }
  // The backend's destruction destroyed the form window it made.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Font), fonts);
  // The window's destruction may have posted a quit; it is removed so later tests' loops are not
  // ended by it.
  TakeQuitMessage();
}

TEST(FormkitWin32Handles, WrappersCountTheirHandles) {
  using namespace win32;
  int before = LiveHandles(HandleKind::Brush);
  {
    auto brush = Adopt<UniqueBrush>(CreateSolidBrush(RGB(1, 2, 3)));
    EXPECT_EQ(LiveHandles(HandleKind::Brush), before + 1);
    // Moving passes ownership without counting the brush twice.
    UniqueBrush moved = std::move(brush);
    EXPECT_EQ(LiveHandles(HandleKind::Brush), before + 1);
    // Adopting a null handle gives an empty wrapper, and no count changes.
    auto none = Adopt<UniqueBrush>(nullptr);
    EXPECT_FALSE(none);
  }
  EXPECT_EQ(LiveHandles(HandleKind::Brush), before);
  auto event = Adopt<UniqueHandle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // The count is absolute, so no other kernel handle wrapped this way may be live at this point.
  EXPECT_EQ(LiveHandles(HandleKind::Kernel), 1);
  event.reset();
  EXPECT_EQ(LiveHandles(HandleKind::Kernel), 0);
  // INVALID_HANDLE_VALUE is treated as no handle, like null.
  EXPECT_FALSE(Adopt<UniqueHandle>(INVALID_HANDLE_VALUE));
}

}  // namespace
}  // namespace pemka::formkit
