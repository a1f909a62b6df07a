// The tab strip against the system's tab control, hosted in a real picture-box window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"
#include "mainwindow/win32/tab_strip_win32.h"

namespace pemka {
namespace {

// Registers the host window class on the first call only, through a function-local static, and
// returns the same name on every later call. The class's procedure is DefWindowProcW, so any
// handling of WM_NOTIFY on the box seen in these tests comes from the strip itself.
const wchar_t* HostClass() {
  static const wchar_t* name = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PemkaTabStripTestHost";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    return L"PemkaTabStripTestHost";
  }();
  return name;
}

// Uses a bare top-level window holding a child "box" that stands for the picture box, with no form
// kit backend behind it. The events list records each BeforeClick and Click with the selected item
// as it stands while that handler runs.
class TabStripTest : public ::testing::Test {
 protected:
  HWND form = nullptr;
  HWND box = nullptr;
  formkit::Picture picTab{"picTab", formkit::Kind::PictureBox};
  std::unique_ptr<Win32TabStrip> strip;
  std::vector<std::string> events;

  void SetUp() override {
    form = CreateWindowExW(0, HostClass(), L"tab strip test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                           50, 720, 460, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    box = CreateWindowExW(0, HostClass(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 8, 8, 345,
                          373, form, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Sets the picture's bounds to the box window's own position and size, so the display area the
    // strip reports can be checked against these pixel numbers.
    picTab.SetBounds({8, 8, 345, 373});
    // Makes the lookup ignore the control it is given and always answer with box.
    strip = std::make_unique<Win32TabStrip>([this](const formkit::Control&) { return box; });
    strip->Style = 0;
    strip->HotTracking = true;
    strip->SetPictureBox(picTab);
    // Records the selection as it is before the change and leaves the cancel flag alone, so every
    // change goes through.
    strip->BeforeClick = [this](bool&) {
      events.push_back("BeforeClick " + std::to_string(strip->SelectedItem()));
    };
    strip->Click = [this] { events.push_back("Click " + std::to_string(strip->SelectedItem())); };
  }
  void TearDown() override {
    // Resets the strip before the form is destroyed, so its own end runs while box still exists.
    strip.reset();
    DestroyWindow(form);
  }
  // Clicks the middle of the tab at a 0-based index of the system control, by sending the button
  // down and up straight to it. TCM_GETITEMRECT answers in the control's client coordinates, which
  // is what WM_LBUTTONDOWN expects. For example, ClickTab(1) hits the second tab, which the strip
  // numbers as item 2.
  void ClickTab(int index) {
    RECT r{};
    SendMessageW(strip->hWnd(), TCM_GETITEMRECT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageW(strip->hWnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(strip->hWnd(), WM_LBUTTONUP, 0, at);
  }
};

TEST_F(TabStripTest, CreatesTheSystemControlInsideThePictureBox) {
  ASSERT_NE(strip->hWnd(), nullptr);
  EXPECT_EQ(GetParent(strip->hWnd()), box);
  wchar_t cls[64];
  GetClassNameW(strip->hWnd(), cls, 64);
  EXPECT_STREQ(cls, L"SysTabControl32");
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(strip->hWnd(), GWL_STYLE)) & 0xFFFFFFFF, 0x54011040u);
  RECT client{}, tab{};
  GetClientRect(box, &client);
  GetClientRect(strip->hWnd(), &tab);
  EXPECT_EQ(tab.right, client.right);
  EXPECT_EQ(tab.bottom, client.bottom);
}

// Checks measures in units of 15 per pixel, so the box's 8-pixel offset is 120. The first TabsAdd,
// asked for position 1 on an empty strip, appends at index 0; after that the selection reads 1.
// The height bound is the box's 373 pixels less how far the top lies below the box's edge, plus 1
// of slack.
TEST_F(TabStripTest, TabsAreNumberedFromOneAndTheDisplayAreaLiesBelowTheTabRow) {
  float topBefore = strip->ClientTop();
  EXPECT_EQ(strip->TabsAdd(1, "ウィンドウをドラッグ＆ドロップで指定"),
            0);  // beyond the end appends
  EXPECT_EQ(strip->TabsAdd(2, "ウィンドウ一覧から指定"), 1);
  EXPECT_EQ(strip->SelectedItem(), 1);
  EXPECT_GT(strip->ClientTop(), 8 * 15.0f);
  EXPECT_GE(strip->ClientTop(), topBefore);
  EXPECT_GE(strip->ClientLeft(), 8 * 15.0f);
  EXPECT_LT(strip->ClientHeight(), 373 * 15.0f - (strip->ClientTop() - 8 * 15.0f) + 1);
  EXPECT_LT(strip->ClientWidth(), 345 * 15.0f);
  EXPECT_GT(strip->ClientWidth(), 300 * 15.0f);
}

TEST_F(TabStripTest, SettingTheSelectionRaisesNoEvent) {
  strip->TabsAdd(0, "a");
  strip->TabsAdd(1, "b");
  // Uses 1-based numbering: 2 names the second of two tabs, and 7 is ignored, keeping 2.
  strip->SetSelectedItem(2);
  EXPECT_EQ(strip->SelectedItem(), 2);
  strip->SetSelectedItem(7);  // names no tab
  EXPECT_EQ(strip->SelectedItem(), 2);
  strip->SetSelectedItem(1);
  EXPECT_TRUE(events.empty());
}

TEST_F(TabStripTest, AUserClickRaisesBeforeClickThenClickWithTheNewTabSelected) {
  strip->TabsAdd(0, "a");
  strip->TabsAdd(1, "b");
  ClickTab(1);
  // The handlers bracket the change: BeforeClick still sees tab 1, and Click already sees tab 2.
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeClick 1", "Click 2"}));
}

TEST_F(TabStripTest, ANotificationInsideAnEventHandlerRaisesNothingAgain) {
  strip->TabsAdd(0, "a");
  strip->TabsAdd(1, "b");
  strip->Click = [this] {
    events.push_back("Click");
    // Sends a TCN_SELCHANGE to box, as the control would send it. Because it arrives while Click
    // is running, the strip raises nothing for it, so "Click" appears once.
    NMHDR again{strip->hWnd(), 0, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(box, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&again));
  };
  ClickTab(1);
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeClick 1", "Click"}));
}

TEST_F(TabStripTest, TabReachesTheControlThroughItsBox) {
  strip->TabsAdd(0, "a");
  HWND before = CreateWindowExW(0, L"BUTTON", L"before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 400, 8,
                                80, 25, form, nullptr, GetModuleHandleW(nullptr), nullptr);
  // The button was made after box, so it sits below it in z-order. Moving it to the top makes box
  // the next stop after it for Tab.
  SetWindowPos(before, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // before the box
  SetForegroundWindow(form);
  SetFocus(before);
  ASSERT_EQ(GetFocus(), before);
  MSG tab{before, WM_KEYDOWN, VK_TAB, 1, 0, {}};
  EXPECT_TRUE(IsDialogMessageW(form, &tab));
  EXPECT_EQ(GetFocus(), strip->hWnd());
  // Tab moves only the focus into the control and changes no selection, so no handler runs.
  EXPECT_TRUE(events.empty());
}

TEST_F(TabStripTest, ResizingTheBoxResizesTheControlAndItsDisplayArea) {
  strip->TabsAdd(0, "a");
  float width = strip->ClientWidth();
  MoveWindow(box, 8, 8, 445, 373, TRUE);
  RECT tab{};
  GetClientRect(strip->hWnd(), &tab);
  EXPECT_EQ(tab.right, 445);
  // Widening box by 100 pixels adds 100 × 15 = 1500 to ClientWidth.
  EXPECT_NEAR(strip->ClientWidth() - width, 100 * 15.0f, 0.5f);
}

TEST_F(TabStripTest, TheEndUnhooksTheBoxAndDestroysTheControl) {
  HWND tab = strip->hWnd();
  strip.reset();
  EXPECT_FALSE(IsWindow(tab));
  // The box works on without the object.
  NMHDR stray{tab, 0, static_cast<UINT>(TCN_SELCHANGE)};
  // After the object is gone, box's messages run only its default procedure, so a stray
  // notification raises nothing.
  SendMessageW(box, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&stray));
  EXPECT_TRUE(events.empty());
}

// The strip on a form of the form kit, as the main window holds it: a check box before the
// tab page's picture box, a button after it, keys going through the backend's message loop.
class TabStripOnFormTest : public ::testing::Test {
 protected:
  formkit::Win32Backend backend{GetModuleHandleW(nullptr)};
  formkit::Form form{"frmTabs", backend};
  HWND window = nullptr;
  std::unique_ptr<Win32TabStrip> strip;
  std::vector<std::string> events;
  // Copied into BeforeClick's cancel flag, so a test can refuse the change.
  bool refuse = false;

  void SetUp() override {
    static const formkit::LayoutRow kTable[] = {
        {"chkBefore", formkit::Kind::CheckBox, nullptr, {8, 8, 150, 17}, "前"},
        {"picTab", formkit::Kind::PictureBox, nullptr, {8, 32, 345, 200}},
        {"cmdAfter", formkit::Kind::Button, nullptr, {8, 240, 100, 25}, "後"},
    };
    backend.SetQuitOnLastWindow(false);
    form.clientArea = {0, 0, 400, 280};
    form.Build(kTable);
    window = backend.CreateFormWindow(form, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0);
    ASSERT_NE(window, nullptr);
    strip = std::make_unique<Win32TabStrip>(
        [this](const formkit::Control& c) { return backend.WindowOf(c); });
    strip->HotTracking = true;
    strip->SetPictureBox(form.control("picTab"));
    // Adds three tabs "a", "b" and "c" at indexes 0 to 2; the strip's items are 1 to 3.
    for (int i = 0; i < 3; ++i) strip->TabsAdd(i, std::string(1, static_cast<char>('a' + i)));
    strip->BeforeClick = [this](bool& cancel) {
      events.push_back("BeforeClick " + std::to_string(strip->SelectedItem()));
      cancel = refuse;
    };
    strip->Click = [this] { events.push_back("Click " + std::to_string(strip->SelectedItem())); };
    // Shows the window and makes it the foreground window before pumping, so focus and keyboard
    // input act on it.
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    backend.DoEvents();
  }
  void TearDown() override {
    strip.reset();
    DestroyWindow(window);
  }
  HWND W(const char* name) { return backend.WindowOf(form.control(name)); }
  // A key pressed in the focused window with the modifiers held, through the message loop.
  void Press(std::initializer_list<UINT> held, UINT vk) {
    // Marks the held keys down (high bit 0x80) only while the posted keys are handled, then puts
    // back the real keyboard state. The key-up lParam sets the previous-state and transition bits
    // with a repeat count of 1, as a release carries.
    BYTE keys[256] = {}, saved[256] = {};
    GetKeyboardState(saved);
    for (UINT k : held) keys[k] = 0x80;
    SetKeyboardState(keys);
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
    backend.DoEvents();
    SetKeyboardState(saved);
  }
};

// Expects Tab to go check box, tab control, button, and Shift+Tab to go back. Focus moves never
// change the selection, which stays at item 1.
TEST_F(TabStripOnFormTest, TabReachesTheTabControlBetweenItsNeighbours) {
  SetFocus(W("chkBefore"));
  Press({}, VK_TAB);
  EXPECT_EQ(GetFocus(), strip->hWnd());
  Press({}, VK_TAB);
  EXPECT_EQ(GetFocus(), W("cmdAfter"));
  Press({VK_SHIFT}, VK_TAB);
  EXPECT_EQ(GetFocus(), strip->hWnd());
  EXPECT_EQ(strip->SelectedItem(), 1);
  EXPECT_TRUE(events.empty());
}

// The steps wrap around at both ends: Ctrl+Tab from 3 goes to 1, and Ctrl+Shift+Tab from 1 goes to
// 3. Focus stays on the check box throughout, so the keys reach the strip from anywhere on the
// form.
TEST_F(TabStripOnFormTest, CtrlTabAndCtrlPageKeysTurnTheTabsAsAClickDoes) {
  struct Step {
    const char* keys;
    std::initializer_list<UINT> held;
    UINT vk;
    int selected;
  } steps[] = {
      {"Ctrl+Tab", {VK_CONTROL}, VK_TAB, 2},
      {"Ctrl+PageDown", {VK_CONTROL}, VK_NEXT, 3},
      {"Ctrl+Tab on the last", {VK_CONTROL}, VK_TAB, 1},
      {"Ctrl+Shift+Tab on the first", {VK_CONTROL, VK_SHIFT}, VK_TAB, 3},
      {"Ctrl+PageUp", {VK_CONTROL}, VK_PRIOR, 2},
  };
  SetFocus(W("chkBefore"));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    const int from = strip->SelectedItem();
    events.clear();
    Press(step.held, step.vk);
    EXPECT_EQ(strip->SelectedItem(), step.selected);
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeClick " + std::to_string(from),
                                                "Click " + std::to_string(step.selected)}));
    EXPECT_EQ(GetFocus(), W("chkBefore"));  // the keys move no focus
  }
  // A refused change leaves the tab.
  refuse = true;
  events.clear();
  Press({VK_CONTROL}, VK_TAB);
  // The refused Ctrl+Tab leaves item 2, and only BeforeClick is recorded.
  EXPECT_EQ(strip->SelectedItem(), 2);
  EXPECT_EQ(events, std::vector<std::string>{"BeforeClick 2"});
  // A control that the new tab hides hands the focus to the tab control.
  refuse = false;
  // Makes Click hide the focused button, so the strip must place the focus on its own control.
  strip->Click = [this] { form.control("cmdAfter").SetVisible(false); };
  SetFocus(W("cmdAfter"));
  Press({VK_CONTROL}, VK_NEXT);
  EXPECT_EQ(strip->SelectedItem(), 3);
  EXPECT_EQ(GetFocus(), strip->hWnd());
}

}  // namespace
}  // namespace pemka
