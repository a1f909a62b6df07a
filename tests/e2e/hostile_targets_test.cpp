// Foreign windows that work against Pemka: a window that insists on its own minimum and maximum
// size, one closed between the list's rebuild and 実行, one that ends itself while Pemka resizes
// it or after it was changed, a title that changes every millisecond under a refreshing list,
// and a thousand windows. In each, Pemka keeps taking real input (a click that changes a check
// box), never ends or hangs, and what its undo holds is what really happened to the window.
//
// How long Pemka took to answer a click is printed for information ("[   INFO   ]" lines, and
// the test's "longest_click_ms" property); no test asserts a time beyond "it did answer".
// (Windows and programs that stop answering, before a change or inside one, are in
// not_answering_test.cpp; a window whose thread stops pumping, in apply_undo_test.cpp and
// window_list_test.cpp.)
#include "hostile_fixture.h"

namespace pemka::e2e {
namespace {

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

// Closed after the list was built and the row chosen (the refresh is off, so its row stays):
// 実行 says the window is gone, records nothing (the undo stays off) and drops the row.
TEST_F(HostileTest, AWindowClosedAfterTheListWasBuiltIsToldGoneAndLeavesTheList) {
  HWND stays = Open("resizable at 700 20 300 200", "残る窓");
  HWND doomed = Open("resizable at 40 40 300 200", "先に閉じられる窓");
  ASSERT_TRUE(StartOn(doomed));
  ASSERT_TRUE(targets_.Close(doomed)) << targets_.LastReply();
  ASSERT_FALSE(IsWindow(doomed));

  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
  HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle, kAnswerBound);
  ASSERT_NE(box, nullptr) << "実行 said nothing";
  Count(start);
  const std::string text = MessageBoxText(box);
  EXPECT_NE(text.find("見つかりませんでした"), std::string::npos) << text;
  ASSERT_TRUE(AnswerMessageBox(box, IDOK));
  ASSERT_TRUE(ProbeClick());
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
  const std::vector<std::string> rows = main_->Rows("lstWindows");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "先に閉じられる窓"), 0) << "its row stayed";
  EXPECT_EQ(main_->SelectedRow("lstWindows"), -1);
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
// stays usable; the still window's row stays chosen; the spinning window's row, once chosen,
// stays chosen across the refreshes (it is the same window, whatever its title says), and with
// the refresh off 実行 and the undo work on it.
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
    Sleep(400);  // the assertion: the choice stays over the refreshes these rounds span
    EXPECT_EQ(chosenTitle(), "止まった題名");
  }
  ASSERT_TRUE(ClickAndTime("cmdReload"));
  EXPECT_EQ(chosenTitle(), "止まった題名");

  int row = spinningRow();
  ASSERT_GE(row, 0) << "the spinning window is not listed";
  ASSERT_TRUE(ChooseRow(row));
  Sleep(2500);  // two refreshes, each with another title
  EXPECT_EQ(chosenTitle().rfind("回り続ける題名 ", 0), 0u) << "chosen: " << chosenTitle();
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
  // Each of these buttons walks the thousand windows again (the list is rebuilt): every step of
  // that walk is a call to the window server, which a busy machine makes wait its turn. On two
  // processors beside other work the walk took 44 s where it takes 7 s alone; the bound of one
  // click is there to catch a Pemka that stops answering, not to time it.
  constexpr Millis kWalkBound = kStartTimeout;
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
  ASSERT_TRUE(ClickAndTime("cmdReload", kWalkBound));
  int row = main_->RowOf(target);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(ChooseRow(row));
  EXPECT_TRUE(
      WaitUntil([&] { return main_->Text("lblWinTitle") == "千の窓 0777"; }, kActionTimeout))
      << main_->Text("lblWinTitle");
  ASSERT_TRUE(ClickAndTime("cmdExec", kWalkBound));
  ExpectState(
      target,
      [&](const TargetState& s) {
        return SameRect(s.rect, MakeRect(before.rect.left, before.rect.top, 300, 150));
      },
      "300 x 150");
  ASSERT_TRUE(ClickAndTime("cmdReload", kWalkBound));
  ASSERT_TRUE(ClickAndTime("cmdUndo", kWalkBound));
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
