// The owning window subclass on real windows: it sees the window's messages while it lives, and
// is gone from the window when the object goes or when the window goes first.
#include "foundation/win32/window_subclass.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pemka {
namespace {

constexpr UINT kProbe = WM_APP + 7;

class WindowSubclassTest : public ::testing::Test {
 protected:
  HWND window = nullptr;
  std::vector<std::string> seen;

  void SetUp() override {
    window = CreateWindowExW(0, L"STATIC", L"subclass test", WS_POPUP, 0, 0, 50, 50, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
  }
  // A subclass that notes the probe and the window's end under its name and answers the probe
  // with `answer` before the rest of the chain has it.
  std::unique_ptr<win32::WindowSubclass> Hook(const std::string& name,
                                              std::optional<LRESULT> answer = std::nullopt) {
    return std::make_unique<win32::WindowSubclass>(
        window, [this, name, answer](HWND h, UINT message, WPARAM wp, LPARAM lp) -> LRESULT {
          if (message == kProbe) {
            seen.push_back(name);
            if (answer) return *answer;
          }
          if (message == WM_NCDESTROY) seen.push_back(name + " end");
          return DefSubclassProc(h, message, wp, lp);
        });
  }
};

TEST_F(WindowSubclassTest, MessagesReachItWhileItLivesAndNotAfter) {
  auto hook = Hook("a", 42);
  EXPECT_EQ(hook->window(), window);
  EXPECT_EQ(SendMessageW(window, kProbe, 0, 0), 42);
  hook.reset();
  EXPECT_EQ(SendMessageW(window, kProbe, 0, 0), 0);  // the class's own answer
  EXPECT_EQ(seen, std::vector<std::string>{"a"});
}

TEST_F(WindowSubclassTest, SeveralOnOneWindowEachRemoveOnlyThemselves) {
  auto first = Hook("first");
  auto second = Hook("second");
  SendMessageW(window, kProbe, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"second", "first"}));  // the latest comes first
  seen.clear();
  second.reset();
  SendMessageW(window, kProbe, 0, 0);
  EXPECT_EQ(seen, std::vector<std::string>{"first"});
}

TEST_F(WindowSubclassTest, AWindowThatGoesFirstTakesTheSubclassAlong) {
  auto hook = Hook("a");
  DestroyWindow(window);
  EXPECT_EQ(seen, std::vector<std::string>{"a end"});
  EXPECT_EQ(hook->window(), nullptr);
  hook.reset();  // nothing left to remove, and nothing is touched
  EXPECT_EQ(seen, std::vector<std::string>{"a end"});
}

TEST(WindowSubclass, NoWindowHooksNothing) {
  win32::WindowSubclass hook(
      nullptr, [](HWND h, UINT m, WPARAM wp, LPARAM lp) { return DefSubclassProc(h, m, wp, lp); });
  EXPECT_EQ(hook.window(), nullptr);
}

}  // namespace
}  // namespace pemka
