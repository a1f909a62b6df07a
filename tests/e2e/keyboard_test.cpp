// The main window with the keyboard alone: Tab goes round every part of it, the tab strip
// included; Ctrl+Tab and its kin turn the tabs, which brings the window list within reach; the
// size modes are entered at the chosen one.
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

// Pemka opens in the resolution mode, stored or taken because nothing was stored: the first
// focus is not on the typed-size mode's button, so a Space right away keeps the mode; Tab
// enters the modes at the chosen one, and a Space there keeps it too.
class ChosenModeTest : public KeyboardTest, public testing::WithParamInterface<bool> {};

TEST_P(ChosenModeTest, TheKeyboardEntersTheSizeModesAtTheChosenOne) {
  std::vector<IniSetting> settings;  // none: a first start
  if (GetParam())
    settings = With(With(ListTabSettings(), "APP", "SELECT", "1"), "APP", "OPTION", "1");
  ASSERT_NE(StartPemka(settings), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return main_->Checked("optSelect(1)"); }, kActionTimeout));
  ASSERT_TRUE(main_->Activate());
  const HWND modes[] = {main_->Control("optSelect(0)"), main_->Control("optSelect(1)"),
                        main_->Control("optSelect(2)")};
  EXPECT_NE(main_->Focus(), modes[0]);
  ASSERT_TRUE(PressKeys({VK_SPACE}));  // wherever the first focus is, the mode stays
  EXPECT_FALSE(WaitUntil([&] { return !main_->Checked("optSelect(1)"); }, Millis(1000)));
  std::vector<HWND> reached;
  for (HWND h : TabRound())
    if (std::find(std::begin(modes), std::end(modes), h) != std::end(modes)) reached.push_back(h);
  EXPECT_EQ(reached, std::vector<HWND>{modes[1]});
  // Back at the chosen mode with the keyboard, a Space leaves it chosen.
  for (int i = 0; i < 60 && main_->Focus() != modes[1]; ++i) {
    const HWND before = main_->Focus();
    ASSERT_TRUE(PressKeys({VK_TAB}));
    WaitUntil([&] { return main_->Focus() != before; }, Millis(1000));
  }
  ASSERT_EQ(main_->Focus(), modes[1]);
  ASSERT_TRUE(PressKeys({VK_SPACE}));
  EXPECT_FALSE(WaitUntil([&] { return !main_->Checked("optSelect(1)"); }, Millis(1000)));
  EXPECT_FALSE(main_->Checked("optSelect(0)"));
}

INSTANTIATE_TEST_SUITE_P(Resolution, ChosenModeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Stored" : "FirstStart");
                         });

// The arrow keys walk the size modes in the order the user reads them (数値指定, 解像度指定,
// デスクトップを基準に計算): Down and Right to the next, Up and Left to the one before, round
// from the last to the first. The dialog manager walks a group in Z order, so the buttons' Z
// order must follow the table even where they lie over a frame.
TEST_F(KeyboardTest, ArrowKeysWalkTheSizeModesInTheirVisualOrder) {
  ASSERT_NE(StartPemka(With(ListTabSettings(), "APP", "OPTION", "1")), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return main_->Checked("optSelect(1)"); }, kActionTimeout));
  ASSERT_TRUE(main_->Activate());
  const HWND modes[] = {main_->Control("optSelect(0)"), main_->Control("optSelect(1)"),
                        main_->Control("optSelect(2)")};
  for (int i = 0; i < 60 && main_->Focus() != modes[1]; ++i) {
    const HWND before = main_->Focus();
    ASSERT_TRUE(PressKeys({VK_TAB}));
    WaitUntil([&] { return main_->Focus() != before; }, Millis(1000));
  }
  ASSERT_EQ(main_->Focus(), modes[1]) << "Tab never reached the chosen mode";
  auto chosen = [&] {
    for (int i = 0; i < 3; ++i)
      if (main_->Checked("optSelect(" + std::to_string(i) + ")")) return i;
    return -1;
  };
  struct Step {
    const char* key;
    WORD vk;
    int mode;  // chosen and focused afterwards
  } const steps[] = {
      {"Down", VK_DOWN, 2},   {"Up", VK_UP, 1},     {"Up", VK_UP, 0},     {"Down", VK_DOWN, 1},
      {"Right", VK_RIGHT, 2}, {"Left", VK_LEFT, 1}, {"Down", VK_DOWN, 2}, {"Down", VK_DOWN, 0},
  };
  int from = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.key) + " from optSelect(" + std::to_string(from) + ")");
    ASSERT_TRUE(PressKeys({step.vk}));
    EXPECT_TRUE(
        WaitUntil([&] { return chosen() == step.mode && main_->Focus() == modes[step.mode]; },
                  kActionTimeout))
        << "chosen: optSelect(" << chosen() << ")";
    from = chosen();
    if (from < 0 || main_->Focus() != modes[from]) break;
  }
}

}  // namespace
}  // namespace pemka::e2e
