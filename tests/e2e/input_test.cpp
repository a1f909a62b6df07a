// The driver's user input arrives as a user's would: clicks where asked, keys in order with
// their modifiers, text as characters. Checked on a window of this process, which records what
// it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/input.h"
#include "driver/wait.h"

namespace pemka::e2e {
namespace {

struct Received {
  std::vector<POINT> clicks;  // client coordinates of WM_LBUTTONDOWN
  int rightClicks = 0;
  int doubleClicks = 0;
  std::vector<WPARAM> keyDowns;
  bool controlWasDown = false;  // during the last key down that was not Ctrl itself
  std::wstring text;            // WM_CHAR
};

Received* g_received = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_received) {
    switch (msg) {
      case WM_LBUTTONDOWN:
        g_received->clicks.push_back(
            {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
        break;
      case WM_LBUTTONDBLCLK:
        ++g_received->doubleClicks;
        break;
      case WM_RBUTTONUP:
        ++g_received->rightClicks;
        break;
      case WM_KEYDOWN:
        g_received->keyDowns.push_back(wp);
        if (wp != VK_CONTROL) g_received->controlWasDown = GetKeyState(VK_CONTROL) < 0;
        break;
      case WM_CHAR:
        g_received->text += static_cast<wchar_t>(wp);
        break;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    g_received = &received_;
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"PemkaE2eInputRecorder";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"input recorder",
                            WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 400, 300, nullptr, nullptr,
                            wc.hInstance, nullptr);
    ASSERT_NE(hwnd_, nullptr);
    ASSERT_TRUE(BringToFront(hwnd_));
    SetFocus(hwnd_);
  }

  void TearDown() override {
    if (hwnd_) DestroyWindow(hwnd_);
    PumpMessages();
    g_received = nullptr;
  }

  POINT ClientToScreenPoint(POINT client) {
    ClientToScreen(hwnd_, &client);
    return client;
  }

  HWND hwnd_ = nullptr;
  Received received_;
};

TEST_F(InputTest, ClickLandsOnTheScreenPointAsked) {
  const POINT targets[] = {{10, 12}, {200, 100}, {350, 220}};
  for (POINT client : targets) {
    size_t before = received_.clicks.size();
    ASSERT_TRUE(ClickAt(ClientToScreenPoint(client)));
    ASSERT_TRUE(WaitUntil([&] { return received_.clicks.size() > before; }, kActionTimeout))
        << "no click arrived for " << client.x << "," << client.y;
    // The absolute coordinates of SendInput are scaled to 0..65535; a pixel off is rounding.
    EXPECT_NEAR(received_.clicks.back().x, client.x, 1);
    EXPECT_NEAR(received_.clicks.back().y, client.y, 1);
  }
  // The pointer stays where the last click was, as a user's hand would leave it.
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_NEAR(cursor.x, ClientToScreenPoint(targets[2]).x, 1);
  EXPECT_NEAR(cursor.y, ClientToScreenPoint(targets[2]).y, 1);
}

TEST_F(InputTest, RightAndDoubleClicks) {
  POINT at = ClientToScreenPoint({100, 100});
  ASSERT_TRUE(ClickAt(at, MouseButton::kRight));
  EXPECT_TRUE(WaitUntil([&] { return received_.rightClicks == 1; }, kActionTimeout));
  ASSERT_TRUE(DoubleClickAt(ClientToScreenPoint({120, 100})));
  EXPECT_TRUE(WaitUntil([&] { return received_.doubleClicks == 1; }, kActionTimeout));
}

TEST_F(InputTest, KeysComeInOrderWithTheirModifiers) {
  ASSERT_TRUE(PressKeys({VK_CONTROL, 'Z'}));
  ASSERT_TRUE(WaitUntil([&] { return received_.keyDowns.size() >= 2; }, kActionTimeout));
  EXPECT_EQ(received_.keyDowns[0], static_cast<WPARAM>(VK_CONTROL));
  EXPECT_EQ(received_.keyDowns[1], static_cast<WPARAM>('Z'));
  EXPECT_TRUE(received_.controlWasDown);
  // Released afterwards: a following key has no Ctrl with it.
  ASSERT_TRUE(PressKeys({VK_TAB}));
  ASSERT_TRUE(WaitUntil([&] { return received_.keyDowns.size() >= 3; }, kActionTimeout));
  EXPECT_EQ(received_.keyDowns[2], static_cast<WPARAM>(VK_TAB));
  EXPECT_FALSE(received_.controlWasDown);
}

TEST_F(InputTest, TextArrivesAsCharacters) {
  const std::wstring text = L"w640 幅テスト";
  ASSERT_TRUE(TypeText(text));
  EXPECT_TRUE(WaitUntil([&] { return received_.text.size() >= text.size(); }, kActionTimeout));
  EXPECT_EQ(received_.text, text);
}

}  // namespace
}  // namespace pemka::e2e
