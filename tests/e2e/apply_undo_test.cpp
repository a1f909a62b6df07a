// The apply from the window list and its undo, read back in the target's own process: the
// typed size at the old corner, always on top, translucency with its level, the moves to the
// work area's corner and centre, Ctrl+Z, and the warning before a size larger than the screen.
#include <algorithm>
#include <chrono>

#include "adjustment/apply.h"
#include "adjustment/undo.h"
#include "foundation/window_system.h"
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

bool Topmost(const TargetState& s) { return (s.exStyle & WS_EX_TOPMOST) != 0; }
bool Layered(const TargetState& s) { return (s.exStyle & WS_EX_LAYERED) != 0; }

std::string Describe(const TargetState& s) {
  return RectText(s.rect) + (Topmost(s) ? " topmost" : "") + (Layered(s) ? " layered" : "") +
         " alpha=" + std::to_string(s.alpha);
}

class ApplyTest : public WithSharedTargets<PemkaTest> {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }

  // Starts Pemka with the settings and chooses the target's row in the list.
  bool StartOn(HWND target, const std::vector<IniSetting>& settings = ListTabSettings()) {
    if (!target || !StartPemka(settings)) return false;
    int row = main_->WaitForListed(target);
    EXPECT_GE(row, 0) << "the target is not listed";
    if (row < 0) return false;
    return ChooseRow(row);
  }

  bool ChooseRow(int row) {
    if (main_->SelectedRow("lstWindows") != row && !main_->ClickRow("lstWindows", row)) {
      return false;
    }
    return WaitUntil([&] { return main_->SelectedRow("lstWindows") == row; }, kActionTimeout);
  }

  // Waits until the target shows the state; the test fails with what it shows otherwise.
  template <typename Condition>
  void ExpectState(HWND target, Condition condition, const std::string& what,
                   Millis timeout = kActionTimeout) {
    EXPECT_TRUE(WaitForState(target, condition, timeout))
        << what << "; the target shows " << Describe(StateOf(target));
  }

  // A later input that Pemka has handled once the box shows the check: the input before it has
  // been handled too.
  bool InputHandled() {
    bool wanted = !main_->Checked("chkMove0");
    return main_->SetChecked("chkMove0", wanted);
  }
};

TEST_F(ApplyTest, TypedSizeGoesToTheWindowAtItsOldCornerAndUndoPutsItBack) {
  HWND target = Open("resizable at 30 40 400 300", "数値で変える窓");
  // Stored in the resolution mode: the typed mode is chosen by hand.
  ASSERT_TRUE(StartOn(target, With(ListTabSettings(), "APP", "OPTION", "1")));
  ASSERT_FALSE(main_->Enabled("txtWidth"));
  ASSERT_TRUE(main_->Click("optSelect(0)")) << main_->Error();
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("txtWidth"); }, kActionTimeout));
  ASSERT_TRUE(main_->TypeInto("txtWidth", L"800")) << main_->Error();
  ASSERT_TRUE(main_->TypeInto("txtHeight", L"600")) << main_->Error();
  ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 800, 600)); },
      "800 x 600 at 30,40");
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));

  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 400, 300)); },
      "back at 30,40 400 x 300");
  EXPECT_TRUE(WaitUntil([&] { return !main_->Enabled("cmdUndo"); }, kActionTimeout));
}

enum class Place { kCorner, kWorkAreaTopLeft, kWorkAreaCentre };

struct StyleCase {
  const char* name;
  const char* kind;                // the target's kind (its alpha for "layered")
  std::vector<const char*> boxes;  // checked before the apply
  const wchar_t* level;            // typed into the level box, or nullptr
  Place place;
  bool topmost;
  int alpha;  // -1: not layered
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class StyleApplyTest : public ApplyTest, public testing::WithParamInterface<StyleCase> {};

// The typed 300 × 150 goes with every switch; the undo brings back the rectangle, the Z order
// band, the layered style and the level.
TEST_P(StyleApplyTest, AppliesTheSwitchAndUndoBringsTheWindowBack) {
  const StyleCase& c = GetParam();
  HWND target = Open(std::string(c.kind) + " at 10 20 280 180", "スタイルを変える窓");
  ASSERT_NE(target, nullptr);
  const TargetState before = StateOf(target);
  ASSERT_TRUE(StartOn(target));
  for (const char* box : c.boxes) ASSERT_TRUE(main_->SetChecked(box, true)) << main_->Error();
  if (c.level) {
    ASSERT_TRUE(main_->TypeInto("txtLevel", c.level)) << main_->Error();
  }
  ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();

  const RECT work = WorkArea();
  RECT rect = MakeRect(10, 20, 300, 150);
  if (c.place == Place::kWorkAreaTopLeft) rect = MakeRect(work.left, work.top, 300, 150);
  if (c.place == Place::kWorkAreaCentre) {
    rect = MakeRect(work.left + (work.right - work.left - 300) / 2,
                    work.top + (work.bottom - work.top - 150) / 2, 300, 150);
  }
  ExpectState(
      target,
      [&](const TargetState& s) {
        return SameRect(s.rect, rect) && Topmost(s) == c.topmost && Layered(s) == (c.alpha >= 0) &&
               s.alpha == c.alpha;
      },
      "after the apply: " + RectText(rect) + (c.topmost ? " topmost" : "") +
          " alpha=" + std::to_string(c.alpha));

  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  ExpectState(
      target,
      [&](const TargetState& s) {
        return SameRect(s.rect, before.rect) && Topmost(s) == Topmost(before) &&
               Layered(s) == Layered(before) && s.alpha == before.alpha;
      },
      "after the undo: " + Describe(before));
}

const StyleCase kStyleCases[] = {
    {"AlwaysOnTop", "resizable", {"chkAlwaysTop"}, nullptr, Place::kCorner, true, -1},
    {"Translucent", "resizable", {"chkTransparent"}, L"128", Place::kCorner, false, 128},
    {"TranslucentOverALevel",
     "layered 200",
     {"chkTransparent"},
     L"128",
     Place::kCorner,
     false,
     128},
    {"WorkAreaTopLeft", "resizable", {"chkMove0"}, nullptr, Place::kWorkAreaTopLeft, false, -1},
    {"WorkAreaCentre", "resizable", {"chkCentering"}, nullptr, Place::kWorkAreaCentre, false, -1},
};

INSTANTIATE_TEST_SUITE_P(Switch, StyleApplyTest, testing::ValuesIn(kStyleCases),
                         [](const testing::TestParamInfo<StyleCase>& info) {
                           return std::string(info.param.name);
                         });

struct ShownCase {
  const char* name;
  int show;  // how the target is shown before the apply
  bool iconic;
  bool zoomed;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShownStateTest : public ApplyTest, public testing::WithParamInterface<ShownCase> {};

// The apply works on the restored window. The undo shows it minimised or maximised again, and
// restoring it then, as its user would, brings back the rectangle it had before.
TEST_P(ShownStateTest, UndoShowsTheWindowAsItWasWithItsRestoredRectangle) {
  const ShownCase& c = GetParam();
  HWND target = Open("resizable at 10 20 280 180", "表示状態を戻す窓");
  ShowWindow(target, c.show);
  ASSERT_TRUE(WaitForState(
      target, [&](const TargetState& s) { return s.iconic == c.iconic && s.zoomed == c.zoomed; }));
  ASSERT_TRUE(StartOn(target));
  ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
  ExpectState(
      target,
      [](const TargetState& s) {
        return !s.iconic && !s.zoomed && SameRect(s.rect, MakeRect(10, 20, 300, 150));
      },
      "restored, 300 x 150 at 10,20");

  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  ExpectState(
      target, [&](const TargetState& s) { return s.iconic == c.iconic && s.zoomed == c.zoomed; },
      std::string(c.name) + " again");
  ShowWindow(target, SW_RESTORE);
  ExpectState(
      target,
      [](const TargetState& s) {
        return !s.iconic && !s.zoomed && SameRect(s.rect, MakeRect(10, 20, 280, 180));
      },
      "restored to 280 x 180 at 10,20");
}

const ShownCase kShownCases[] = {{"Minimised", SW_MINIMIZE, true, false},
                                 {"Maximised", SW_MAXIMIZE, false, true}};

INSTANTIATE_TEST_SUITE_P(Shown, ShownStateTest, testing::ValuesIn(kShownCases),
                         [](const testing::TestParamInfo<ShownCase>& info) {
                           return std::string(info.param.name);
                         });

struct WarningCase {
  const char* name;
  const char* key;  // under EXCLAMATIONDIALOG
  const char* box;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class SwitchWarningTest : public ApplyTest, public testing::WithParamInterface<WarningCase> {};

// While the settings want the warning, checking the box asks first: No leaves it clear, Yes
// checks it.
TEST_P(SwitchWarningTest, AsksBeforeCheckingAndNoLeavesTheBoxClear) {
  const WarningCase& c = GetParam();
  ASSERT_NE(StartPemka(With(ListTabSettings(), "EXCLAMATIONDIALOG", c.key, "0")), nullptr);
  for (int answer : {IDNO, IDYES}) {
    ASSERT_TRUE(main_->Click(c.box)) << main_->Error();
    HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle);
    ASSERT_NE(box, nullptr) << "no warning";
    ASSERT_TRUE(AnswerMessageBox(box, answer));
    EXPECT_TRUE(
        WaitUntil([&] { return main_->Checked(c.box) == (answer == IDYES); }, kActionTimeout))
        << (answer == IDYES ? "Yes" : "No");
  }
}

const WarningCase kWarningCases[] = {{"AlwaysOnTop", "ALWAYSTOP", "chkAlwaysTop"},
                                     {"Translucent", "TRANCEPARENT", "chkTransparent"}};

INSTANTIATE_TEST_SUITE_P(Warning, SwitchWarningTest, testing::ValuesIn(kWarningCases),
                         [](const testing::TestParamInfo<WarningCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ApplyTest, CtrlZUndoesWhileTheUndoButtonIsEnabledAndDoesNothingAfter) {
  HWND target = Open("resizable at 30 40 280 180", "Ctrl+Zで戻す窓");
  ASSERT_TRUE(StartOn(target));
  ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 300, 150)); },
      "300 x 150 after the apply");
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));

  ASSERT_TRUE(main_->Activate());
  ASSERT_TRUE(PressKeys({VK_CONTROL, 'Z'}));
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 280, 180)); },
      "back after Ctrl+Z");
  EXPECT_TRUE(WaitUntil([&] { return !main_->Enabled("cmdUndo"); }, kActionTimeout));

  // Moved elsewhere by its user; a second Ctrl+Z has nothing to undo and leaves it there.
  SetWindowPos(target, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitForState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(50, 60, 280, 180)); }));
  ASSERT_TRUE(main_->Activate());
  ASSERT_TRUE(PressKeys({VK_CONTROL, 'Z'}));
  ASSERT_TRUE(InputHandled());
  EXPECT_TRUE(SameRect(StateOf(target).rect, MakeRect(50, 60, 280, 180)))
      << "the target moved to " << RectText(StateOf(target).rect);
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
}

// Two changes of one window, then the undo. With nothing stored for the extensions the undo
// keeps one step: after one undo 元に戻す is grey, and Ctrl+Z and Ctrl+Y change nothing. With
// three steps kept (the extensions dialog's UNDO_DEPTH) a second undo takes back the first change.
struct UndoDepthCase {
  const char* name;
  const char* depth;  // nullptr: not stored
};
void PrintTo(const UndoDepthCase& c, std::ostream* os) { *os << c.name; }

class UndoDepthTest : public ApplyTest, public testing::WithParamInterface<UndoDepthCase> {};

TEST_P(UndoDepthTest, TwoAppliesAndOneUndo) {
  const UndoDepthCase& c = GetParam();
  HWND target = Open("resizable at 30 40 280 180", "二度変える窓");
  std::vector<IniSetting> settings = ListTabSettings();
  if (c.depth) settings = With(settings, "APP", "UNDO_DEPTH", c.depth);
  ASSERT_TRUE(StartOn(target, settings));
  ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 300, 150)); },
      "300 x 150 after the first apply");
  ASSERT_TRUE(main_->TypeInto("txtWidth", L"320")) << main_->Error();
  ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 320, 150)); },
      "320 x 150 after the second apply");
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));

  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 300, 150)); },
      "the second change undone");
  if (!c.depth) {
    EXPECT_TRUE(WaitUntil([&] { return !main_->Enabled("cmdUndo"); }, kActionTimeout))
        << "one step: nothing more to undo";
    ASSERT_TRUE(main_->Activate());
    ASSERT_TRUE(PressKeys({VK_CONTROL, 'Z'}));
    ASSERT_TRUE(PressKeys({VK_CONTROL, 'Y'}));
    ASSERT_TRUE(InputHandled());
    EXPECT_TRUE(SameRect(StateOf(target).rect, MakeRect(30, 40, 300, 150)))
        << "Ctrl+Z and Ctrl+Y moved the target to " << RectText(StateOf(target).rect);
    EXPECT_FALSE(main_->Enabled("cmdUndo"));
    return;
  }
  ASSERT_TRUE(main_->Enabled("cmdUndo")) << "three steps: the first change is still kept";
  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  ExpectState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(30, 40, 280, 180)); },
      "the first change undone too");
  EXPECT_TRUE(WaitUntil([&] { return !main_->Enabled("cmdUndo"); }, kActionTimeout));
}

const UndoDepthCase kUndoDepthCases[] = {{"NothingConfigured", nullptr}, {"ThreeSteps", "3"}};

INSTANTIATE_TEST_SUITE_P(Depth, UndoDepthTest, testing::ValuesIn(kUndoDepthCases),
                         [](const testing::TestParamInfo<UndoDepthCase>& info) {
                           return std::string(info.param.name);
                         });

// A window the system reports as not answering is neither waited for nor changed: 実行 says so
// at once and records nothing, and once the window answers again it is as it was. 元に戻す on
// such a window says so too and keeps its record, which takes the window back once it answers.
TEST_F(ApplyTest, AWindowThatStoppedAnsweringIsToldAndNotChanged) {
  constexpr Millis kHang{10000};
  HWND target = Open("hung at 1050 20 280 180", "応答しない窓");
  ASSERT_TRUE(StartOn(target));
  ASSERT_TRUE(main_->SetChecked("chkTransparent", true)) << main_->Error();
  const RECT before = MakeRect(1050, 20, 280, 180), applied = MakeRect(1050, 20, 300, 150);

  struct Step {
    const char* button;
    const char* message;
    RECT shows;  // before the click, and still once the window answers again
  } const steps[] = {{"cmdExec", kNotAnsweringMessage, before},
                     {"cmdUndo", kUndoNotAnswering, applied}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    if (std::string(step.button) == "cmdUndo") {
      ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
      ExpectState(
          target, [&](const TargetState& s) { return SameRect(s.rect, applied) && s.alpha >= 0; },
          "applied while it answers");
      ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
    }
    // How long a click that touches no other window takes to be answered now: a busy machine
    // stretches every answer, and only what comes on top of that is Pemka's own wait.
    Millis floor{0};
    for (int i = 0; i < 2; ++i) {  // there and back
      auto clicked = std::chrono::steady_clock::now();
      ASSERT_TRUE(InputHandled()) << main_->Error();
      floor = std::max(
          floor, std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - clicked));
    }
    ASSERT_TRUE(targets_.Hang(target, kHang)) << targets_.LastReply();
    ASSERT_TRUE(WaitUntil([&] { return IsHungAppWindow(target) != FALSE; }, kHang))
        << "the system does not report the window as not answering";
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(main_->Click(step.button)) << main_->Error();
    HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle, kHang);
    ASSERT_NE(box, nullptr) << "Pemka said nothing";
    auto elapsed = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
    EXPECT_LT((elapsed - floor).count(), kForeignMessageTimeoutMs)
        << "Pemka waited for the window: told after " << elapsed.count()
        << " ms, a plain click answered in " << floor.count() << " ms";
    const std::string message = step.message;
    EXPECT_NE(MessageBoxText(box).find(message.substr(0, message.find('\r'))), std::string::npos)
        << MessageBoxText(box);
    ASSERT_TRUE(AnswerMessageBox(box, IDOK));
    EXPECT_EQ(main_->Enabled("cmdUndo"), std::string(step.button) == "cmdUndo");
    ASSERT_TRUE(WaitUntil([&] { return Responds(target, 100); }, kHang * 2));
    Sleep(1000);  // the assertion: no change arrives once the window answers again
    const TargetState now = StateOf(target);
    EXPECT_TRUE(SameRect(now.rect, step.shows)) << "a change arrived later: " << Describe(now);
  }
  // Answering again: the record that was kept takes the window back.
  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  ExpectState(
      target, [&](const TargetState& s) { return SameRect(s.rect, before) && !Layered(s); },
      "back to " + RectText(before));
  EXPECT_TRUE(Responds(main_->hwnd(), 1000));
}

TEST_F(ApplyTest, ASizeLargerThanTheScreenAsksFirstAndNoLeavesTheWindowAlone) {
  HWND target = Open("resizable at 30 40 280 180", "大きすぎる指定の窓");
  ASSERT_TRUE(StartOn(target));
  ASSERT_TRUE(main_->TypeInto("txtWidth", L"2000")) << main_->Error();
  ASSERT_TRUE(main_->TypeInto("txtHeight", L"2000")) << main_->Error();
  ASSERT_TRUE(ChooseRow(main_->RowOf(target)));
  ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();

  HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle);
  ASSERT_NE(box, nullptr) << "no warning";
  std::string text = MessageBoxText(box);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN),
            screenHeight = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_NE(text.find(std::to_string(screenWidth) + "*" + std::to_string(screenHeight)),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("2000*2000"), std::string::npos) << text;
  ASSERT_TRUE(AnswerMessageBox(box, IDNO));

  EXPECT_TRUE(SameRect(StateOf(target).rect, MakeRect(30, 40, 280, 180)))
      << "the target is at " << RectText(StateOf(target).rect);
  EXPECT_FALSE(main_->Enabled("cmdUndo")) << "a refused apply left something to undo";
  EXPECT_TRUE(Responds(main_->hwnd(), 1000));
}

}  // namespace
}  // namespace pemka::e2e
