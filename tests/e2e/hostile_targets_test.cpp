// Foreign windows that work against Pemka: a whole process frozen by the system (SIGSTOP of its
// Unix process under Wine) while 実行 runs, a window that insists on its own minimum and maximum
// size, one closed between the list's rebuild and 実行, one that ends itself while Pemka resizes
// it or after it was changed, a title that changes every millisecond under a refreshing list,
// and a thousand windows. In each, Pemka keeps taking real input (a click that changes a check
// box), never ends or hangs, and what its undo holds is what really happened to the window.
//
// How long Pemka took to answer a click is printed for information ("[   INFO   ]" lines, and
// the test's "longest_click_ms" property); no test asserts a time beyond "it did answer".
// (The hung-window cases, where one window's thread stops pumping, are in apply_undo_test.cpp
// and window_list_test.cpp.)
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "driver/unix_process.h"
#include "foundation/window_system.h"
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

// Long enough for anything Pemka does for one click, even against a window that never answers.
constexpr Millis kAnswerBound{15000};
// How long a click may go unanswered before it counts as lost on its way (see ClickAndTime).
constexpr Millis kLostClickWait{5000};

bool Topmost(const TargetState& s) { return (s.exStyle & WS_EX_TOPMOST) != 0; }
bool Layered(const TargetState& s) { return (s.exStyle & WS_EX_LAYERED) != 0; }

std::string Describe(const TargetState& s) {
  if (!s.alive) return "(gone)";
  return RectText(s.rect) + (Topmost(s) ? " topmost" : "") + (Layered(s) ? " layered" : "") +
         " alpha=" + std::to_string(s.alpha);
}

// The window as the system reports it to any process, with no help from its own thread (a
// frozen process cannot answer the targets program's "state").
RECT SystemRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

class HostileTest : public PemkaTest {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }

  void TearDown() override {
    if (frozen_) SignalUnixProcess(*frozen_, "CONT");
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::printf("[   INFO   ] %s: %d clicks answered, the longest in %lld ms\n", name.c_str(),
                clicks_, static_cast<long long>(longest_.count()));
    RecordProperty("longest_click_ms", static_cast<int>(longest_.count()));
    if (pemka_ && main_) {
      EXPECT_TRUE(pemka_->Running()) << "Pemka ended";
      EXPECT_TRUE(Responds(main_->hwnd(), 5000)) << "Pemka does not answer";
    }
  }

  bool StartOn(HWND target, const std::vector<IniSetting>& settings = ListTabSettings()) {
    if (!target || !StartPemka(settings)) return false;
    int row = main_->WaitForListed(target, kStartTimeout);
    EXPECT_GE(row, 0) << "the target is not listed";
    return row >= 0 && ChooseRow(row);
  }

  bool ChooseRow(int row) {
    if (main_->SelectedRow("lstWindows") != row && !main_->ClickRow("lstWindows", row)) {
      return false;
    }
    return WaitUntil([&] { return main_->SelectedRow("lstWindows") == row; }, kActionTimeout);
  }

  // Real input: a click on 左上に移動, timed from the click until the box shows it. Clicked
  // twice, so the box ends as it was. False when Pemka did not answer within the bound.
  bool ProbeClick() {
    for (int i = 0; i < 2; ++i) {
      const bool before = main_->Checked("chkMove0");
      auto start = std::chrono::steady_clock::now();
      if (!main_->Click("chkMove0")) {
        ADD_FAILURE() << "probe click: " << main_->Error();
        return false;
      }
      if (!WaitUntil([&] { return main_->Checked("chkMove0") != before; }, kAnswerBound)) {
        return false;
      }
      Count(start);
    }
    return true;
  }

  // Clicks the button and waits until Pemka takes the next input; that time counts as the
  // button's answer.
  bool ClickAndTime(const char* button) {
    const bool before = main_->Checked("chkMove0");
    auto start = std::chrono::steady_clock::now();
    if (!main_->Click(button) || !main_->Click("chkMove0")) {
      ADD_FAILURE() << button << ": " << main_->Error();
      return false;
    }
    auto toggled = [&] { return main_->Checked("chkMove0") != before; };
    // Under Xvfb a click now and then never reaches any window (seen once in about a dozen runs
    // of the thousand-window case, on a quiet machine, after the click was sent to the box shown
    // at the point). A box still unchanged after a while, with Pemka answering messages and
    // having had a moment for the input already queued, gets the click once more; that is
    // printed, and the time still counts from the first click.
    if (!WaitUntil(toggled, kLostClickWait) && Responds(main_->hwnd(), 5000) &&
        !WaitUntil(toggled, Millis(1000))) {
      std::printf("[   INFO   ] the click on chkMove0 after %s was lost; clicked again\n", button);
      if (!main_->Click("chkMove0")) {
        ADD_FAILURE() << "chkMove0 again: " << main_->Error();
        return false;
      }
    }
    if (!WaitUntil(toggled, kAnswerBound)) {
      return false;
    }
    Count(start);
    // Back as it was, for the moves of the next apply.
    return main_->SetChecked("chkMove0", before);
  }

  void Count(std::chrono::steady_clock::time_point start) {
    auto took = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
    longest_ = std::max(longest_, took);
    ++clicks_;
  }

  template <typename Condition>
  void ExpectState(HWND target, Condition condition, const std::string& what,
                   Millis timeout = kActionTimeout) {
    EXPECT_TRUE(WaitForState(target, condition, timeout))
        << what << "; the target shows " << Describe(StateOf(target));
  }

  std::optional<long> frozen_;  // the Unix process stopped by the test, let go at the end
  Millis longest_{0};
  int clicks_ = 0;
};

// --- A whole process frozen ------------------------------------------------------------------

struct FrozenCase {
  const char* name;
  bool topmost;
  bool translucent;
};

void PrintTo(const FrozenCase& c, std::ostream* os) { *os << c.name; }

class FrozenProcessTest : public HostileTest, public testing::WithParamInterface<FrozenCase> {};

// The targets program is stopped (SIGSTOP: every thread, the command loop included) after the
// window was chosen, and 実行 is pressed. Pemka goes on taking clicks while the process stays
// frozen. The size and Z order, handed to the system without waiting, reach the window when the
// process goes on (SIGCONT); the translucency, which would wait for the window, is not done and
// the undo does not pretend it was: it brings back exactly the window as it was.
TEST_P(FrozenProcessTest, PemkaKeepsTakingInputAndTheUndoMatchesWhatWasDone) {
  const FrozenCase& c = GetParam();
  if (UnixPathOf(L"C:\\").empty()) GTEST_SKIP() << "not under Wine: no Unix process to stop";
  HWND target = Open("resizable at 1050 20 280 180", "凍結される窓");
  ASSERT_NE(target, nullptr);
  const TargetState before = StateOf(target);
  ASSERT_TRUE(StartOn(target));
  if (c.topmost) {
    ASSERT_TRUE(main_->SetChecked("chkAlwaysTop", true)) << main_->Error();
  }
  if (c.translucent) {
    ASSERT_TRUE(main_->SetChecked("chkTransparent", true)) << main_->Error();
  }
  ASSERT_TRUE(ProbeClick()) << "Pemka does not take input before the freeze";

  auto pid = FindUnixProcess(targets_.Tag());
  ASSERT_TRUE(pid.has_value()) << "no Unix process with " << targets_.Tag() << " in /proc";
  ASSERT_TRUE(SignalUnixProcess(*pid, "STOP")) << "the targets program did not stop";
  frozen_ = pid;

  ASSERT_TRUE(ClickAndTime("cmdExec")) << "Pemka did not take the click after 実行";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ProbeClick()) << "Pemka stopped taking input";
  EXPECT_EQ(UnixProcessState(*pid), 'T') << "the process went on too early";
  EXPECT_TRUE(SameRect(SystemRect(target), before.rect))
      << "a frozen window changed size: " << RectText(SystemRect(target));
  EXPECT_TRUE(main_->Enabled("cmdUndo"));

  ASSERT_TRUE(SignalUnixProcess(*pid, "CONT"));
  frozen_.reset();
  ExpectState(
      target,
      [&](const TargetState& s) {
        return SameRect(s.rect, MakeRect(1050, 20, 300, 150)) && Topmost(s) == c.topmost;
      },
      "once it goes on: 300 x 150" + std::string(c.topmost ? " topmost" : ""), kAnswerBound);
  // Not done while the window did not answer, and not done behind the user's back afterwards.
  const TargetState after = StateOf(target);
  EXPECT_FALSE(Layered(after)) << Describe(after);

  ASSERT_TRUE(ClickAndTime("cmdUndo"));
  ExpectState(
      target,
      [&](const TargetState& s) {
        return SameRect(s.rect, before.rect) && !Topmost(s) && !Layered(s) &&
               s.alpha == before.alpha;
      },
      "after the undo: " + Describe(before));
  EXPECT_TRUE(WaitUntil([&] { return !main_->Enabled("cmdUndo"); }, kActionTimeout));
}

const FrozenCase kFrozenCases[] = {
    {"AlwaysOnTop", true, false},
    {"Translucent", false, true},
    {"Both", true, true},
};

INSTANTIATE_TEST_SUITE_P(Switches, FrozenProcessTest, testing::ValuesIn(kFrozenCases),
                         [](const testing::TestParamInfo<FrozenCase>& info) {
                           return std::string(info.param.name);
                         });

// --- A window with its own minimum and maximum ---------------------------------------------

// The window answers WM_GETMINMAXINFO with 500 x 400 at least and 600 x 450 at most: asked for
// 300 x 150 (and 800 x 600) it takes what it allows, and the undo brings back its first size.
TEST_F(HostileTest, AWindowThatKeepsItsOwnBoundsGetsWhatItAllowsAndUndoBringsItBack) {
  HWND target = Open("minmax at 40 40 520 420", "大きさを譲らない窓");
  ASSERT_NE(target, nullptr);
  const TargetState before = StateOf(target);
  ASSERT_TRUE(SameRect(before.rect, MakeRect(40, 40, 520, 420))) << Describe(before);
  ASSERT_TRUE(StartOn(target));
  struct Step {
    const wchar_t* width;
    const wchar_t* height;
    RECT expected;
  } const steps[] = {{L"300", L"150", MakeRect(40, 40, 500, 400)},
                     {L"800", L"600", MakeRect(40, 40, 600, 450)}};
  for (const Step& step : steps) {
    ASSERT_TRUE(main_->TypeInto("txtWidth", step.width)) << main_->Error();
    ASSERT_TRUE(main_->TypeInto("txtHeight", step.height)) << main_->Error();
    ASSERT_TRUE(ChooseRow(main_->RowOf(target)));
    ASSERT_TRUE(ClickAndTime("cmdExec"));
    ExpectState(
        target, [&](const TargetState& s) { return SameRect(s.rect, step.expected); },
        "within its own bounds: " + RectText(step.expected));
    ASSERT_TRUE(ProbeClick());
  }
  ASSERT_TRUE(main_->Enabled("cmdUndo"));
  // One step back: the size it had before the last apply.
  ASSERT_TRUE(ClickAndTime("cmdUndo"));
  ExpectState(
      target, [&](const TargetState& s) { return SameRect(s.rect, MakeRect(40, 40, 500, 400)); },
      "back to the size before the last apply");
}

// --- A window that is gone -----------------------------------------------------------------

// Closed after the list was built and the row chosen: 実行 changes nothing that can be seen and
// offers an undo of the window's (all-zero) record, which then says the window is gone.
TEST_F(HostileTest, AWindowClosedAfterTheListWasBuiltChangesNothingAndTheUndoSaysItIsGone) {
  HWND stays = Open("resizable at 700 20 300 200", "残る窓");
  HWND doomed = Open("resizable at 40 40 300 200", "先に閉じられる窓");
  ASSERT_TRUE(StartOn(doomed));
  ASSERT_TRUE(targets_.Close(doomed)) << targets_.LastReply();
  ASSERT_FALSE(IsWindow(doomed));

  ASSERT_TRUE(ClickAndTime("cmdExec"));
  EXPECT_EQ(WaitForMessageBox(pemka_->Pid(), kMainTitle, Millis(500)), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle, kAnswerBound);
  ASSERT_NE(box, nullptr) << "the undo said nothing";
  Count(start);
  const std::string text = MessageBoxText(box);
  EXPECT_NE(text.find("見つかりませんでした"), std::string::npos) << text;
  ASSERT_TRUE(AnswerMessageBox(box, IDOK));
  ASSERT_TRUE(ProbeClick());
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
  EXPECT_TRUE(SameRect(StateOf(stays).rect, MakeRect(700, 20, 300, 200)))
      << "the other window changed: " << Describe(StateOf(stays));
}

// The window ends itself (and its thread's loop, on WM_DESTROY) when Pemka resizes it: Pemka
// goes on taking input, and the undo of the record taken before says the window is gone.
TEST_F(HostileTest, AWindowThatEndsItselfWhileBeingResizedLeavesAnUndoThatSaysItIsGone) {
  HWND target = Open("quitonsize at 40 40 400 300", "変えると消える窓");
  ASSERT_TRUE(StartOn(target));
  ASSERT_TRUE(ClickAndTime("cmdExec"));
  ExpectState(
      target, [](const TargetState& s) { return !s.alive; }, "gone");
  ASSERT_TRUE(ProbeClick());
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle, kAnswerBound);
  ASSERT_NE(box, nullptr) << "the undo said nothing";
  EXPECT_NE(MessageBoxText(box).find("見つかりませんでした"), std::string::npos)
      << MessageBoxText(box);
  ASSERT_TRUE(AnswerMessageBox(box, IDOK));
  ASSERT_TRUE(ProbeClick());
}

// Changed, then ended by Pemka's force close (a window that ends its thread on WM_DESTROY):
// the undo then says it cannot find the window and changes nothing else.
TEST_F(HostileTest, UndoAfterTheWindowWasForceClosedSaysItIsGone) {
  HWND stays = Open("resizable at 700 20 300 200", "残る窓");
  HWND target = Open("quitondestroy at 40 40 400 300", "変えてから閉じる窓");
  ASSERT_TRUE(StartOn(target));
  ASSERT_TRUE(ClickAndTime("cmdExec"));
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(40, 40, 300, 150)); },
      "300 x 150");
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  int row = main_->RowOf(target);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(ChooseRow(row));
  ASSERT_TRUE(main_->ClickRow("lstWindows", row, MouseButton::kRight));
  ASSERT_NE(WaitForPopupMenu(pemka_->Pid()), nullptr);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PressKeys({'X'}));
  ExpectState(
      target, [](const TargetState& s) { return !s.alive; }, "force closed");
  ASSERT_TRUE(ProbeClick());
  Count(start);

  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle, kAnswerBound);
  ASSERT_NE(box, nullptr) << "the undo said nothing";
  EXPECT_NE(MessageBoxText(box).find("見つかりませんでした"), std::string::npos)
      << MessageBoxText(box);
  ASSERT_TRUE(AnswerMessageBox(box, IDOK));
  ASSERT_TRUE(ProbeClick());
  EXPECT_TRUE(SameRect(StateOf(stays).rect, MakeRect(700, 20, 300, 200)))
      << "the other window changed: " << Describe(StateOf(stays));
}

// --- A title that never stands still ---------------------------------------------------------

// The list refreshes every second while one title changes about every millisecond: the list
// stays usable; the still window's row stays chosen (by its title); the spinning window's row,
// once chosen, is chosen no more after the next refresh (no row has the title it had), and
// with the refresh off 実行 and the undo work on it.
TEST_F(HostileTest, ATitleThatChangesEveryMillisecondLeavesTheListUsable) {
  HWND still = Open("resizable at 40 40 300 200", "止まった題名");
  HWND spinning = Open("titlespin at 700 20 320 220", "回り続ける題名");
  ASSERT_NE(spinning, nullptr);
  ASSERT_TRUE(StartOn(still, With(ListTabSettings(), "APP", "AUTORELOAD", "1")));
  ASSERT_TRUE(main_->Checked("chkAutoReloadList"));
  auto chosenTitle = [&] {
    int row = main_->SelectedRow("lstWindows");
    std::vector<std::string> rows = main_->Rows("lstWindows");
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[row] : std::string("(none)");
  };
  auto spinningRow = [&] {
    std::vector<std::string> rows = main_->Rows("lstWindows");
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].rfind("回り続ける題名 ", 0) == 0) return static_cast<int>(i);
    return -1;
  };
  // Several refreshes (one a second), each with another title for the spinning window.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(ProbeClick()) << "Pemka stopped taking input";
    Sleep(400);
    EXPECT_EQ(chosenTitle(), "止まった題名");
  }
  ASSERT_TRUE(ClickAndTime("cmdReload"));
  EXPECT_EQ(chosenTitle(), "止まった題名");

  int row = spinningRow();
  ASSERT_GE(row, 0) << "the spinning window is not listed";
  ASSERT_TRUE(ChooseRow(row));
  EXPECT_TRUE(WaitUntil([&] { return chosenTitle() == "(none)"; }, Millis(3000)))
      << "still chosen: " << chosenTitle();
  ASSERT_TRUE(ProbeClick()) << "Pemka stopped taking input";

  ASSERT_TRUE(ClickAndTime("chkAutoReloadList"));
  ASSERT_FALSE(main_->Checked("chkAutoReloadList"));
  ASSERT_TRUE(ClickAndTime("cmdReload"));
  row = spinningRow();
  ASSERT_GE(row, 0) << "the spinning window is not listed";
  ASSERT_TRUE(ChooseRow(row));
  ASSERT_TRUE(ClickAndTime("cmdExec"));
  ExpectState(
      spinning, [](const TargetState& s) { return SameRect(s.rect, MakeRect(700, 20, 300, 150)); },
      "300 x 150");
  ASSERT_TRUE(ClickAndTime("cmdUndo"));
  ExpectState(
      spinning, [](const TargetState& s) { return SameRect(s.rect, MakeRect(700, 20, 320, 220)); },
      "back to 320 x 220");
  EXPECT_TRUE(SameRect(StateOf(still).rect, MakeRect(40, 40, 300, 200)));
}

// --- A thousand windows ----------------------------------------------------------------------

TEST_F(HostileTest, AThousandWindowsFillTheListAndOneOfThemIsChangedAndPutBack) {
  constexpr int kWindows = 1000;
  std::vector<HWND> many = targets_.OpenMany(kWindows, "千の窓");
  ASSERT_EQ(many.size(), static_cast<size_t>(kWindows)) << targets_.LastReply();
  HWND target = many[776];  // "千の窓 0777"
  const TargetState before = StateOf(target);
  auto start = std::chrono::steady_clock::now();
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  ASSERT_TRUE(
      WaitUntil([&] { return main_->Rows("lstWindows").size() >= static_cast<size_t>(kWindows); },
                kStartTimeout * 3))
      << main_->Rows("lstWindows").size() << " rows";
  auto filled = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
  std::printf("[   INFO   ] %d windows listed %lld ms after the start\n", kWindows,
              static_cast<long long>(filled.count()));
  ASSERT_TRUE(ProbeClick());
  ASSERT_TRUE(ClickAndTime("cmdReload"));
  int row = main_->RowOf(target);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(ChooseRow(row));
  EXPECT_TRUE(
      WaitUntil([&] { return main_->Text("lblWinTitle") == "千の窓 0777"; }, kActionTimeout))
      << main_->Text("lblWinTitle");
  ASSERT_TRUE(ClickAndTime("cmdExec"));
  ExpectState(
      target,
      [&](const TargetState& s) {
        return SameRect(s.rect, MakeRect(before.rect.left, before.rect.top, 300, 150));
      },
      "300 x 150");
  ASSERT_TRUE(ClickAndTime("cmdReload"));
  ASSERT_TRUE(ClickAndTime("cmdUndo"));
  ExpectState(
      target, [&](const TargetState& s) { return SameRect(s.rect, before.rect); },
      "back to " + RectText(before.rect));
  // The others were left alone.
  for (HWND other : {many[0], many[500], many[999]}) {
    TargetState s = StateOf(other);
    EXPECT_EQ(s.rect.right - s.rect.left, 300) << Describe(s);
    EXPECT_EQ(s.rect.bottom - s.rect.top, 200) << Describe(s);
  }
  // The thousand windows gone before the next test starts its own programs: Wine takes a while
  // to tear them down, and a process started meanwhile may fail to start.
  ASSERT_TRUE(ClosePemka());
  main_.reset();  // ended on purpose: the closing checks have nothing to look at
  const DWORD pid = targets_.Pid();
  targets_.Quit();
  EXPECT_TRUE(WaitUntil([&] { return TopLevelWindowsOf(pid, false).empty(); }, kStartTimeout))
      << TopLevelWindowsOf(pid, false).size() << " windows left";
}

}  // namespace
}  // namespace pemka::e2e
