// The window list on its tab: which foreign windows it offers, what the panel shows for the
// chosen row, the roads from a row to the apply, the timed refresh, and the menu's force close
// (also of a window that stopped answering).
#include <algorithm>
#include <chrono>

#include "pemka_fixture.h"
#include "foundation/window_system.h"

namespace pemka::e2e {
namespace {

// Each test of this suite starts its own targets program: one leaves a window of it hung.
class WindowListTest : public PemkaTest {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }

  // Starts Pemka on the list tab and waits until the list shows the window; its row.
  int StartListing(HWND target, const std::vector<IniSetting>& settings = ListTabSettings()) {
    if (!StartPemka(settings)) return -1;
    int row = main_->WaitForListed(target);
    EXPECT_GE(row, 0) << "the list does not show the target; rows: " << RowsText();
    return row;
  }

  std::string RowsText() {
    std::string text;
    for (const std::string& row : main_->Rows("lstWindows")) text += "[" + row + "] ";
    return text;
  }

  bool Listed(const std::string& title) {
    std::vector<std::string> rows = main_->Rows("lstWindows");
    return std::find(rows.begin(), rows.end(), title) != rows.end();
  }

  // The panel's four labels: title, width, height, maximised/minimised.
  std::vector<std::string> Panel() {
    return {main_->Text("lblWinTitle"), main_->Text("lblWinWidth"), main_->Text("lblWinHeight"),
            main_->Text("lblWinMaxMin")};
  }

  // Right-clicks the row and picks the menu entry by its mnemonic.
  bool ChooseFromRowMenu(int row, WORD mnemonic) {
    // A second click on the chosen row could make a double click, which applies.
    if (main_->SelectedRow("lstWindows") != row && !main_->ClickRow("lstWindows", row)) {
      return false;
    }
    if (!WaitUntil([&] { return main_->SelectedRow("lstWindows") == row; }, kActionTimeout)) {
      return false;
    }
    if (!main_->ClickRow("lstWindows", row, MouseButton::kRight)) return false;
    if (!WaitForPopupMenu(pemka_->Pid())) return false;
    return PressKeys({mnemonic});
  }
};

struct ListingCase {
  const char* name;
  const char* kind;
  bool listed;
  bool topmost = false;    // made always on top by the test
  const char* marks = "";  // after the title of a window on top or translucent, marks on
};

// Every window on the display is the test's own: the list is exactly the titles of the windows
// that qualify. With nothing configured a row is the title alone, also of a window on top or
// translucent; with the marks switched on (the extensions dialog's STYLE_MARKS) those are marked.
class ListingTest : public WindowListTest, public testing::WithParamInterface<bool> {};

TEST_P(ListingTest, OffersOnlyVisibleResizableTitledWindowsOfOtherPrograms) {
  const bool marksOn = GetParam();
  const ListingCase cases[] = {
      {"resizable", "resizable", true},
      {"on top", "resizable", true, true, "\u3000［常に前面］"},
      {"layered", "layered 200", true, false, "\u3000［半透明］"},
      {"mdi frame", "mdi", true},
      {"hidden", "hidden", false},
      {"untitled", "untitled", false},
      {"dialog without sizing border", "dialog", false},
  };
  std::vector<std::string> expected = {};
  HWND first = nullptr;
  int n = 0;
  for (const ListingCase& c : cases) {
    std::string title = "一覧の候補 " + std::to_string(++n);
    HWND hwnd = Open(c.kind, title);
    ASSERT_NE(hwnd, nullptr) << c.name;
    if (c.topmost) {
      SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      ASSERT_TRUE(WaitUntil([&] { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST); },
                            kActionTimeout));
    }
    if (!first) first = hwnd;
    if (c.listed) expected.push_back(title + (marksOn ? c.marks : ""));
  }
  std::vector<IniSetting> settings = ListTabSettings();
  if (marksOn) settings = With(settings, "APP", "STYLE_MARKS", "1");
  ASSERT_GE(StartListing(first, settings), 0);

  std::vector<std::string> rows = main_->Rows("lstWindows");
  std::sort(rows.begin(), rows.end());
  std::sort(expected.begin(), expected.end());
  // The MDI child ("MDI child") and Pemka's own window are not there either.
  EXPECT_EQ(rows, expected);
}

INSTANTIATE_TEST_SUITE_P(Marks, ListingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "MarksOn" : "NothingConfigured");
                         });

TEST_F(WindowListTest, ChoosingARowShowsTheWindowInThePanel) {
  struct Target {
    const char* place;
    const char* title;
    int width, height;
  } const windows[] = {{"at 20 30 333 222", "パネル表示 甲", 333, 222},
                       {"at 60 70 301 155", "パネル表示 乙", 301, 155}};
  std::vector<HWND> hwnds;
  for (const Target& t : windows)
    hwnds.push_back(Open(std::string("resizable ") + t.place, t.title));
  ASSERT_GE(StartListing(hwnds[0]), 0);
  for (size_t i = 0; i < hwnds.size(); ++i) {
    int row = main_->WaitForListed(hwnds[i]);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(main_->ClickRow("lstWindows", row));
    std::vector<std::string> expected = {windows[i].title, std::to_string(windows[i].width),
                                         std::to_string(windows[i].height), ""};
    EXPECT_TRUE(WaitUntil([&] { return Panel() == expected; }, kActionTimeout))
        << windows[i].title << ": the panel shows [" << Panel()[0] << "] " << Panel()[1] << " x "
        << Panel()[2] << " [" << Panel()[3] << "]";
  }
}

TEST_F(WindowListTest, AMinimisedWindowIsListedAndShownAsMinimised) {
  HWND target = Open("resizable at 40 40 320 200", "最小化された窓");
  ShowWindow(target, SW_MINIMIZE);
  ASSERT_TRUE(WaitForState(target, [](const TargetState& s) { return s.iconic; }));
  int row = StartListing(target);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(main_->ClickRow("lstWindows", row));
  TargetState state = StateOf(target);
  std::vector<std::string> expected = {
      "最小化された窓", std::to_string(state.rect.right - state.rect.left),
      std::to_string(state.rect.bottom - state.rect.top), "最小化"};
  EXPECT_TRUE(WaitUntil([&] { return Panel() == expected; }, kActionTimeout))
      << "the panel shows [" << Panel()[0] << "] " << Panel()[1] << " x " << Panel()[2] << " ["
      << Panel()[3] << "]";
}

enum class Road { kDoubleClick, kEnter };

struct RoadCase {
  const char* name;
  Road road;
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

// A suite of its own that shares one targets program: no window of it hangs.
class ApplyRoadTest : public WithSharedTargets<WindowListTest>,
                      public testing::WithParamInterface<RoadCase> {};

// Both roads apply to the row's window what the panel states: here the typed 300 × 150.
TEST_P(ApplyRoadTest, RunsTheApplyOnTheRowsWindow) {
  HWND other = Open("resizable at 700 20 420 260", "手を付けない窓");
  HWND target = Open("resizable at 30 40 400 300", "実行される窓");
  ASSERT_GE(StartListing(other), 0);
  int row = main_->WaitForListed(target);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(main_->ClickRow("lstWindows", row));
  ASSERT_TRUE(WaitUntil([&] { return main_->SelectedRow("lstWindows") == row; }, kActionTimeout));
  if (GetParam().road == Road::kDoubleClick) {
    ASSERT_TRUE(main_->DoubleClickRow("lstWindows", row));
  } else {
    ASSERT_TRUE(PressKeys({VK_RETURN}));
  }
  EXPECT_TRUE(WaitForState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 300, 150)); }))
      << "the target is at " << RectText(StateOf(target).rect);
  EXPECT_TRUE(SameRect(StateOf(other).rect, MakeRect(700, 20, 420, 260)))
      << "the other window changed: " << RectText(StateOf(other).rect);
}

const RoadCase kRoadCases[] = {{"DoubleClick", Road::kDoubleClick}, {"Enter", Road::kEnter}};

INSTANTIATE_TEST_SUITE_P(Road, ApplyRoadTest, testing::ValuesIn(kRoadCases),
                         [](const testing::TestParamInfo<RoadCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(WindowListTest, TheTimedRefreshListsANewWindowWithoutAClick) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  ASSERT_TRUE(main_->SetChecked("chkAutoReloadList", true)) << main_->Error();
  HWND later = Open("resizable at 40 40 300 200", "後から開いた窓");
  // RELOADSECOND=1: a refresh every second.
  EXPECT_GE(main_->WaitForListed(later, Millis(4000)), 0) << "rows: " << RowsText();
}

// Two windows of one title with the refresh on: the chosen one closes, and the other one is not
// chosen in its place (実行 would change a window nobody picked); the panel keeps what it showed.
TEST_F(WindowListTest, AChosenWindowThatClosesLeavesNothingChosenThoughItsTwinStays) {
  HWND first = Open("resizable at 40 40 300 200", "(無題) - 双子");
  HWND second = Open("resizable at 60 60 320 220", "(無題) - 双子");
  ASSERT_GE(StartListing(first, With(ListTabSettings(), "APP", "AUTORELOAD", "1")), 0);
  ASSERT_TRUE(main_->Checked("chkAutoReloadList"));
  // The lower of the two rows is the first window (the second one is higher in Z order).
  const std::vector<std::string> rows = main_->Rows("lstWindows");
  int lower = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[static_cast<size_t>(i)] == "(無題) - 双子") lower = i;
  ASSERT_GT(lower, main_->RowOf(second)) << RowsText();
  ASSERT_TRUE(main_->ClickRow("lstWindows", lower)) << main_->Error();
  ASSERT_TRUE(WaitUntil([&] { return Panel()[1] == "300"; }, kActionTimeout)) << Panel()[1];
  ASSERT_TRUE(targets_.Close(first)) << targets_.LastReply();
  // Two refreshes (one a second) after the window went.
  EXPECT_TRUE(
      WaitUntil([&] { return main_->Rows("lstWindows").size() == rows.size() - 1; }, Millis(4000)))
      << RowsText();
  Sleep(2500);  // the assertion: two more refreshes choose nothing
  EXPECT_EQ(main_->SelectedRow("lstWindows"), -1) << RowsText();
  EXPECT_EQ(Panel()[1], "300") << "the panel keeps what it showed";
}

TEST_F(WindowListTest, ForceCloseEndsTheWindowAndItLeavesTheList) {
  HWND stays = Open("resizable at 700 20 300 200", "残る窓");
  HWND doomed = Open("quitondestroy at 40 40 300 200", "閉じられる窓");
  ASSERT_GE(StartListing(stays), 0);
  int row = main_->WaitForListed(doomed);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(ChooseFromRowMenu(row, 'X'));
  EXPECT_TRUE(WaitForState(doomed, [](const TargetState& s) { return !s.alive; }))
      << "the window is still there";
  // The title, since the handle of a window that is gone names none.
  EXPECT_TRUE(WaitUntil([&] { return !Listed("閉じられる窓"); }, kActionTimeout))
      << "rows: " << RowsText();
  EXPECT_GE(main_->RowOf(stays), 0);
  EXPECT_TRUE(StateOf(stays).alive);
}

TEST_F(WindowListTest, ForceCloseOfAWindowThatStoppedAnsweringGivesUpWithinTheBound) {
  HWND hung = Open("hung at 1050 20 300 200", "応答しない窓");
  int row = StartListing(hung);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(targets_.Hang(hung, Millis(8000))) << targets_.LastReply();

  ASSERT_TRUE(ChooseFromRowMenu(row, 'X'));
  auto start = std::chrono::steady_clock::now();
  // Pemka answers messages sent to it while it waits for the window.
  EXPECT_TRUE(Responds(main_->hwnd(), 1000));
  // Input given now is handled once the force close has returned.
  ASSERT_TRUE(main_->Click("chkMove0")) << main_->Error();
  ASSERT_TRUE(WaitUntil([&] { return main_->Checked("chkMove0"); }, Millis(7000)));
  auto elapsed = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
  // One bounded wait, given up at the first message that timed out, and the work around it.
  EXPECT_LT(elapsed.count(), kForeignMessageTimeoutMs + 1500);
  EXPECT_TRUE(Responds(main_->hwnd(), 1000));
  EXPECT_TRUE(IsWindow(hung));
}

}  // namespace
}  // namespace pemka::e2e
