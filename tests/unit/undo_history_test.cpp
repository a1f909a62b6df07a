// The undo history on the in-memory desktop: changes to several windows undone most recent first,
// made again with Ctrl+Y, a window gone in the middle, the bound, the undo button's tooltip, and
// the click-through switch.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "adjustment/style_switches.h"
#include "adjustment/undo.h"
#include "adjustment/undo_history.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using namespace win;

// What the undo puts back on a window, compared whole.
struct Seen {
  Rect rect;
  std::uint32_t exStyle = 0;
  int alpha = -1;  // -1: no level set
  bool zoomed = false;
  friend bool operator==(const Seen&, const Seen&) = default;
};
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{" << s.rect.left << "," << s.rect.top << "," << s.rect.right << "," << s.rect.bottom
      << " ex=" << s.exStyle << " alpha=" << s.alpha << " zoomed=" << s.zoomed << "}";
}

class HistoryTest : public MainFormTest {
 protected:
  std::vector<WindowHandle> w;

  void SetUp() override {
    MainFormTest::SetUp();
    SuppressWarnings();
    // The extensions dialog's history of 100 steps and the click-through box.
    options.Set("APP", "UNDO_DEPTH", "100");
    options.Set("APP", "MORE_SWITCHES", "1");
    Load();
    w = {target, desktop.Add({.title = "表", .style = kResizable, .rect = {50, 60, 350, 260}}),
         desktop.Add({.title = "絵", .style = kResizable, .rect = {200, 100, 700, 500}})};
    backend.messageBoxes.clear();
  }
  Seen Look(WindowHandle h) {
    const FakeWindow& f = desktop.At(h);
    return {f.rect, f.exStyle, f.layered ? f.layered->alpha : -1, f.zoomed};
  }
  std::map<WindowHandle, Seen> LookAll() {
    std::map<WindowHandle, Seen> all;
    for (WindowHandle h : w)
      if (desktop.IsWindow(h)) all[h] = Look(h);
    return all;
  }
  // The n-th change of a sequence: a size of its own, on top or not, translucent at a level of
  // its own or not, click-through with every third.
  void Change(WindowHandle h, int n) {
    form().option("optSelect(0)").UserSelect();
    UserType("txtWidth", std::to_string(300 + 10 * (n % 40)));
    UserType("txtHeight", std::to_string(200 + 7 * (n % 40)));
    UserCheck("chkAlwaysTop", n % 2);
    UserCheck("chkTransparent", n % 3 != 1);
    if (n % 3 != 1) {
      form().scroll("hscLevel").UserSetValue(100 + n);
      const int through = n % 3 == 2;
      if (through && !Check("chkClickThrough")) backend.ScriptAnswers({kIdYes});
      UserCheck("chkClickThrough", through);
    }
    main->apply().ChangeWindowStyle(h, false);
    backend.messageBoxes.clear();  // the click-through warning
  }
  void Undo() { main->KeyDown('Z', formkit::kCtrlKey); }
  void Redo() { main->KeyDown('Y', formkit::kCtrlKey); }
};

// A sequence as text: "a1" changes window 1, "u" undoes, "r" redoes, "x1" closes window 1; with a
// history of `depth` steps (1: the single undo, which has no redo).
struct SequenceCase {
  const char* name;
  const char* steps;
  std::size_t depth = kMaxUndoSteps;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.steps; }

const SequenceCase kSequences[] = {
    {"ThreeWindowsUndoneMostRecentFirst", "a0 a1 a2 u u u u"},
    {"OneWindowThreeTimes", "a0 a0 a0 u u u"},
    {"RedoWalksForwardAgain", "a0 a1 a2 u u u r r r u r"},
    {"ANewChangeEndsTheRedo", "a0 a1 u a2 r u u u"},
    {"AWindowGoneInTheMiddleIsSkipped", "a0 a1 a2 x1 u u u"},
    {"AWindowGoneBeforeARedo", "a0 a1 u u x0 r r u"},
    {"RedoWithNothingUndoneDoesNothing", "a2 r r u r"},
    {"OneStepUndoesTheLastChangeOnly", "a0 a1 u u r u", 1},
    {"OneStepOfOneWindow", "a0 a0 u u r", 1},
    {"ThreeStepsKeepTheLastThree", "a0 a1 a2 a0 u u u u r r u", 3},
};

class SequenceTest : public HistoryTest, public ::testing::WithParamInterface<SequenceCase> {};

// A model of the history beside the real one: each step is the state of every window before it;
// an undo must bring back exactly that, a redo exactly the state before that undo.
TEST_P(SequenceTest, EachStepComesBackExactly) {
  const SequenceCase& c = GetParam();
  main->undo().SetDepth(static_cast<int>(c.depth));
  struct Step {
    std::map<WindowHandle, Seen> state;
    WindowHandle window;
  };
  // The oldest steps beyond the depth are gone.
  auto bound = [&c](std::vector<Step>& steps) {
    while (steps.size() > c.depth) steps.erase(steps.begin());
  };
  std::vector<Step> undo, redo;
  std::size_t messages = 0;
  std::istringstream in(c.steps);
  std::string op;
  int n = 0;
  while (in >> op) {
    SCOPED_TRACE(op + " (change " + std::to_string(n) + ")");
    const std::map<WindowHandle, Seen> before = LookAll();
    if (op[0] == 'a') {
      const WindowHandle h = w[static_cast<std::size_t>(op[1] - '0')];
      undo.push_back({before, h});
      bound(undo);
      redo.clear();
      Change(h, n++);
      ASSERT_NE(LookAll(), before);
    } else if (op[0] == 'x') {
      desktop.Destroy(w[static_cast<std::size_t>(op[1] - '0')]);
    } else {
      std::vector<Step>& from = op == "u" ? undo : redo;
      std::vector<Step>& to = op == "u" ? redo : undo;
      op == "u" ? Undo() : Redo();
      if (from.empty() || (op == "r" && c.depth == 1)) {
        EXPECT_EQ(LookAll(), before) << "nothing to walk: nothing changes";
      } else if (const Step step = from.back(); from.pop_back(), !desktop.IsWindow(step.window)) {
        EXPECT_EQ(backend.messageBoxes.size(), ++messages) << "a gone window is told";
        EXPECT_EQ(backend.messageBoxes.back().text, kUndoNotFound);
        EXPECT_EQ(LookAll(), before);
      } else {
        to.push_back({before, step.window});
        bound(to);
        // That window as it was, every other one as it stands.
        std::map<WindowHandle, Seen> expected = before;
        expected[step.window] = step.state.at(step.window);
        EXPECT_EQ(LookAll(), expected);
      }
    }
    EXPECT_EQ(form().button("cmdUndo").enabled(), !undo.empty());
    // One step says no more than the button's own tooltip; more name the next undo.
    const std::string& tip = form().button("cmdUndo").tooltip();
    EXPECT_EQ(tip == "直前に行った処理を元に戻します。", c.depth == 1 || undo.empty()) << tip;
  }
  EXPECT_EQ(backend.messageBoxes.size(), messages);
}

INSTANTIATE_TEST_SUITE_P(Sequences, SequenceTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(HistoryTest, TheOldestStepGoesBeyondTheBound) {
  const int changes = static_cast<int>(kMaxUndoSteps) + 5;
  std::vector<Seen> before;
  for (int n = 0; n < changes; ++n) {
    before.push_back(Look(target));
    Change(target, n);
  }
  for (std::size_t i = 0; i < kMaxUndoSteps; ++i) {
    ASSERT_TRUE(Enabled("cmdUndo")) << i;
    Undo();
  }
  EXPECT_EQ(Look(target), before[5]);
  EXPECT_FALSE(Enabled("cmdUndo"));
  Undo();
  EXPECT_EQ(Look(target), before[5]);
}

TEST_F(HistoryTest, TheUndoButtonsTooltipSaysWhatTheNextUndoDoes) {
  const std::string own = form().button("cmdUndo").tooltip();
  Change(w[1], 0);
  Change(w[2], 1);
  EXPECT_EQ(form().button("cmdUndo").tooltip(),
            own + "\r\n次に元に戻すのは「絵」の変更です(履歴2件)。");
  Undo();
  EXPECT_EQ(form().button("cmdUndo").tooltip(),
            own + "\r\n次に元に戻すのは「表」の変更です(履歴1件)。");
  Undo();
  EXPECT_EQ(form().button("cmdUndo").tooltip(), own);
}

// A change made to several windows at once is one step: undone and made again together.
TEST_F(HistoryTest, AStepOfSeveralWindowsIsUndoneTogether) {
  Change(w[0], 0);
  const std::map<WindowHandle, Seen> before = LookAll();
  UndoStep step;
  for (WindowHandle h : {w[1], w[2]}) step.push_back(TakeUndoRecord(desktop, h));
  desktop.SetWindowPos(w[1], 0, 0, 0, 640, 480, kSwpNoZOrder);
  desktop.ShowWindow(w[2], kSwShowMaximized);
  main->undo().Record(step);
  const std::map<WindowHandle, Seen> after = LookAll();
  Undo();
  EXPECT_EQ(LookAll(), before);
  Redo();
  EXPECT_EQ(LookAll(), after);
  Undo();
  Undo();
  EXPECT_NE(Look(w[0]), before.at(w[0])) << "the change before it is undone last";
  EXPECT_FALSE(Enabled("cmdUndo"));
}

// Click-through: only with translucency, asked every time with how to get the window back, made
// with the transparent style and taken back by the undo.
TEST_F(HistoryTest, ClickThroughGoesOnlyWithTranslucencyAndIsUndone) {
  EXPECT_FALSE(Enabled("chkClickThrough"));
  UserCheck("chkTransparent", 1);
  ASSERT_TRUE(Enabled("chkClickThrough"));

  struct Answer {
    int id;
    int checked;
  };
  for (const Answer a : {Answer{kIdNo, 0}, Answer{kIdYes, 1}}) {
    backend.messageBoxes.clear();
    backend.ScriptAnswers({a.id});
    UserCheck("chkClickThrough", 1);
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].text, ClickThroughWarning({}));
    EXPECT_EQ(Check("chkClickThrough"), a.checked);
  }
  main->apply().ChangeWindowStyle(target, false);
  EXPECT_EQ(desktop.At(target).exStyle, kWsExLayered | kWsExTransparent);
  Undo();
  EXPECT_EQ(desktop.At(target).exStyle, 0u);
  Redo();
  EXPECT_EQ(desktop.At(target).exStyle, kWsExLayered | kWsExTransparent);

  // Translucency off takes click-through with it.
  UserCheck("chkTransparent", 0);
  EXPECT_EQ(Check("chkClickThrough"), 0);
  EXPECT_FALSE(Enabled("chkClickThrough"));
}

// The click-through warning names the ways back there are: the undo and the system menu's reset
// always, the notification area's menu and the reset's hotkey only while they are set up.
TEST(ClickThroughWarningTest, NamesOnlyTheWaysBackThereAre) {
  const struct {
    ResetReach reach;
    bool menu;
  } cases[] = {{{}, false},
               {{.notificationMenu = true}, true},
               {{.hotkey = "Ctrl+Alt+R"}, false},
               {{.notificationMenu = true, .hotkey = "F9"}, true}};
  for (const auto& c : cases) {
    const std::string text = ClickThroughWarning(c.reach);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("「元に戻す」ボタン(Ctrl+Z)"), std::string::npos);
    EXPECT_NE(text.find("システムメニュー"), std::string::npos);
    EXPECT_NE(text.find("「変更したウィンドウをすべて元に戻す」"), std::string::npos);
    EXPECT_EQ(text.find("通知領域") != std::string::npos, c.menu);
    EXPECT_EQ(text.find("ホットキー") != std::string::npos, !c.reach.hotkey.empty());
    if (!c.reach.hotkey.empty()) {
      EXPECT_NE(text.find("ホットキー(" + c.reach.hotkey + ")"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace pemka
