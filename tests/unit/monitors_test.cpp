// Several monitors: their order, a window carried to the next one, and the main window's apply
// on a desktop of three monitors of different sizes and work areas, with the moves and the
// desktop patterns measured on the primary monitor or on the target's own.
#include "foundation/monitors.h"

#include <gtest/gtest.h>

#include "adjustment/apply.h"
#include "case_names.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using namespace win;

// The primary monitor with the task bar along its bottom; a larger one to its right with the task
// bar along its left side; a smaller one to the left of the primary. Listed as a system might list
// them, not in the order of their places.
const Monitor kPrimary{{0, 0, 1366, 768}, {0, 0, 1366, 738}, true};
const Monitor kRight{{1366, 0, 3286, 1080}, {1426, 0, 3286, 1080}, false};
const Monitor kLeft{{-1024, 0, 0, 768}, {-1024, 0, 0, 768}, false};
const std::vector<Monitor> kMonitors{kPrimary, kRight, kLeft};

TEST(MonitorOrderTest, LeftToRightWhateverTheSystemsOrderAndTheNextWrapsAround) {
  EXPECT_EQ(InPlaceOrder(kMonitors), (std::vector<Monitor>{kLeft, kPrimary, kRight}));
  EXPECT_EQ(InPlaceOrder({kRight, kLeft, kPrimary}), InPlaceOrder(kMonitors));
  // Two stacked at the same x: the upper one first.
  const Monitor below{{0, 768, 1366, 1536}, {0, 768, 1366, 1536}, false};
  EXPECT_EQ(InPlaceOrder({below, kPrimary}), (std::vector<Monitor>{kPrimary, below}));

  EXPECT_EQ(NextMonitor(kMonitors, kLeft), kPrimary);
  EXPECT_EQ(NextMonitor(kMonitors, kPrimary), kRight);
  EXPECT_EQ(NextMonitor(kMonitors, kRight), kLeft);
  EXPECT_EQ(NextMonitor({kPrimary}, kPrimary), std::nullopt) << "one monitor has no next";
  // A monitor that is no longer there (unplugged since) counts as the last: the first follows.
  const Monitor gone{{5000, 0, 6000, 800}, {5000, 0, 6000, 800}, false};
  EXPECT_EQ(NextMonitor(kMonitors, gone), kLeft);
}

struct CarryCase {
  const char* name;
  Rect window, from, to, carried;
};
void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.name; }
const CarryCase kCarryCases[] = {
    // Half of a 1366-wide work area is half of a 1860-wide one, whatever the heights.
    {"LeftHalfStaysTheLeftHalf",
     {0, 0, 683, 738},
     kPrimary.work,
     kRight.work,
     {1426, 0, 2356, 1080}},
    {"EachEdgeScaled", {1891, 270, 2821, 810}, kRight.work, kLeft.work, {-768, 192, -256, 576}},
    {"BackToASmallerOne", {-1024, 0, -512, 768}, kLeft.work, kPrimary.work, {0, 0, 683, 738}},
    // Wider than the work area it came from (it stood out on its left): no wider than the new one.
    {"LargerIsFittedIn", {1400, 0, 3300, 1080}, kRight.work, kLeft.work, {-1024, 0, 0, 768}},
    // Standing out on the right after the scaling: moved inside, its size kept.
    {"StandingOutIsMovedIn",
     {1000, 100, 1700, 500},
     kPrimary.work,
     kRight.work,
     {2333, 146, 3286, 732}},
    {"AnEmptyAreaOnlyMoves",
     {10, 20, 110, 70},
     {0, 0, 0, 0},
     {100, 100, 500, 500},
     {110, 120, 210, 170}},
};

class CarryTest : public ::testing::TestWithParam<CarryCase> {};

TEST_P(CarryTest, EdgesKeepTheirPlacesInTheWorkAreaAndTheResultFitsIn) {
  const CarryCase& c = GetParam();
  EXPECT_EQ(CarriedRect(c.window, c.from, c.to), c.carried);
}

INSTANTIATE_TEST_SUITE_P(Windows, CarryTest, ::testing::ValuesIn(kCarryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Loaded with the warnings off, on the three monitors; the target is a 400 × 300 window on the
// right-hand monitor, away from its edges.
class MonitorsTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    desktop.SetMonitors(kMonitors);
    desktop.At(target).rect = desktop.At(target).restoreRect = {2000, 100, 2400, 400};
    SuppressWarnings();
    options.Set("APP", "MORE_SWITCHES", "1");  // the next-monitor box
  }
  void LoadWith(WorkAreaOf choice) {
    if (choice == WorkAreaOf::TargetMonitor) options.Set("APP", "WORKAREA_MONITOR", "1");
    Load();
    desktop.calls.clear();
  }
  void Apply(WindowHandle h) { main->apply().ChangeWindowStyle(h, false); }
  void Undo() { form().button("cmdUndo").UserClick(); }
  void Typed(const char* width, const char* height) {
    form().option("optSelect(0)").UserSelect();
    UserType("txtWidth", width);
    UserType("txtHeight", height);
  }
  Rect RectOf(WindowHandle h) { return desktop.GetWindowRect(h); }
};

struct WorkAreaCase {
  const char* name;
  WorkAreaOf choice;
  Rect window;      // the target's place before the apply
  int pattern;      // a desktop pattern's row; -1: typed 400 × 300
  const char* box;  // the move, or nullptr
  Rect after;
  const char* fields;  // what the fields show after the apply: the primary's numbers
};
void PrintTo(const WorkAreaCase& c, std::ostream* os) { *os << c.name; }

constexpr Rect kOnRight{2000, 100, 2400, 400};
constexpr Rect kOnPrimary{100, 100, 500, 400};
const WorkAreaCase kWorkAreaCases[] = {
    // The primary monitor's work area (0, 0)-(1366, 738), wherever the window is.
    {"PrimaryCorner", WorkAreaOf::Primary, kOnRight, -1, "chkMove0", {0, 0, 400, 300}, "400×300"},
    {"PrimaryCentre",
     WorkAreaOf::Primary,
     kOnRight,
     -1,
     "chkCentering",
     {483, 219, 883, 519},
     "400×300"},
    {"PrimaryHalfWidth",
     WorkAreaOf::Primary,
     kOnRight,
     0,
     nullptr,
     {2000, 100, 2683, 838},
     "683×738"},
    {"PrimaryHalfHeight",
     WorkAreaOf::Primary,
     kOnRight,
     1,
     nullptr,
     {2000, 100, 3366, 469},
     "1366×369"},
    {"PrimaryQuarter",
     WorkAreaOf::Primary,
     kOnRight,
     2,
     nullptr,
     {2000, 100, 2683, 469},
     "683×369"},
    {"PrimaryWhole", WorkAreaOf::Primary, kOnRight, 3, "chkMove0", {0, 0, 1366, 738}, "1366×738"},
    // The right-hand monitor's work area (1426, 0)-(3286, 1080), beside its task bar.
    {"OwnCorner",
     WorkAreaOf::TargetMonitor,
     kOnRight,
     -1,
     "chkMove0",
     {1426, 0, 1826, 300},
     "400×300"},
    {"OwnCentre",
     WorkAreaOf::TargetMonitor,
     kOnRight,
     -1,
     "chkCentering",
     {2156, 390, 2556, 690},
     "400×300"},
    {"OwnHalfWidth",
     WorkAreaOf::TargetMonitor,
     kOnRight,
     0,
     nullptr,
     {2000, 100, 2930, 1180},
     "683×738"},
    {"OwnHalfHeight",
     WorkAreaOf::TargetMonitor,
     kOnRight,
     1,
     nullptr,
     {2000, 100, 3860, 640},
     "1366×369"},
    {"OwnQuarter",
     WorkAreaOf::TargetMonitor,
     kOnRight,
     2,
     "chkCentering",
     {1891, 270, 2821, 810},
     "683×369"},
    {"OwnWhole",
     WorkAreaOf::TargetMonitor,
     kOnRight,
     3,
     "chkMove0",
     {1426, 0, 3286, 1080},
     "1366×738"},
    // A window on the primary monitor gets the same in both choices.
    {"OwnOnThePrimary",
     WorkAreaOf::TargetMonitor,
     kOnPrimary,
     2,
     "chkCentering",
     {342, 184, 1025, 553},
     "683×369"},
};

class WorkAreaTest : public MonitorsTest, public ::testing::WithParamInterface<WorkAreaCase> {};

TEST_P(WorkAreaTest, MovesAndPatternsMeasureTheChosenMonitorsWorkArea) {
  const WorkAreaCase& c = GetParam();
  desktop.At(target).rect = desktop.At(target).restoreRect = c.window;
  LoadWith(c.choice);
  if (c.pattern < 0) {
    Typed("400", "300");
  } else {
    form().option("optSelect(2)").UserSelect();
    form().list("lstPattern").UserSetListIndex(c.pattern);
  }
  if (c.box) UserCheck(c.box, 1);
  Apply(target);
  EXPECT_EQ(RectOf(target), c.after);
  EXPECT_EQ(Text("txtWidth") + "×" + Text("txtHeight"), c.fields);
  EXPECT_TRUE(backend.messageBoxes.empty());
  // The fields showed other numbers than the ones used: the notice says what was used.
  const bool measuredElsewhere =
      c.pattern >= 0 && c.choice == WorkAreaOf::TargetMonitor && c.window == kOnRight;
  if (measuredElsewhere) {
    ASSERT_EQ(backend.notices.size(), 1u);
    EXPECT_EQ(backend.notices[0].anchor, "cmdUndo");
    EXPECT_EQ(backend.notices[0].title, "ウィンドウのあるモニターで計算しました");
    EXPECT_EQ(backend.notices[0].text, "作業領域 1860×1080 から " +
                                           std::to_string(c.after.Width()) + "×" +
                                           std::to_string(c.after.Height()));
  } else {
    EXPECT_TRUE(backend.notices.empty());
  }
  Undo();
  EXPECT_EQ(RectOf(target), c.window);
}

INSTANTIATE_TEST_SUITE_P(Choices, WorkAreaTest, ::testing::ValuesIn(kWorkAreaCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The screen of the larger-than-screen question is the target's monitor where the moves measure
// it: 1800 × 1000 fits the right-hand monitor, not the primary one.
TEST_F(MonitorsTest, TheScreenOfTheWarningIsTheTargetsMonitorInThatChoice) {
  for (WorkAreaOf choice : {WorkAreaOf::Primary, WorkAreaOf::TargetMonitor}) {
    SCOPED_TRACE(static_cast<int>(choice));
    SetUp();
    LoadWith(choice);
    Typed("1800", "1000");
    backend.ScriptAnswers({kIdNo});
    Apply(target);
    if (choice == WorkAreaOf::Primary) {
      ASSERT_EQ(backend.messageBoxes.size(), 1u);
      EXPECT_NE(backend.messageBoxes[0].text.find("1366*768"), std::string::npos);
      EXPECT_EQ(RectOf(target), kOnRight);
    } else {
      EXPECT_TRUE(backend.messageBoxes.empty());
      EXPECT_EQ(RectOf(target), (Rect{2000, 100, 3800, 1100}));
    }
  }
}

struct NextCase {
  const char* name;
  Rect window;
  std::optional<Rect> frameInsets;
  bool maximized;
  Rect after;  // the window rectangle (while maximised, the one it has restored)
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }
const NextCase kNextCases[] = {
    {"LeftHalfToTheLeftHalf", {0, 0, 683, 738}, std::nullopt, false, {1426, 0, 2356, 1080}},
    {"LastWrapsToTheFirst", {1891, 270, 2821, 810}, std::nullopt, false, {-768, 192, -256, 576}},
    {"LargerThanTheNextIsFittedIn", {1400, 0, 3300, 1080}, std::nullopt, false, {-1024, 0, 0, 768}},
    // More of it on the primary monitor than on the right one: it counts as the primary's.
    {"SpanningTwoGoesFromTheOneWithMoreOfIt",
     {1000, 100, 1700, 500},
     std::nullopt,
     false,
     {2333, 146, 3286, 732}},
    // The frame the user sees is carried; the invisible borders stay around it.
    {"TheVisibleFrameIsCarried",
     {100, 100, 500, 400},
     Rect{7, 0, 7, 7},
     false,
     {1565, 146, 2104, 582}},
    {"MaximisedIsMaximisedThere", {100, 100, 500, 400}, std::nullopt, true, {1562, 146, 2107, 585}},
};

class NextMonitorTest : public MonitorsTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextMonitorTest, KeepsThePlaceAndSizeInTheWorkAreaAndTheUndoIsExact) {
  const NextCase& c = GetParam();
  FakeWindow& w = desktop.At(target);
  w.rect = w.restoreRect = c.window;
  w.frameInsets = c.frameInsets;
  LoadWith(WorkAreaOf::Primary);
  if (c.maximized) desktop.ShowWindow(target, kSwShowMaximized);
  const Rect before = RectOf(target);
  UserCheck("chkNextMonitor", 1);
  // The fields hold a size larger than any screen: it is not what the next monitor uses.
  form().textBox("txtWidth").SetText("5000");
  Apply(target);
  EXPECT_TRUE(backend.messageBoxes.empty());
  EXPECT_EQ(desktop.IsZoomed(target), c.maximized);
  EXPECT_EQ(w.restoreRect, c.after);
  if (c.maximized) {
    EXPECT_EQ(RectOf(target), kRight.work) << "maximised on the next monitor";
  }

  Undo();
  EXPECT_EQ(RectOf(target), before);
  EXPECT_EQ(desktop.IsZoomed(target), c.maximized);
  EXPECT_EQ(w.restoreRect, c.window);
}

INSTANTIATE_TEST_SUITE_P(Windows, NextMonitorTest, ::testing::ValuesIn(kNextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With one monitor the window stays where it is, maximised if it was.
TEST_F(MonitorsTest, WithOneMonitorTheNextMonitorLeavesTheWindowAsItIs) {
  desktop.SetMonitors({kPrimary});
  desktop.At(target).rect = desktop.At(target).restoreRect = kOnPrimary;
  LoadWith(WorkAreaOf::Primary);
  UserCheck("chkNextMonitor", 1);
  Apply(target);
  EXPECT_EQ(RectOf(target), kOnPrimary);
  desktop.ShowWindow(target, kSwShowMaximized);
  Apply(target);
  EXPECT_TRUE(desktop.IsZoomed(target));
  EXPECT_EQ(desktop.At(target).restoreRect, kOnPrimary);
  for (const std::string& call : desktop.calls)
    EXPECT_EQ(call.find("MoveWindow"), std::string::npos) << call;
}

// A program that sizes itself when it arrives on a monitor of another scale is given the carried
// rectangle once more.
TEST_F(MonitorsTest, AWindowThatResizesItselfOnArrivalIsPlacedOnceMore) {
  desktop.At(target).rect = desktop.At(target).restoreRect = kOnPrimary;
  desktop.At(target).minSize = {600, 0};  // it will not be narrower than 600 pixels
  LoadWith(WorkAreaOf::Primary);
  UserCheck("chkNextMonitor", 1);
  Apply(target);
  int moves = 0;
  for (const std::string& call : desktop.calls) moves += call.rfind("MoveWindow", 0) == 0;
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(RectOf(target), (Rect{1562, 146, 2162, 585}));
}

// The next monitor is a move: it excludes the corner and the centre, goes with them when forced
// resizing is on, and while it is in force the size controls are off as for maximise.
TEST_F(MonitorsTest, TheNextMonitorIsAMoveAndTakesThePlaceOfTheSize) {
  LoadWith(WorkAreaOf::Primary);
  form().option("optSelect(0)").UserSelect();
  UserCheck("chkCentering", 1);
  UserCheck("chkNextMonitor", 1);
  EXPECT_EQ(Check("chkCentering"), 0);
  EXPECT_EQ(Check("chkMove0"), 0);
  for (const char* name : {"optSelect(0)", "optSelect(1)", "optSelect(2)", "txtWidth", "txtHeight",
                           "lstResolution", "lstPattern"})
    EXPECT_FALSE(Enabled(name)) << name;

  // Forced resizing takes the moves out of force: the size controls come back as the mode has them.
  UserCheck("chkCompulsion", 1);
  EXPECT_FALSE(Enabled("chkNextMonitor"));
  EXPECT_EQ(Check("chkNextMonitor"), 1);
  for (const char* name : {"optSelect(0)", "optSelect(1)", "optSelect(2)", "txtWidth", "txtHeight"})
    EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("lstResolution"));
  EXPECT_TRUE(backend.messageBoxes.empty());
  UserCheck("chkCompulsion", 0);
  EXPECT_TRUE(Enabled("chkNextMonitor"));
  EXPECT_FALSE(Enabled("txtWidth"));

  UserCheck("chkMove0", 1);
  EXPECT_EQ(Check("chkNextMonitor"), 0);
  EXPECT_TRUE(Enabled("txtWidth"));
  EXPECT_TRUE(Enabled("optSelect(1)"));
}

}  // namespace
}  // namespace pemka
