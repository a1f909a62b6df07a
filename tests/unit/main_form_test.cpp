/*
 * Tests the main window's load, close and key handling on the shared fixture. The load brings back
 * the tab, size mode, window place, opacity, size basis, work area and ratio from stored options,
 * and falls back to defaults on absent or unreadable values. Closing writes the place and the
 * panel's keys, and Esc, Ctrl+Z and tab switches change the panel. Parameterised suites feed case
 * tables through the fixture; each case sets options before Load, because Load reads them only
 * once.
 */
#include "mainwindow/main_form.h"

#include <gtest/gtest.h>

#include "case_names.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"
#include "mainwindow/main_layout.h"

namespace pemka {
namespace {

// With no stored options, the load writes the six defaults in this order, selects tab 1, and shows
// the resolution mode with its first row, 640x480. The window is layered at alpha 255 but not
// topmost.
TEST_F(MainFormTest, FirstStartWritesTheSixDefaultsAndComesUpInResolutionMode) {
  Load();
  EXPECT_EQ(options.writes, (std::vector<std::string>{
                                "EXCLAMATIONDIALOG/COMPULSION=0", "EXCLAMATIONDIALOG/ALWAYSTOP=0",
                                "EXCLAMATIONDIALOG/TRANCEPARENT=0", "AUTORELOAD/RELOADSECOND=1",
                                "BORDER/BORDER_WIDTH=2", "BORDER/BORDER_COLOR=255"}));
  EXPECT_EQ(tabs->SelectedItem(), 1);
  EXPECT_TRUE(form().control("fraSelType(1)").visible());
  EXPECT_FALSE(form().control("fraSelType(2)").visible());
  EXPECT_EQ(SizeMode(), 1);
  EXPECT_EQ(form().list("lstResolution").listIndex(), 0);
  EXPECT_EQ(Text("txtWidth"), "640");
  EXPECT_EQ(Text("txtHeight"), "480");
  EXPECT_FALSE(desktop.GetWindowLongValue(self, win::kGwlExStyle) & win::kWsExTopmost);
  EXPECT_TRUE(desktop.GetWindowLongValue(self, win::kGwlExStyle) & win::kWsExLayered);
  ASSERT_TRUE(desktop.At(self).layered);
  EXPECT_EQ(desktop.At(self).layered->alpha, 255);
  EXPECT_TRUE(desktop.IsWindowVisible(self));  // shown by the topmost step
  EXPECT_TRUE(shown);
  EXPECT_EQ(form().caption, "Pemka v2.00");
  EXPECT_EQ(program.lngBorderWidth, 2);
  EXPECT_EQ(program.lngBorderColor, 255);
  EXPECT_EQ(form().timer("Timer1").interval(), 1000);
  EXPECT_FALSE(form().timer("Timer1").enabled());
  EXPECT_EQ(Text("txtLevel"), "255");
  EXPECT_EQ(form().textBox("txtLevel").maxLength(), 3);
  EXPECT_EQ(form().picture("imgTarget").picture(), kIdcPick);
  EXPECT_EQ(form().picture("imgIcon").mouseIcon(), kIdcHand);
  EXPECT_EQ(Text("lblKaisetsu"), kKaisetsuText);
  // The loading flag is cleared at the end, and the last pointer set is the default one.
  EXPECT_FALSE(main->state().flgLoading);
  ASSERT_FALSE(backend.pointers.empty());
  EXPECT_EQ(backend.pointers.back(), formkit::Pointer::Default);
  EXPECT_TRUE(backend.messageBoxes.empty());
}

TEST_F(MainFormTest, TheTabStripIsCreatedWithTwoTabsAndThePagesLieOverItsDisplayArea) {
  Load();
  // The created style is compared as a whole value.
  EXPECT_EQ(tabs->createdStyle, 0x54011040);
  EXPECT_EQ(tabs->tabs, (std::vector<std::string>{"ウィンドウをドラッグ＆ドロップで指定",
                                                  "ウィンドウ一覧から指定"}));
  // picTab at (8, 8, 345, 373), display area inset (2, 21, 2, 2): each page 2 pixels further
  // left and wider than that area.
  for (const char* page : {"fraSelType(1)", "fraSelType(2)"}) {
    // The display area is x 8+2=10, y 8+21=29, width 345-4=341 and height 373-23=350, so each page
    // is at x 8 with width 343.
    EXPECT_EQ(form().control(page).bounds(), (formkit::Rect96{8, 29, 343, 350})) << page;
    EXPECT_FALSE(form().control(page).border());
  }
}

// Without "ALWAYSONTOP" (the options never confirmed) the stored size mode never comes back.
TEST_F(MainFormTest, ARestoreFailureBringsBackTheResolutionModeWithItsFirstRow) {
  StoreAll();
  // With ALWAYSONTOP removed, the otherwise valid OPTION=2 and PATTERN=3 are ignored.
  options.values.erase({"APP", "ALWAYSONTOP"});
  options.Set("APP", "OPTION", "2");
  options.Set("APP", "PATTERN", "3");
  Load();
  EXPECT_EQ(SizeMode(), 1);
  EXPECT_EQ(form().list("lstResolution").listIndex(), 0);
  EXPECT_EQ(Text("txtWidth"), "640");
  EXPECT_EQ(Text("txtHeight"), "480");
}

// Each case holds a stored OPTION, the key holding that mode's value, the value itself, and the
// width and height texts expected in the boxes.
struct StoredModeCase {
  const char* option;
  const char* key;
  const char* value;
  std::string width, height;
};
// gtest uses this to print a case in failure messages.
void PrintTo(const StoredModeCase& c, std::ostream* os) { *os << c.key << "=" << c.value; }
// OPTION 0 takes WIDTH=1366 with the HEIGHT of 600 from StoreAll, OPTION 1 takes RESOLUTION 3 and
// OPTION 2 takes PATTERN 2.
const StoredModeCase kStoredModeCases[] = {{"0", "WIDTH", "1366", "1366", "600"},
                                           {"1", "RESOLUTION", "3", "1280", "1024"},
                                           {"2", "PATTERN", "2", "683", "369"}};

class StoredModeTest : public MainFormTest, public ::testing::WithParamInterface<StoredModeCase> {};

TEST_P(StoredModeTest, WithEveryKeyValidTheStoredModeAndValueComeBack) {
  const StoredModeCase& c = GetParam();
  StoreAll();
  options.Set("APP", "OPTION", c.option);
  options.Set("APP", c.key, c.value);
  Load();
  // The selected option index equals the stored OPTION digit, for example "2" - '0' = 2.
  EXPECT_EQ(SizeMode(), c.option[0] - '0') << c.option;
  EXPECT_EQ(Text("txtWidth"), c.width) << c.option;
  EXPECT_EQ(Text("txtHeight"), c.height) << c.option;
}

INSTANTIATE_TEST_SUITE_P(Modes, StoredModeTest, ::testing::ValuesIn(kStoredModeCases),
                         [](const ::testing::TestParamInfo<StoredModeCase>& info) {
                           return CaseName(info.param.key);
                         });

// With the ratio box on and the 4:3 ratio that an absent VGA_RATIO gives, the width becomes 1024 ×
// 4 / 3 = 1365.33, shown as 1365; the stored 1366 is not kept.
TEST_F(MainFormTest, TypedSizesWithTheRatioBoxComeBackRecomputedFromTheHeight) {
  StoreAll();
  options.Set("APP", "WIDTH", "1366");
  options.Set("APP", "HEIGHT", "1024");
  options.Set("APP", "VGA", "1");
  Load();
  EXPECT_EQ(Text("txtWidth"), "1365");
  EXPECT_EQ(Text("txtHeight"), "1024");
  EXPECT_TRUE(backend.messageBoxes.empty());  // no question while loading
}

// A stored key with a value that cannot be read.
using BrokenKey = std::pair<const char*, const char*>;
// Each key is read after OPTION, so one unreadable value late in the load still discards an OPTION
// of 0 that had already been read.
const BrokenKey kBrokenKeys[] = {
    {"AUTORELOAD", "7"}, {"MAXIMIZED", "x"}, {"ALWAYSONTOP", "yes"}, {"SELECT", "two"}};

class BrokenKeyTest : public MainFormTest, public ::testing::WithParamInterface<BrokenKey> {};

TEST_P(BrokenKeyTest, AFailedReadLaterInTheLoadAlsoFallsBackToTheResolutionMode) {
  const auto [key, value] = GetParam();
  StoreAll();
  options.Set("APP", "OPTION", "0");
  options.Set("APP", key, value);
  Load();
  EXPECT_EQ(SizeMode(), 1) << key;
  EXPECT_EQ(Text("txtWidth"), "640") << key;
}

INSTANTIATE_TEST_SUITE_P(Keys, BrokenKeyTest, ::testing::ValuesIn(kBrokenKeys),
                         [](const ::testing::TestParamInfo<BrokenKey>& info) {
                           return CaseName(info.param.first);
                         });

struct StoredTabCase {
  const char* stored;  // nullptr: absent
  int tab;
};
void PrintTo(const StoredTabCase& c, std::ostream* os) { *os << (c.stored ? c.stored : "absent"); }
// Only "2" selects the list tab. "0", "1", "7", empty and absent all give tab 1.
const StoredTabCase kStoredTabCases[] = {{"2", 2},     {"0", 1}, {"", 1},
                                         {nullptr, 1}, {"7", 1}, {"1", 1}};

class StoredTabTest : public MainFormTest, public ::testing::WithParamInterface<StoredTabCase> {};

TEST_P(StoredTabTest, StoredTabSelection) {
  const StoredTabCase& c = GetParam();
  if (c.stored) options.Set("APP", "SELECT", c.stored);
  // Auto reload is on, so the timer is enabled whenever the list tab is chosen.
  options.Set("APP", "AUTORELOAD", "1");
  Load();
  EXPECT_EQ(tabs->SelectedItem(), c.tab) << (c.stored ? c.stored : "absent");
  EXPECT_EQ(form().control("fraSelType(2)").visible(), c.tab == 2);
  EXPECT_EQ(form().timer("Timer1").enabled(), c.tab == 2);
  // The list tab builds its list and shows its first entry.
  EXPECT_EQ(form().list("lstWindows").count(), c.tab == 2 ? 1 : 0);
  EXPECT_EQ(Text("lblWinTitle"), c.tab == 2 ? "メモ帳" : "");
}

INSTANTIATE_TEST_SUITE_P(Select, StoredTabTest, ::testing::ValuesIn(kStoredTabCases),
                         [](const ::testing::TestParamInfo<StoredTabCase>& info) {
                           const char* stored = info.param.stored;
                           if (!stored) return std::string("Absent");
                           // Names are Absent, Empty, or Stored followed by the case name of the
                           // stored text.
                           return *stored ? "Stored" + CaseName(stored) : std::string("Empty");
                         });

TEST_F(MainFormTest, ClosingWritesThePositionAndTheTwelveKeysOfTheControls) {
  Load();
  // The window is moved to x -20, y 40 and minimised. The writes made by the load are cleared, so
  // only the closing writes are compared.
  desktop.SetWindowPos(self, 0, -20, 40, 0, 0, win::kSwpNoSize);
  desktop.ShowWindow(self, win::kSwMinimize);
  options.writes.clear();
  main->QueryUnload();
  // The place is written at 15 units to the pixel, TOP 40 × 15 = 600 and LEFT -20 × 15 = -300, and
  // it is the place the window had before it was minimised.
  EXPECT_EQ(
      options.writes,
      (std::vector<std::string>{
          "WINDOW/TOP=600", "WINDOW/LEFT=-300", "APP/SELECT=1", "APP/OPTION=1", "APP/WIDTH=640",
          "APP/HEIGHT=480", "APP/RESOLUTION=0", "APP/PATTERN=0", "APP/MAXIMIZED=0",
          "APP/MINIMIZED=0", "APP/VGA=0", "APP/MOVE0=0", "APP/CENTERING=0", "APP/AUTORELOAD=0"}));
  // Closing writes exactly twelve APP keys and never ALWAYSONTOP; it also restores the window from
  // the minimised state and releases the tab strip.
  EXPECT_EQ(options.KeysIn("APP"), 12);
  EXPECT_EQ(options.ReadOptionValue("APP", "ALWAYSONTOP"), "");
  EXPECT_FALSE(desktop.IsIconic(self));
  EXPECT_EQ(main->tabStrip(), nullptr);
}

TEST_F(MainFormTest, TheNextStartComesBackAtTheSavedPosition) {
  // -1500 / 15 gives a top of -100, and 15007 / 15 = 1000.47 gives a left of 1000.
  options.Set("WINDOW", "TOP", "-1500");
  options.Set("WINDOW", "LEFT", "15007");
  Load();
  // Partly off the screen, as stored: still where the user can reach it.
  EXPECT_EQ(desktop.GetWindowRect(self).top, -100);
  EXPECT_EQ(desktop.GetWindowRect(self).left, 1000);  // 1000.47 pixels
}

// A stored place is kept while enough of the caption lies in one monitor's work area to grab it
// with the mouse: a piece 48 pixels wide (or the whole caption, if narrower) and half the
// caption's height. Otherwise the window comes onto the nearest monitor.
struct CaptionPlaceCase {
  const char* name;
  const char* top;  // 1/1440 inch, 15 to the pixel
  const char* left;
  std::vector<Rect> monitors;  // work areas; empty: the one screen
  // This is the left and top the window is expected to have after the load.
  Point placed;
};
void PrintTo(const CaptionPlaceCase& c, std::ostream* os) { *os << c.name; }
// On the 1366x738 screen: -195/15 = -13 is kept, while -210/15 = -14 moves to 0. 10920/15 = 728
// moves to 738-468 = 270. 19770/15 = 1318 leaves 48 pixels and is kept. 19890/15 = 1326 leaves 40
// and moves to 1366-733 = 633. On two monitors, top 250 lies above the lower work area, which
// starts at 300.
const CaptionPlaceCase kCaptionPlaceCases[] = {
    {"CaptionAboveTheScreen", "-6300", "1500", {}, {100, 0}},
    {"HalfTheCaptionShown", "-195", "1500", {}, {100, -13}},
    {"LessThanHalfTheCaptionShown", "-210", "1500", {}, {100, 0}},
    {"CaptionInTheTaskBar", "10920", "1500", {}, {100, 738 - 468}},
    {"A48PixelPieceOfTheCaption", "1500", "19770", {}, {1318, 100}},
    {"A40PixelPieceOfTheCaption", "1500", "19890", {}, {1366 - 733, 100}},
    {"PartlyOffWithTheCaptionShown", "1500", "15000", {}, {1000, 100}},
    {"CaptionAboveTheLowerMonitor",
     "3750",
     "22500",
     {{0, 0, 1366, 738}, {1366, 300, 3286, 1340}},
     {1500, 300}},
};

class CaptionPlaceTest : public MainFormTest,
                         public ::testing::WithParamInterface<CaptionPlaceCase> {};

TEST_P(CaptionPlaceTest, AStoredPlaceIsKeptOnlyWithItsCaptionWithinReach) {
  const CaptionPlaceCase& c = GetParam();
  // Borders of 3 pixels and a caption: the client area starts 26 pixels below the top.
  desktop.At(self).clientInsets = {3, 26, 3, 3};
  if (!c.monitors.empty()) desktop.SetMonitorWorkAreas(c.monitors);
  options.Set("WINDOW", "TOP", c.top);
  options.Set("WINDOW", "LEFT", c.left);
  Load();
  Rect r = desktop.GetWindowRect(self);
  EXPECT_EQ((Point{r.left, r.top}), c.placed);
  // The size is never changed: 833-100 = 733 and 568-100 = 468, from the fixture's rectangle.
  EXPECT_EQ(r.Width(), 733);
  EXPECT_EQ(r.Height(), 468);
}

INSTANTIATE_TEST_SUITE_P(Places, CaptionPlaceTest, ::testing::ValuesIn(kCaptionPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A place off every monitor (a larger screen, a hand edit) would start the window unseen.
struct OffScreenCase {
  const char* name;
  const char* top;
  const char* left;
  std::vector<Rect> monitors;  // work areas; empty: the one screen
  Point placed;
};
void PrintTo(const OffScreenCase& c, std::ostream* os) { *os << c.name; }
// -150000/15 = -10000 goes to top 0, and 30000/15 = 2000 goes to 1366-733 = 633. The huge pair is
// clamped to (0, 270). With two monitors, left 4000 goes to 3286-733 = 2553, while 2000 already
// lies on the second monitor and stays.
const OffScreenCase kOffScreenCases[] = {
    {"FarAbove", "-150000", "1500", {}, {100, 0}},
    {"RightOfTheScreen", "1500", "30000", {}, {1366 - 733, 100}},
    {"BelowAndLeft", "20000000", "-20000000", {}, {0, 738 - 468}},
    {"NearestOfTwoMonitors",
     "1500",
     "60000",
     {{0, 0, 1366, 738}, {1366, 0, 3286, 1040}},
     {3286 - 733, 100}},
    {"OnTheSecondMonitor",
     "1500",
     "30000",
     {{0, 0, 1366, 738}, {1366, 0, 3286, 1040}},
     {2000, 100}},
};

class OffScreenTest : public MainFormTest, public ::testing::WithParamInterface<OffScreenCase> {};

TEST_P(OffScreenTest, AWindowStoredOffEveryMonitorComesOntoTheNearest) {
  const OffScreenCase& c = GetParam();
  if (!c.monitors.empty()) desktop.SetMonitorWorkAreas(c.monitors);
  options.Set("WINDOW", "TOP", c.top);
  options.Set("WINDOW", "LEFT", c.left);
  Load();
  Rect r = desktop.GetWindowRect(self);
  EXPECT_EQ((Point{r.left, r.top}), c.placed);
  EXPECT_EQ(r.Width(), 733);
  EXPECT_EQ(r.Height(), 468);
}

INSTANTIATE_TEST_SUITE_P(Places, OffScreenTest, ::testing::ValuesIn(kOffScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OpacityCase {
  const char* translucent;
  const char* level;
  int alpha;
};
void PrintTo(const OpacityCase& c, std::ostream* os) { *os << c.translucent << "/" << c.level; }
// Levels from 10 to 255 are used. 9, 0, 300, text and empty give 255. "&H80" is read as hex 128,
// and "127.5" becomes 128. Any TRANCEPARENT other than "1" makes the window opaque.
const OpacityCase kOpacityCases[] = {{"1", "128", 128},  {"1", "10", 10},    {"1", "9", 255},
                                     {"1", "0", 255},    {"1", "300", 255},  {"1", "abc", 255},
                                     {"1", "", 255},     {"0", "128", 255},  {"", "128", 255},
                                     {"1", "&H80", 128}, {"1", "127.5", 128}};

class OpacityTest : public MainFormTest, public ::testing::WithParamInterface<OpacityCase> {};

TEST_P(OpacityTest, OpacityFromTheOptionsWithUnusableLevelsGivingAnOpaqueWindow) {
  const OpacityCase& c = GetParam();
  options.Set("APP", "TRANCEPARENT", c.translucent);
  options.Set("APP", "TRANC_LEVEL", c.level);
  Load();
  ASSERT_TRUE(desktop.At(self).layered) << c.translucent << "/" << c.level;
  EXPECT_EQ(desktop.At(self).layered->alpha, c.alpha) << c.translucent << "/" << c.level;
}

INSTANTIATE_TEST_SUITE_P(Levels, OpacityTest, ::testing::ValuesIn(kOpacityCases));

// Without layered support the extended style bit is still set, but no alpha is applied and the
// translucency box is disabled.
TEST_F(MainFormTest, WithoutLayeredWindowsTheStyleIsSetButNoOpacityAndNoTranslucencyBox) {
  program.flgLayered = false;
  Load();
  EXPECT_TRUE(desktop.GetWindowLongValue(self, win::kGwlExStyle) & win::kWsExLayered);
  EXPECT_FALSE(desktop.At(self).layered);
  EXPECT_FALSE(Enabled("chkTransparent"));
}

// The size basis is read at start; an absent key or a value it does not know is the whole
// window rectangle, and the load never writes the key.
struct StoredBasisCase {
  const char* stored;  // nullptr: absent
  SizeBasis basis;
};
void PrintTo(const StoredBasisCase& c, std::ostream* os) {
  *os << (c.stored ? c.stored : "(absent)");
}
// Blanks around the value are ignored, and "1.5" gives ClientArea like "2". "3", "-1", "client"
// and empty fall back to Window.
const StoredBasisCase kStoredBasisCases[] = {
    {nullptr, SizeBasis::Window}, {"0", SizeBasis::Window},       {"1", SizeBasis::VisibleFrame},
    {"2", SizeBasis::ClientArea}, {" 2 ", SizeBasis::ClientArea}, {"3", SizeBasis::Window},
    {"-1", SizeBasis::Window},    {"client", SizeBasis::Window},  {"1.5", SizeBasis::ClientArea},
    {"", SizeBasis::Window},
};

class StoredBasisTest : public MainFormTest,
                        public ::testing::WithParamInterface<StoredBasisCase> {};

TEST_P(StoredBasisTest, TheSizeBasisComesFromTheOptionsAndDefaultsToTheWindowRectangle) {
  const auto [stored, basis] = GetParam();
  if (stored) options.Set("APP", "SIZE_BASIS", stored);
  // The basis starts different from the expected one, so the assertion proves that the load sets
  // it.
  program.sizeBasis = basis == SizeBasis::ClientArea ? SizeBasis::Window : SizeBasis::ClientArea;
  Load();
  EXPECT_EQ(program.sizeBasis, basis);
  for (const std::string& write : options.writes)
    EXPECT_EQ(write.find("SIZE_BASIS"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredBasisTest, ::testing::ValuesIn(kStoredBasisCases),
                         [](const ::testing::TestParamInfo<StoredBasisCase>& info) {
                           const char* stored = info.param.stored;
                           if (!stored) return std::string("Absent");
                           const std::string name = CaseName(stored);
                           // The index makes each generated name differ from every other.
                           return *stored ? "Stored" + std::to_string(info.index) + name
                                          : std::string("Empty");
                         });

// So are the work area of the moves and patterns and the ratio box's ratio, from the same text
// in both keys here: anything but "1" (and "0".."5") is the default, and neither the load nor the
// closing writes them.
struct StoredMonitorRatioCase {
  const char* stored;  // nullptr: absent
  WorkAreaOf workArea;
  AspectRatio ratio;
};
void PrintTo(const StoredMonitorRatioCase& c, std::ostream* os) {
  *os << (c.stored ? c.stored : "(absent)");
}
// "1", with or without blanks, selects the target monitor and 16:9. "2" and "5" change only the
// ratio. "6", "own" and absent give Primary and 4:3.
const StoredMonitorRatioCase kStoredMonitorRatioCases[] = {
    {nullptr, WorkAreaOf::Primary, AspectRatio::R4x3},
    {"0", WorkAreaOf::Primary, AspectRatio::R4x3},
    {"1", WorkAreaOf::TargetMonitor, AspectRatio::R16x9},
    {" 1 ", WorkAreaOf::TargetMonitor, AspectRatio::R16x9},
    {"2", WorkAreaOf::Primary, AspectRatio::R16x10},
    {"5", WorkAreaOf::Primary, AspectRatio::R1x1},
    {"6", WorkAreaOf::Primary, AspectRatio::R4x3},
    {"own", WorkAreaOf::Primary, AspectRatio::R4x3},
};

class StoredMonitorRatioTest : public MainFormTest,
                               public ::testing::WithParamInterface<StoredMonitorRatioCase> {};

TEST_P(StoredMonitorRatioTest, TheWorkAreaAndTheRatioComeFromTheOptionsAndAreNeverWritten) {
  const StoredMonitorRatioCase& c = GetParam();
  if (c.stored) options.Set("APP", "WORKAREA_MONITOR", c.stored);
  if (c.stored) options.Set("APP", "VGA_RATIO", c.stored);
  // Both are preset to the opposite of the expected values, so the load must overwrite them.
  program.workArea =
      c.workArea == WorkAreaOf::Primary ? WorkAreaOf::TargetMonitor : WorkAreaOf::Primary;
  program.ratio = c.ratio == AspectRatio::R4x3 ? AspectRatio::R9x16 : AspectRatio::R4x3;
  Load();
  EXPECT_EQ(program.workArea, c.workArea);
  EXPECT_EQ(program.ratio, c.ratio);
  // Closing is run too; the check covers the load's writes and the closing writes together.
  main->QueryUnload();
  for (const std::string& write : options.writes) {
    EXPECT_EQ(write.find("WORKAREA_MONITOR"), std::string::npos);
    EXPECT_EQ(write.find("VGA_RATIO"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredMonitorRatioTest,
                         ::testing::ValuesIn(kStoredMonitorRatioCases),
                         [](const ::testing::TestParamInfo<StoredMonitorRatioCase>& info) {
                           const char* stored = info.param.stored;
                           if (!stored) return std::string("Absent");
                           return "Stored" + std::to_string(info.index) + CaseName(stored);
                         });

TEST_F(MainFormTest, AlwaysOnTopComesBackFromTheOptions) {
  // A stored 1 turns on both the topmost extended style and the program's flag.
  options.Set("APP", "ALWAYSONTOP", "1");
  Load();
  EXPECT_TRUE(desktop.GetWindowLongValue(self, win::kGwlExStyle) & win::kWsExTopmost);
  EXPECT_TRUE(program.flgTopMost);
}

TEST_F(MainFormTest, MaximiseAndMinimiseNeverSurviveARestart) {
  StoreAll();
  options.Set("APP", "MAXIMIZED", "1");
  options.Set("APP", "MOVE0", "1");
  Load();
  // A stored MAXIMIZED comes back unchecked and disabled, while MOVE0 keeps its stored 1.
  EXPECT_EQ(Check("chkMaxMin(0)"), 0);
  EXPECT_FALSE(Enabled("chkMaxMin(0)"));
  EXPECT_EQ(Check("chkMove0"), 1);
}

TEST_F(MainFormTest, EscAndCtrlZWithEachModifierCombination) {
  Load();
  // A recorded change of the target: undoing it puts the window back at (10, 10).
  desktop.SetWindowPos(target, 0, 200, 150, 0, 0, win::kSwpNoSize);
  // The recorded entry holds the target's first place, (10, 10) at 400x300, so an undo moves it
  // back there from (200, 150).
  main->undo().Record(
      {{.hWnd = target, .lngWidth = 400, .lngHeight = 300, .lngTop = 10, .lngLeft = 10}});
  form().button("cmdUndo").SetEnabled(false);
  auto undone = [&] { return desktop.GetWindowRect(target) == Rect{10, 10, 410, 310}; };
  form().control("lblWinTitle").SetText("title");
  main->state().flgValidTarget = true;
  // The modifier values 0 to 7 cover every combination of three modifier bits. None of them undoes
  // while the button is disabled.
  for (int shift = 0; shift < 8; ++shift) main->KeyDown('Z', shift);
  EXPECT_FALSE(undone());  // the button is disabled
  form().button("cmdUndo").SetEnabled(true);
  for (int shift = 0; shift < 8; ++shift) {
    // Every combination except exactly Ctrl is tried, then Z with no modifier and Ctrl+Y; none of
    // them undoes, and the button stays enabled.
    if (shift != formkit::kCtrlKey) main->KeyDown('Z', shift);
  }
  main->KeyDown(90, 0);
  main->KeyDown('Y', formkit::kCtrlKey);
  EXPECT_FALSE(undone());
  EXPECT_TRUE(form().button("cmdUndo").enabled());
  main->KeyDown('Z', formkit::kCtrlKey);  // exactly Ctrl
  EXPECT_TRUE(undone());
  // A successful undo disables the button but leaves the title label as it was.
  EXPECT_FALSE(form().button("cmdUndo").enabled());
  EXPECT_EQ(Text("lblWinTitle"), "title");
  // Esc with modifiers still clears the target flag and empties all four labels.
  main->KeyDown(27, 1 | 4);
  EXPECT_FALSE(main->state().flgValidTarget);
  for (const char* label : {"lblWinTitle", "lblWinWidth", "lblWinHeight", "lblWinMaxMin"})
    EXPECT_EQ(Text(label), "") << label;
}

TEST_F(MainFormTest, TabSwitchEnablesForcedResizeOnlyOnTheDragTab) {
  // The warning for forced resize is turned off, so checking the box raises no question.
  options.Set("EXCLAMATIONDIALOG", "COMPULSION", "1");
  Load();
  form().check("chkCompulsion").SetValue(1);
  EXPECT_TRUE(Enabled("chkMaxMin(0)"));
  // Switching to tab 2 unchecks and disables forced resize and disables both max/min boxes. Back
  // on tab 1, forced resize is enabled again but stays unchecked.
  tabs->UserSelect(2);
  EXPECT_EQ(Check("chkCompulsion"), 0);
  EXPECT_FALSE(Enabled("chkCompulsion"));
  EXPECT_FALSE(Enabled("chkMaxMin(0)"));
  EXPECT_FALSE(Enabled("chkMaxMin(1)"));
  tabs->UserSelect(1);
  EXPECT_TRUE(Enabled("chkCompulsion"));
  EXPECT_FALSE(Enabled("chkMaxMin(0)"));  // until forced resize is checked again
  form().check("chkCompulsion").SetValue(1);
  tabs->UserSelect(2);
  tabs->UserSelect(1);
  // The round trip through tab 2 cleared forced resize again, so the box stays disabled.
  EXPECT_FALSE(Enabled("chkMaxMin(1)"));
}

TEST_F(MainFormTest, TheTabSwitchEmptiesThePanelAndRunsTheTimerOnlyOnTheListTab) {
  options.Set("APP", "AUTORELOAD", "1");
  Load();
  form().control("lblWinWidth").SetText("640");
  EXPECT_FALSE(form().timer("Timer1").enabled());
  tabs->UserSelect(2);
  EXPECT_TRUE(form().timer("Timer1").enabled());
  // The list tab fills the labels from its first entry, the target, whose width is 410-10 = 400.
  EXPECT_EQ(Text("lblWinWidth"), "400");  // the list's first entry
  tabs->UserSelect(1);
  EXPECT_FALSE(form().timer("Timer1").enabled());
  EXPECT_EQ(Text("lblWinWidth"), "");
  // With auto reload unchecked, choosing the list tab no longer starts the timer.
  form().check("chkAutoReloadList").SetValue(0);
  tabs->UserSelect(2);
  EXPECT_FALSE(form().timer("Timer1").enabled());
}

}  // namespace
}  // namespace pemka
