// The drag picker on the in-memory desktop: what it accepts, its number checks, its states with
// cursor, frame and flags, every way a drag ends, and the frame's bars.
#include "selection/drag_picker.h"

#include <gtest/gtest.h>

#include <map>

#include "case_names.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"
#include "selection/frame_geometry.h"

namespace pemka {
namespace {

using formkit::MouseEvent;
using formkit::Pointer;

// Records what the picker asks of the frame.
struct FrameLog {
  int created = 0;
  int alive = 0;
  std::vector<Rect> shownOn;
  int hides = 0;
  bool visible = false;
};

class FakeFrame final : public HighlightFrame {
 public:
  explicit FakeFrame(FrameLog& log) : log_(log) {
    ++log_.created;
    ++log_.alive;
  }
  ~FakeFrame() override {
    --log_.alive;
    log_.visible = false;
  }
  void ShowOn(const Rect& r) override {
    log_.shownOn.push_back(r);
    log_.visible = true;
  }
  void Hide() override {
    ++log_.hides;
    log_.visible = false;
  }

 private:
  FrameLog& log_;
};

constexpr std::uint32_t kCaptionAll = 0x00CF0000;  // WS_OVERLAPPEDWINDOW

class DragPickerTest : public MainFormTest {
 protected:
  FrameLog frames;
  std::vector<WindowHandle> applied;

  void SetUp() override {
    MainFormTest::SetUp();
    SuppressWarnings();
    Load();
    main->makeFrame = [this] { return std::make_unique<FakeFrame>(frames); };
    // What the release applies, seen through the undo record's handle.
    desktop.calls.clear();
  }
  DragPicker& picker() { return main->picker(); }
  formkit::Picture& icon() { return form().picture("imgTarget"); }
  void Press(int button = 1) { icon().UserMouseDown({.button = button}); }
  void MoveOver(Point p) {
    desktop.SetCursor(p);
    icon().UserMouseMove({.button = 1});
  }
  void Release() { icon().UserMouseUp({.button = 1}); }
  Point Inside(WindowHandle h) {
    Rect r = desktop.GetWindowRect(h);
    return {r.left + 5, r.top + 5};
  }
  bool AppliedTo(WindowHandle h) { return main->undo().udtUndo.hWnd == h && h != 0; }
  Pointer LastPointer() {
    return backend.pointers.empty() ? Pointer::Default : backend.pointers.back();
  }
};

// ---------------------------------------------------------------------------------------------
// What the picker accepts.

struct AcceptCase {
  const char* name;
  bool compulsion;
  std::uint32_t style;
  bool child;        // a child window of a foreign window
  bool alwaysTop;    // the switch on
  bool translucent;  // the switch on
  bool accepted;
};

void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.name; }

constexpr std::uint32_t kChild = 0x40000000;
constexpr std::uint32_t kButtonStyle = kChild | 0x10000000;
const AcceptCase kAcceptCases[] = {
    {"Resizable", false, kCaptionAll, false, false, false, true},
    {"NoMaximizeBox", false, kCaptionAll & ~0x00010000u, false, false, false, false},
    {"NoSizingBorder", false, kCaptionAll & ~0x00040000u, false, false, false, false},
    {"DialogFrameOnly", false, 0x00400000 | 0x00080000 | 0x00070000, false, false, false, true},
    {"ButtonNormalMode", false, kButtonStyle, true, false, false, false},
    {"ButtonForcedMode", true, kButtonStyle, true, false, false, true},
    {"PopupForcedMode", true, 0x80000000, false, false, false, true},
    {"MdiChildWithTopmost", false, kCaptionAll | kChild, true, true, false, false},
    {"MdiChildWithTranslucency", false, kCaptionAll | kChild, true, false, true, false},
    {"MdiChildForcedWithTopmost", true, kCaptionAll | kChild, true, true, false, false},
    {"MdiChildPlain", false, kCaptionAll | kChild, true, false, false, true},
};

class AcceptTest : public DragPickerTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(AcceptTest, AcceptsByStyleAndMode) {
  const AcceptCase& c = GetParam();
  WindowHandle h = desktop.Add({.title = "候補",
                                .style = c.style,
                                .rect = {500, 300, 700, 400},
                                .parent = c.child ? target : 0});
  main->state().flgCompulsion = c.compulsion;
  if (c.alwaysTop) UserCheck("chkAlwaysTop", 1);
  if (c.translucent) UserCheck("chkTransparent", 1);
  EXPECT_EQ(picker().Accepts(h), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Windows, AcceptTest, ::testing::ValuesIn(kAcceptCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which window a drag over a child window is about. With nothing configured, the window under
// the cursor itself: a control or a client area without the resizable styles is not accepted.
// With the drop on a window's content switched on (and without forced resizing) a control or a
// client area counts for the nearest window around it that has the resizable styles (an MDI child,
// else the top-level window); with forced resizing the child itself is the target either way.
struct PickCase {
  const char* label;
  bool onContent;  // the extensions dialog's drop on a window's content
  bool forced;
  bool alwaysTop;
  Point at;            // where the cursor is
  const char* picked;  // the window the drag is about
  bool accepted;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.label; }

// Beside the main window: an MDI frame (its client area, a child window with a caption and an
// edit box in it) and a dialog without a sizing border with a button.
const PickCase kPickCases[] = {
    {"edit in an MDI child", false, false, false, {900, 300}, "本文", false},
    {"edit in an MDI child, by content", true, false, false, {900, 300}, "子", true},
    {"edit in an MDI child, forced", false, true, false, {900, 300}, "本文", true},
    {"edit in an MDI child, by content, forced", true, true, false, {900, 300}, "本文", true},
    {"MDI client area", false, false, false, {1300, 500}, "", false},
    {"MDI client area, by content", true, false, false, {1300, 500}, "親", true},
    {"MDI child's caption", false, false, false, {900, 150}, "子", true},
    {"MDI child's caption, by content", true, false, false, {900, 150}, "子", true},
    {"edit in an MDI child with always on top, by content",
     true,
     false,
     true,
     {900, 300},
     "子",
     false},
    {"button on a dialog", false, false, false, {870, 660}, "OK", false},
    {"button on a dialog, by content", true, false, false, {870, 660}, "OK", false},
    {"button on a dialog, forced", false, true, false, {870, 660}, "OK", true},
};

class PickTest : public DragPickerTest, public ::testing::WithParamInterface<PickCase> {
 protected:
  void SetUp() override {
    DragPickerTest::SetUp();
    const std::uint32_t client = kChild | 0x10000000;
    auto add = [this](FakeWindow w) {
      const std::string title = w.title;
      return byTitle[title] = desktop.Add(std::move(w));
    };
    WindowHandle frame = add({.title = "親", .style = kCaptionAll, .rect = {850, 100, 1350, 600}});
    WindowHandle area =
        add({.title = "", .style = client, .rect = {855, 130, 1345, 595}, .parent = frame});
    WindowHandle mdi = add({.title = "子",
                            .style = kCaptionAll | kChild,
                            .rect = {870, 140, 1170, 400},
                            .parent = area});
    add({.title = "本文", .style = client, .rect = {875, 165, 1165, 395}, .parent = mdi});
    WindowHandle dialog =
        add({.title = "設定", .style = 0x00C80000, .rect = {850, 620, 1100, 720}});
    add({.title = "OK", .style = kButtonStyle, .rect = {860, 650, 960, 690}, .parent = dialog});
  }
  std::map<std::string, WindowHandle> byTitle;
};

TEST_P(PickTest, AChildCountsForTheWindowAroundItOnlyWhenAskedAndNotForced) {
  const PickCase& c = GetParam();
  program.extensions.dropOnContent = c.onContent;
  if (c.forced) UserCheck("chkCompulsion", 1);
  if (c.alwaysTop) UserCheck("chkAlwaysTop", 1);
  const WindowHandle picked = byTitle.at(c.picked);
  Press();
  MoveOver(c.at);
  EXPECT_EQ(main->state().flgValidTarget, c.accepted);
  EXPECT_EQ(Text("lblWinTitle"), c.picked) << "the panel shows the window the drag is about";
  if (c.accepted) {
    ASSERT_FALSE(frames.shownOn.empty());
    EXPECT_EQ(frames.shownOn.back(), desktop.GetWindowRect(picked));
  }
  Release();
  EXPECT_EQ(AppliedTo(picked), c.accepted);
  if (!c.accepted) {
    EXPECT_EQ(main->undo().udtUndo.hWnd, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PickTest, ::testing::ValuesIn(kPickCases),
                         [](const auto& info) { return CaseName(info.param.label); });

TEST_F(DragPickerTest, PemkasOwnWindowsAreNeverTargets) {
  WindowHandle control = desktop.Add({.title = "ctl", .style = kButtonStyle, .parent = self});
  // An owned pop-up, like the highlight frame.
  WindowHandle popup =
      desktop.Add({.title = "popup", .style = 0x80000000, .foreign = false, .owner = self});
  for (bool forced : {false, true}) {
    main->state().flgCompulsion = forced;
    for (WindowHandle own : {self, control, popup}) {
      EXPECT_FALSE(picker().IsOutsideMainWindow(own)) << own;
      EXPECT_FALSE(picker().Accepts(own)) << "forced " << forced << ", window " << own;
    }
  }
  EXPECT_TRUE(picker().IsOutsideMainWindow(target));
}

// ---------------------------------------------------------------------------------------------
// The number checks of the button-down handler.

struct CheckCase {
  const char* name;
  int button;
  const char* width;
  const char* level;
  bool translucent;
  const char* message;  // nullptr: none
  const char* focus;
  bool drags;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// An emptied size field shows "0" at once, so text that is not a number arrives by pasting.
const CheckCase kCheckCases[] = {
    {"LeftWithNumbers", 1, "640", "255", false, nullptr, nullptr, true},
    {"LeftPastedWidth", 1, "12a", "255", false, "ウィンドウの幅が数値ではありません", "txtWidth",
     false},
    {"RightPastedWidth", 2, "12a", "255", false, "ウィンドウの幅が数値ではありません", "txtWidth",
     false},
    {"MiddlePastedWidth", 4, "12a", "255", false, "ウィンドウの幅が数値ではありません", "txtWidth",
     false},
    {"MiddleWithNumbers", 4, "640", "255", false, nullptr, nullptr, false},
    {"WidthBeyond32Bits", 1, "99999999999", "255", false, "ウィンドウの幅が数値ではありません",
     "txtWidth", false},
    {"EmptyLevelTranslucencyOff", 1, "640", "", false, nullptr, nullptr, true},
    {"EmptyLevelTranslucencyOn", 1, "640", "", true, "透明度が数値ではありません", "txtLevel",
     false},
};

class NumberCheckTest : public DragPickerTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(NumberCheckTest, TheChecksRunForEveryButtonAndOnlyTheLeftOneDrags) {
  const CheckCase& c = GetParam();
  form().option("optSelect(0)").UserSelect();
  if (c.translucent) UserCheck("chkTransparent", 1);
  UserType("txtWidth", c.width);
  form().textBox("txtLevel").UserSetText(c.level);
  Press(c.button);
  if (c.message) {
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].text, c.message);
    EXPECT_EQ(backend.messageBoxes[0].flags, win::kMbIconError | win::kMbOk);
    EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
    ASSERT_NE(backend.focused, nullptr);
    EXPECT_EQ(backend.focused->name(), c.focus);
  } else {
    EXPECT_TRUE(backend.messageBoxes.empty());
  }
  EXPECT_EQ(main->state().flgMouseDown, c.drags);
  EXPECT_EQ(backend.captured == &icon(), c.drags);
  EXPECT_EQ(icon().picture(), c.drags ? 0 : kIdcPick) << "the icon leaves only for a drag";
}

INSTANTIATE_TEST_SUITE_P(Buttons, NumberCheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// States: at rest, dragging without a target, on a target.

TEST_F(DragPickerTest, TheStatesSetCursorFrameAndFlags) {
  EXPECT_FALSE(main->state().flgMouseDown);
  Press();
  EXPECT_EQ(LastPointer(), Pointer::Custom);
  EXPECT_TRUE(main->state().flgMouseDown);
  EXPECT_FALSE(main->state().flgValidTarget);
  EXPECT_EQ(frames.created, 0);

  // Over the desktop's empty space: no target.
  MoveOver({1300, 700});
  EXPECT_FALSE(main->state().flgValidTarget);
  EXPECT_EQ(frames.created, 0);

  // On a target: the frame on its rectangle, the panel shows it.
  MoveOver(Inside(target));
  EXPECT_TRUE(main->state().flgValidTarget);
  ASSERT_EQ(frames.shownOn.size(), 1u);
  EXPECT_EQ(frames.shownOn[0], desktop.GetWindowRect(target));
  EXPECT_TRUE(frames.visible);
  EXPECT_EQ(Text("lblWinTitle"), "メモ帳");
  EXPECT_EQ(Text("lblWinWidth"), "400");

  // Moving within the same window places nothing again.
  MoveOver({Inside(target).x + 30, Inside(target).y + 20});
  EXPECT_EQ(frames.shownOn.size(), 1u);

  // A foreign button in normal mode, on a dialog without a sizing border: shown in the panel, no
  // frame. (On a resizable window it would count for the window.)
  WindowHandle dialog =
      desktop.Add({.title = "確認", .style = 0x00C80000, .rect = {15, 15, 200, 100}});
  WindowHandle button = desktop.Add(
      {.title = "OK", .style = kButtonStyle, .rect = {20, 20, 80, 40}, .parent = dialog});
  MoveOver({25, 25});
  EXPECT_FALSE(main->state().flgValidTarget);
  EXPECT_FALSE(frames.visible);
  EXPECT_EQ(Text("lblWinTitle"), "OK");
  EXPECT_EQ(desktop.WindowFromPoint({25, 25}), button);

  // Over Pemka itself: panel empty, no frame.
  desktop.At(self).visible = true;
  MoveOver({500, 500});
  EXPECT_FALSE(main->state().flgValidTarget);
  EXPECT_EQ(Text("lblWinTitle"), "");
  EXPECT_FALSE(frames.visible);
}

// While a drag runs only Esc acts: Ctrl+Z does not undo, and the form holds every key from its
// controls (typed digits would change the size the drop applies). After the drag keys work again.
TEST_F(DragPickerTest, DuringADragOnlyEscActs) {
  Press();
  MoveOver(Inside(target));
  Release();  // something to undo
  ASSERT_TRUE(Enabled("cmdUndo"));
  const Rect changed = desktop.GetWindowRect(target);
  ASSERT_FALSE(form().holdKeys());

  Press();
  MoveOver(Inside(target));
  EXPECT_TRUE(form().holdKeys());
  main->KeyDown('Z', formkit::kCtrlKey);
  EXPECT_TRUE(Enabled("cmdUndo")) << "no undo in the middle of a drag";
  EXPECT_EQ(desktop.GetWindowRect(target), changed);
  EXPECT_TRUE(main->state().flgMouseDown);
  main->KeyDown(27, 0);
  EXPECT_FALSE(main->state().flgMouseDown) << "Esc ends it";
  EXPECT_FALSE(form().holdKeys());
  main->KeyDown('Z', formkit::kCtrlKey);
  EXPECT_FALSE(Enabled("cmdUndo")) << "Ctrl+Z undoes again";
}

TEST_F(DragPickerTest, ReleaseOnATargetAppliesOnceAndReturnsToRest) {
  Press();
  MoveOver(Inside(target));
  Release();
  EXPECT_TRUE(AppliedTo(target));
  EXPECT_FALSE(main->state().flgMouseDown);
  EXPECT_FALSE(main->state().flgValidTarget);
  EXPECT_EQ(frames.alive, 0) << "the frame goes with every drag";
  EXPECT_EQ(icon().picture(), kIdcPick);
  EXPECT_EQ(backend.captured, nullptr);
  EXPECT_EQ(Text("lblWinTitle"), "");
  EXPECT_EQ(LastPointer(), Pointer::Default);
  // The next drag makes a new frame, with the settings of its time.
  Press();
  MoveOver(Inside(target));
  EXPECT_EQ(frames.created, 2);
}

enum class Cancel { RightButton, Esc, ActivationChange, CaptureLost, TargetVanished };

struct CancelCase {
  const char* name;
  Cancel how;
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class CancelTest : public DragPickerTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelTest, EveryCancelAppliesNothingAndLeavesNoFrame) {
  Press();
  MoveOver(Inside(target));
  ASSERT_TRUE(main->state().flgValidTarget);
  switch (GetParam().how) {
    case Cancel::RightButton:
      Press(2);
      break;
    case Cancel::Esc:
      main->KeyDown(27, 0);
      break;
    case Cancel::ActivationChange:  // the window hook runs Escape
      main->Escape();
      break;
    case Cancel::CaptureLost:
      picker().CaptureLost();
      break;
    case Cancel::TargetVanished:
      // Pemka itself is under the cursor at the release now.
      desktop.Destroy(target);
      desktop.At(self).visible = true;
      desktop.SetCursor({120, 120});
      Release();
      break;
  }
  EXPECT_FALSE(main->state().flgMouseDown);
  EXPECT_FALSE(main->state().flgValidTarget);
  EXPECT_EQ(frames.alive, 0);
  EXPECT_EQ(icon().picture(), kIdcPick);
  EXPECT_EQ(Text("lblWinTitle"), "");
  EXPECT_EQ(main->undo().udtUndo, UndoInfo{}) << "nothing applied";
  // A release after the cancel changes nothing either.
  Release();
  EXPECT_EQ(main->undo().udtUndo, UndoInfo{});
}

const CancelCase kCancelCases[] = {{"RightButton", Cancel::RightButton},
                                   {"EscOnTheMainWindow", Cancel::Esc},
                                   {"ActivationChange", Cancel::ActivationChange},
                                   {"CaptureTakenByAnotherProgram", Cancel::CaptureLost},
                                   {"TargetVanishedBeforeTheRelease", Cancel::TargetVanished}};

INSTANTIATE_TEST_SUITE_P(Ways, CancelTest, ::testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragPickerTest, EscWithNoDragEmptiesThePanelAndChangesNothingElse) {
  form().label("lblWinTitle").SetText("x");
  main->KeyDown(27, 0);
  EXPECT_EQ(Text("lblWinTitle"), "");
  EXPECT_FALSE(main->state().flgMouseDown);
  EXPECT_EQ(backend.captured, nullptr);
  EXPECT_EQ(frames.created, 0);
}

// ---------------------------------------------------------------------------------------------
// The frame's bars.

struct BarsCase {
  const char* name;
  int width, height, thickness;
  FrameBars bars;
};

void PrintTo(const BarsCase& c, std::ostream* os) { *os << c.name; }

const BarsCase kBarsCases[] = {
    {"Width2", 400, 300, 2, {{{3, 3, 394, 2}, {3, 3, 2, 294}, {395, 3, 2, 294}, {3, 295, 394, 2}}}},
    {"Width1", 400, 300, 1, {{{3, 3, 394, 1}, {3, 3, 1, 294}, {396, 3, 1, 294}, {3, 296, 394, 1}}}},
    {"Width5", 400, 300, 5, {{{3, 3, 394, 5}, {3, 3, 5, 294}, {392, 3, 5, 294}, {3, 292, 394, 5}}}},
    // Nothing to see, though the target is accepted.
    {"Width0", 400, 300, 0, {{{3, 3, 394, 0}, {3, 3, 0, 294}, {397, 3, 0, 294}, {3, 297, 394, 0}}}},
    // Narrower than 6 pixels: the lengths that would be negative keep their earlier value (8).
    {"FivePixelsWide", 5, 300, 2, {{{3, 3, 8, 2}, {3, 3, 2, 294}, {0, 3, 2, 294}, {3, 295, 8, 2}}}},
    // A maximised window reaching beyond the screen: 3 pixels inside its own rectangle.
    {"Maximised",
     1382,
     754,
     2,
     {{{3, 3, 1376, 2}, {3, 3, 2, 748}, {1377, 3, 2, 748}, {3, 749, 1376, 2}}}},
};

class BarsTest : public ::testing::TestWithParam<BarsCase> {};

TEST_P(BarsTest, LieThreePixelsInsideAndOverlapAtTheCorners) {
  const BarsCase& c = GetParam();
  EXPECT_EQ(LayOutBars(c.width, c.height, c.thickness, kInitialBars), c.bars);
}

INSTANTIATE_TEST_SUITE_P(Frames, BarsTest, ::testing::ValuesIn(kBarsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameThickness, AStoredThicknessBeyondWhatTheOptionsOfferIsDrawnAtTheirLargest) {
  EXPECT_EQ(DrawnBorderWidth(2), 2);
  EXPECT_EQ(DrawnBorderWidth(5), 5);
  EXPECT_EQ(DrawnBorderWidth(500), 5);
  EXPECT_EQ(DrawnBorderWidth(0), 0);
  EXPECT_EQ(DrawnBorderWidth(-3), 0);
}

}  // namespace
}  // namespace pemka
