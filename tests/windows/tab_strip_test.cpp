// The tab strip against the system's tab control, hosted in a real picture-box window.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/win32/tab_strip_win32.h"

namespace pemka {
namespace {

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
    picTab.SetBounds({8, 8, 345, 373});
    strip = std::make_unique<Win32TabStrip>([this](const formkit::Control&) { return box; });
    strip->Style = 0;
    strip->HotTracking = true;
    strip->SetPictureBox(picTab);
    strip->BeforeClick = [this](bool&) {
      events.push_back("BeforeClick " + std::to_string(strip->SelectedItem()));
    };
    strip->Click = [this] { events.push_back("Click " + std::to_string(strip->SelectedItem())); };
  }
  void TearDown() override {
    strip.reset();
    DestroyWindow(form);
  }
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
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(strip->hWnd(), GWL_STYLE)) & 0xFFFFFFFF, 0x54001040u);
  RECT client{}, tab{};
  GetClientRect(box, &client);
  GetClientRect(strip->hWnd(), &tab);
  EXPECT_EQ(tab.right, client.right);
  EXPECT_EQ(tab.bottom, client.bottom);
}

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
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeClick 1", "Click 2"}));
}

TEST_F(TabStripTest, ANotificationInsideAnEventHandlerRaisesNothingAgain) {
  strip->TabsAdd(0, "a");
  strip->TabsAdd(1, "b");
  strip->Click = [this] {
    events.push_back("Click");
    NMHDR again{strip->hWnd(), 0, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(box, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&again));
  };
  ClickTab(1);
  EXPECT_EQ(events, (std::vector<std::string>{"BeforeClick 1", "Click"}));
}

TEST_F(TabStripTest, ResizingTheBoxResizesTheControlAndItsDisplayArea) {
  strip->TabsAdd(0, "a");
  float width = strip->ClientWidth();
  MoveWindow(box, 8, 8, 445, 373, TRUE);
  RECT tab{};
  GetClientRect(strip->hWnd(), &tab);
  EXPECT_EQ(tab.right, 445);
  EXPECT_NEAR(strip->ClientWidth() - width, 100 * 15.0f, 0.5f);
}

TEST_F(TabStripTest, TheEndUnhooksTheBoxAndDestroysTheControl) {
  HWND tab = strip->hWnd();
  strip.reset();
  EXPECT_FALSE(IsWindow(tab));
  // The box works on without the object.
  NMHDR stray{tab, 0, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(box, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&stray));
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace pemka
