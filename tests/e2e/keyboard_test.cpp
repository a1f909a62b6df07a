// The main window with the keyboard alone: Tab goes round every part of it, the tab strip
// included; Ctrl+Tab and its kin turn the tabs, which brings the window list within reach.
#include <algorithm>

#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

class KeyboardTest : public PemkaTest {
 protected:
  // The windows that Tab gives the focus to, in order, pressed until it comes to one it gave
  // the focus to before (at most 60 presses).
  std::vector<HWND> TabRound() {
    std::vector<HWND> round;
    for (int i = 0; i < 60; ++i) {
      const HWND before = main_->Focus();
      if (!PressKeys({VK_TAB})) break;
      if (!WaitUntil([&] { return main_->Focus() != before; }, Millis(1000))) break;
      if (Holds(round, main_->Focus())) break;
      round.push_back(main_->Focus());
    }
    return round;
  }

  static bool Holds(const std::vector<HWND>& round, HWND h) {
    return h && std::find(round.begin(), round.end(), h) != round.end();
  }
};

TEST_F(KeyboardTest, TabGoesRoundToTheTabControl) {
  ASSERT_NE(StartPemka(), nullptr);
  ASSERT_TRUE(main_->Activate());
  ASSERT_NE(main_->TabControl(), nullptr);
  std::vector<HWND> round = TabRound();
  EXPECT_TRUE(Holds(round, main_->TabControl())) << round.size() << " windows in the round";
}

TEST_F(KeyboardTest, CtrlTabAndCtrlPageKeysTurnTheTabsAndTheListComesWithinReach) {
  StartTargets();
  HWND target = Open("resizable at 1100 500 200 150", "キーボードで選ぶ窓");
  ASSERT_NE(StartPemka(), nullptr);
  ASSERT_TRUE(main_->Activate());
  ASSERT_EQ(main_->SelectedTab(), 0);
  struct Step {
    const char* keys;
    std::initializer_list<WORD> pressed;
    int tab;
  } steps[] = {
      {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 1},
      {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, 0},
      {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, 1},
      {"Ctrl+PageUp", {VK_CONTROL, VK_PRIOR}, 0},
      {"Ctrl+Tab again", {VK_CONTROL, VK_TAB}, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.keys);
    ASSERT_TRUE(PressKeys(step.pressed));
    const char* page = step.tab == 1 ? "fraSelType(2)" : "fraSelType(1)";
    const char* hidden = step.tab == 1 ? "fraSelType(1)" : "fraSelType(2)";
    EXPECT_TRUE(WaitUntil(
        [&] {
          return main_->SelectedTab() == step.tab && main_->Visible(page) &&
                 !main_->Visible(hidden);
        },
        kActionTimeout))
        << "tab " << main_->SelectedTab();
  }
  // The list tab is shown: its list, with the window in it, is reached by Tab.
  EXPECT_TRUE(main_->Visible("lstWindows"));
  EXPECT_GE(main_->WaitForListed(target), 0);
  std::vector<HWND> round = TabRound();
  EXPECT_TRUE(Holds(round, main_->Control("lstWindows")));
}

}  // namespace
}  // namespace pemka::e2e
