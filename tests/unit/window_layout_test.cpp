// Layouts and rules on the in-memory desktop: a captured layout goes back exactly (visible frame,
// Z band, translucency, show state), on the monitors of now, as one undo step; windows pair with
// entries in a stable order and what finds no window is listed; a rule waits for its window's
// title and for it to settle, gives up on one that never does, keeps it a bounded number of times
// and never fights the user.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>

#include "adjustment/change_reset.h"
#include "foundation/change_journal.h"
#include "main_form_fixture.h"
#include "presets/preset_file.h"
#include "presets/window_layout.h"
#include "presets/window_rules.h"
#include "support/fake_desktop.h"

namespace pemka {
namespace {

constexpr std::uint32_t kResizable = 0x00CF0000;  // WS_OVERLAPPEDWINDOW
constexpr std::uint32_t kToolWindow = 0x00000080;
// The invisible borders of today's desktops: 7 pixels left, right and below.
constexpr Rect kFrameInsets{7, 0, 7, 7};

const Monitor kLeft{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true};
const Monitor kRight{{1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, false};

WindowHandle AddWindow(FakeDesktop& desktop, std::string title, std::string program, Rect rect) {
  return desktop.Add({.title = std::move(title),
                      .style = kResizable,
                      .rect = rect,
                      .frameInsets = kFrameInsets,
                      .imageName = std::move(program)});
}

Rect Frame(FakeDesktop& desktop, WindowHandle h) { return *desktop.GetVisibleFrame(h); }

// ---------------------------------------------------------------------------------------------
// Capture and restore.

class LayoutTest : public ::testing::Test {
 protected:
  FakeDesktop desktop;
  WindowHandle editor, editor2, viewer;
  void SetUp() override {
    desktop.SetMonitors({kLeft, kRight});
    editor = AddWindow(desktop, "メモ - 一", "Editor.exe", {100, 100, 900, 700});
    editor2 = AddWindow(desktop, "メモ - 二", "Editor.exe", {2000, 50, 2600, 650});
    viewer = AddWindow(desktop, "画像", "viewer.exe", {300, 200, 700, 500});
  }
};

TEST_F(LayoutTest, ACapturedLayoutPutsEveryWindowBackExactlyAfterTheyMoved) {
  desktop.SetWindowPos(viewer, win::kHwndTopmost, 0, 0, 0, 0, win::kSwpNoMove | win::kSwpNoSize);
  desktop.SetWindowLongValue(viewer, win::kGwlExStyle,
                             desktop.GetWindowLongValue(viewer, win::kGwlExStyle) |
                                 static_cast<std::int32_t>(win::kWsExLayered));
  desktop.SetLayeredWindowAttributes(viewer, 0, 128, win::kLwaAlpha);
  const WindowLayout layout = CaptureLayout(desktop, "仕事", LayoutCandidates(desktop));
  ASSERT_EQ(layout.windows.size(), 3u);
  const Rect before[] = {Frame(desktop, editor), Frame(desktop, editor2), Frame(desktop, viewer)};
  EXPECT_EQ(layout.windows[2].alpha, 128);
  EXPECT_TRUE(layout.windows[2].topmost);
  EXPECT_EQ(layout.windows[1].monitor, kRight.area);

  // Everything moved, resized, the viewer made opaque and not on top.
  desktop.MoveWindow(editor, 5, 5, 300, 300, true);
  desktop.MoveWindow(editor2, 40, 400, 500, 200, true);
  desktop.MoveWindow(viewer, 1000, 800, 200, 100, true);
  desktop.SetWindowPos(viewer, win::kHwndNoTopmost, 0, 0, 0, 0, win::kSwpNoMove | win::kSwpNoSize);
  desktop.SetLayeredWindowAttributes(viewer, 0, 255, win::kLwaAlpha);

  const LayoutRestore restore = RestoreLayout(desktop, layout);
  EXPECT_TRUE(restore.unmatched.empty());
  EXPECT_TRUE(restore.problems.empty());
  EXPECT_EQ(Frame(desktop, editor), before[0]);
  EXPECT_EQ(Frame(desktop, editor2), before[1]);
  EXPECT_EQ(Frame(desktop, viewer), before[2]);
  // The visible frame, not the window rectangle, is what was kept.
  EXPECT_EQ(desktop.GetWindowRect(editor), (Rect{100, 100, 900, 700}));
  EXPECT_TRUE(desktop.GetWindowLongValue(viewer, win::kGwlExStyle) & win::kWsExTopmost);
  EXPECT_EQ(desktop.GetLayeredWindowAttributes(viewer)->alpha, 128);
  ASSERT_EQ(restore.undo.size(), 3u);
  EXPECT_EQ(restore.undo[0].hWnd, editor);
  EXPECT_EQ(restore.undo[0].lngLeft, 5);
}

TEST_F(LayoutTest, ShowStatesGoBackAndAMinimisedWindowIsOnlyMinimised) {
  WindowLayout layout = CaptureLayout(desktop, "L", {editor, viewer});
  layout.windows[0].show = LayoutShow::Maximized;
  layout.windows[1].show = LayoutShow::Minimized;
  desktop.calls.clear();
  const LayoutRestore restore = RestoreLayout(desktop, layout);
  EXPECT_TRUE(restore.problems.empty());
  EXPECT_TRUE(desktop.IsZoomed(editor));
  EXPECT_TRUE(desktop.IsIconic(viewer));
  EXPECT_EQ(desktop.At(viewer).restoreRect, (Rect{300, 200, 700, 500}));
}

TEST_F(LayoutTest, WindowsNotFoundAreListedAndThoseThatDidNotAnswerAreSaid) {
  WindowLayout layout = CaptureLayout(desktop, "L", {editor, editor2, viewer});
  desktop.Destroy(editor2);
  desktop.At(viewer).hung = true;
  const LayoutRestore restore = RestoreLayout(desktop, layout);
  EXPECT_EQ(restore.unmatched, std::vector<std::size_t>{1});
  ASSERT_EQ(restore.problems.size(), 1u);
  EXPECT_EQ(restore.problems[0],
            (std::pair<std::size_t, PlaceProblem>{2, PlaceProblem::NotAnswering}));
  // Only the window changed is in the undo step.
  ASSERT_EQ(restore.undo.size(), 1u);
  EXPECT_EQ(restore.undo[0].hWnd, editor);
}

TEST_F(LayoutTest, AWindowOfHigherRightsIsLeftAloneAndSaid) {
  const WindowLayout layout = CaptureLayout(desktop, "L", {viewer});
  desktop.At(viewer).higherIntegrity = true;
  desktop.calls.clear();
  const LayoutRestore restore = RestoreLayout(desktop, layout);
  ASSERT_EQ(restore.problems.size(), 1u);
  EXPECT_EQ(restore.problems[0].second, PlaceProblem::HigherRights);
  EXPECT_TRUE(restore.undo.empty());
}

// A layout that makes a window always on top and translucent writes what the window had to the
// change journal first, so the reset can give it back whatever becomes of Pemka.
TEST_F(LayoutTest, ARestoreThatChangesStylesIsJournaledAndTheResetGivesThemBack) {
  desktop.SetWindowPos(viewer, win::kHwndTopmost, 0, 0, 0, 0, win::kSwpNoMove | win::kSwpNoSize);
  desktop.SetWindowLongValue(viewer, win::kGwlExStyle,
                             desktop.GetWindowLongValue(viewer, win::kGwlExStyle) |
                                 static_cast<std::int32_t>(win::kWsExLayered));
  desktop.SetLayeredWindowAttributes(viewer, 0, 128, win::kLwaAlpha);
  const WindowLayout layout = CaptureLayout(desktop, "L", {editor, viewer});
  desktop.SetWindowPos(viewer, win::kHwndNoTopmost, 0, 0, 0, 0, win::kSwpNoMove | win::kSwpNoSize);
  desktop.SetWindowLongValue(viewer, win::kGwlExStyle,
                             desktop.GetWindowLongValue(viewer, win::kGwlExStyle) &
                                 ~static_cast<std::int32_t>(win::kWsExLayered));

  char name[] = "/tmp/pemka-layout-journal-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string folder = std::string(name) + "/";
  ChangeJournal journal(SystemFiles(), folder);
  journal.Start(desktop);
  const LayoutRestore restore = RestoreLayout(desktop, layout, &journal);
  EXPECT_TRUE(restore.problems.empty());
  EXPECT_TRUE(desktop.GetWindowLongValue(viewer, win::kGwlExStyle) & win::kWsExTopmost);
  // Every entry sets its window's Z band, so both windows are written; the viewer had neither
  // always on top nor translucency.
  const std::vector<JournalEntry>& entries = journal.contents().entries;
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const JournalEntry& e) { return e.window.hWnd == viewer; });
  ASSERT_NE(it, entries.end());
  const JournalEntry& entry = *it;
  EXPECT_FALSE(entry.topmost);
  EXPECT_FALSE(entry.layered);
  EXPECT_TRUE(entry.done);

  const std::size_t written = entries.size();
  const ResetOutcome reset = ResetChangedWindows(desktop, journal);
  EXPECT_EQ(reset.restored, written);
  const auto exStyle =
      static_cast<std::uint32_t>(desktop.GetWindowLongValue(viewer, win::kGwlExStyle));
  EXPECT_FALSE(exStyle & win::kWsExTopmost);
  EXPECT_FALSE(exStyle & win::kWsExLayered);
  std::system(("rm -rf '" + folder + "'").c_str());
}

// ---------------------------------------------------------------------------------------------
// Matching: which open window each entry takes.

struct MatchCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> entries;  // program, title
  std::vector<int> expected;  // per entry: the index of the window it takes, -1 for none
};

// The windows, in handle order: 0 "Doc 1 - Ed", 1 "Doc 2 - Ed" (Ed.exe), 2 "Doc 3 - Ed" (Ed.exe),
// 3 "Tool" (a tool window of Ed.exe), 4 Pemka's own "Doc 9 - Ed", 5 "Other" (other.exe).
const MatchCase kMatchCases[] = {
    {"ExactTitles", {{"ed.exe", "Doc 2 - Ed"}, {"Ed.exe", "Doc 1 - Ed"}}, {1, 0}},
    {"ProgramWithoutItsExtension", {{"ED", "Doc 3 - Ed"}}, {2}},
    {"SeveralInstancesInHandleOrder", {{"Ed.exe", "Doc * - Ed"}, {"Ed.exe", "*"}}, {0, 1}},
    {"ExactTitlesBeforePatterns", {{"Ed.exe", "*"}, {"Ed.exe", "Doc 1 - Ed"}}, {1, 0}},
    {"OneWindowTakenOnce", {{"Ed.exe", "Doc 1 - Ed"}, {"Ed.exe", "Doc 1 - Ed"}}, {0, -1}},
    {"QuestionMarkIsOneCharacter", {{"Ed.exe", "Doc ? - Ed"}, {"Ed.exe", "Doc ?? - Ed"}}, {0, -1}},
    {"AnotherProgramNever", {{"other.exe", "Doc 1 - Ed"}}, {-1}},
    {"OwnAndToolWindowsNever", {{"Ed.exe", "Tool"}, {"Ed.exe", "Doc 9 - Ed"}}, {-1, -1}},
};

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, EntriesTakeTheirWindowsInAStableOrder) {
  const MatchCase& c = GetParam();
  FakeDesktop desktop;
  std::vector<WindowHandle> w;
  for (const char* title : {"Doc 1 - Ed", "Doc 2 - Ed", "Doc 3 - Ed"})
    w.push_back(AddWindow(desktop, title, "Ed.exe", {0, 0, 400, 300}));
  w.push_back(desktop.Add({.title = "Tool",
                           .style = kResizable,
                           .exStyle = kToolWindow,
                           .rect = {0, 0, 100, 100},
                           .imageName = "Ed.exe"}));
  w.push_back(desktop.Add({.title = "Doc 9 - Ed",
                           .style = kResizable,
                           .rect = {0, 0, 100, 100},
                           .foreign = false,
                           .imageName = "Ed.exe"}));
  w.push_back(AddWindow(desktop, "Other", "other.exe", {0, 0, 400, 300}));
  // Z order is not what decides: the last window made is on top.
  desktop.SetWindowPos(w[0], win::kHwndTop, 0, 0, 0, 0, win::kSwpNoMove | win::kSwpNoSize);

  WindowLayout layout;
  for (const auto& [program, title] : c.entries)
    layout.windows.push_back(LayoutWindow{.program = program, .title = title});
  const LayoutMatch match = MatchLayout(desktop, layout, LayoutCandidates(desktop));
  std::vector<int> got(c.entries.size(), -1);
  for (const auto& [e, h] : match.pairs)
    got[e] = static_cast<int>(std::find(w.begin(), w.end(), h) - w.begin());
  EXPECT_EQ(got, c.expected);
  for (std::size_t e = 0; e < c.expected.size(); ++e)
    EXPECT_EQ(std::count(match.unmatched.begin(), match.unmatched.end(), e), c.expected[e] < 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchTest, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Monitors: a layout captured on monitors that are no longer as they were.

struct MappingCase {
  const char* name;
  std::vector<Monitor> now;
  Rect expected;
};

// Captured on the right monitor of kLeft + kRight: the left half of its work area.
const LayoutWindow kOnRight{.program = "a.exe",
                            .title = "A",
                            .frame = {1920, 0, 2880, 1080},
                            .monitor = kRight.area,
                            .work = kRight.work};

const MappingCase kMappingCases[] = {
    {"MonitorAsItWas", {kLeft, kRight}, {1920, 0, 2880, 1080}},
    {"RightMonitorGoneToTheLeftOne", {kLeft}, {0, 0, 960, 1040}},
    // The same monitor at 150 %: more pixels in the same place, the same share of it.
    {"SameMonitorAtAnotherScale",
     {kLeft, {{1920, 0, 4800, 1620}, {1920, 0, 4800, 1580}, false}},
     {1920, 0, 3360, 1580}},
    {"NowLeftOfThePrimary",
     {kLeft, {{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, false}},
     {0, 0, 960, 1040}},
};

class MappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MappingTest, AFrameGoesToTheSameShareOfTheMonitorInItsPlace) {
  EXPECT_EQ(MappedFrame(kOnRight, GetParam().now), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MappingTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ALayoutOfTwoMonitorsRestoredOnOnePutsTheRightWindowOnTheLeft) {
  const WindowLayout layout = CaptureLayout(desktop, "L", {editor, editor2});
  const Rect kept = Frame(desktop, editor);
  desktop.SetMonitors({kLeft});
  desktop.MoveWindow(editor, 0, 0, 200, 200, true);
  const LayoutRestore restore = RestoreLayout(desktop, layout);
  EXPECT_TRUE(restore.problems.empty());
  EXPECT_EQ(Frame(desktop, editor), kept);
  const Rect moved = Frame(desktop, editor2);
  EXPECT_EQ(moved, MappedFrame(layout.windows[1], {kLeft}));
  EXPECT_GE(moved.left, kLeft.work.left);
  EXPECT_LE(moved.right, kLeft.work.right);
}

// ---------------------------------------------------------------------------------------------
// The restore is one undo step of the main window.

class LayoutUndoTest : public MainFormTest {};

TEST_F(LayoutUndoTest, OneClickPutsEveryWindowOfTheStepBack) {
  Load();
  const WindowHandle other = AddWindow(desktop, "画像", "viewer.exe", {300, 200, 700, 500});
  WindowLayout layout = CaptureLayout(desktop, "L", {target, other});
  const Rect targetBefore = desktop.GetWindowRect(target),
             otherBefore = desktop.GetWindowRect(other);
  layout.windows[0].frame = {0, 0, 200, 100};
  layout.windows[1].frame = {500, 500, 900, 800};
  const LayoutRestore restore = RestoreLayout(desktop, layout);
  ASSERT_EQ(restore.undo.size(), 2u);
  main->undo().Record(restore.undo);
  EXPECT_TRUE(Enabled("cmdUndo"));
  form().button("cmdUndo").UserClick();
  EXPECT_TRUE(backend.messageBoxes.empty());
  EXPECT_EQ(desktop.GetWindowRect(target), targetBefore);
  EXPECT_EQ(desktop.GetWindowRect(other), otherBefore);
  EXPECT_FALSE(Enabled("cmdUndo"));
}

// ---------------------------------------------------------------------------------------------
// The presets file keeps layouts.

TEST(LayoutFileTest, LayoutsReadBackAsWrittenAndAWindowOutsideALayoutIsDamage) {
  PresetBook book;
  WindowLayout l;
  l.name = "仕事 🎬";
  l.hotkey = {'L', kModControl | kModAlt};
  l.onDisplayChange = true;
  l.windows.push_back({.program = "notepad.exe",
                       .title = "*メモ帳",
                       .frame = {-7, 0, 800, 600},
                       .monitor = kLeft.area,
                       .work = kLeft.work,
                       .show = LayoutShow::Maximized,
                       .topmost = true,
                       .alpha = 200,
                       .rule = true,
                       .keep = true,
                       .settleTimeoutMs = 3000,
                       .kept = {{"later", "x"}}});
  l.windows.push_back({.program = "b.exe", .title = "B"});
  book.layouts = {l, WindowLayout{.name = "空"}};
  const PresetTextRead read = ReadPresetText(WritePresetText(book));
  ASSERT_TRUE(read.book) << read.line;
  EXPECT_EQ(*read.book, book);
  EXPECT_TRUE(read.book->AnyHotkey());
  ASSERT_NE(read.book->FindLayout("空"), nullptr);

  // Each costs its line (or its window's or layout's): the rest is read.
  const char* damaged[] = {
      "[Pemka]\nversion=1\n[LayoutWindow]\nprogram=a.exe\n",              // no layout before it
      "[Pemka]\nversion=1\n[Layout]\nname=A\n[LayoutWindow]\ntitle=x\n",  // no program
      "[Pemka]\nversion=1\n[Layout]\nname=A\n[LayoutWindow]\nprogram=a\nframe=1,2,3\n",
      "[Pemka]\nversion=1\n[Layout]\nname=A\n[LayoutWindow]\nprogram=a\nframe=5,5,1,1\n",
      "[Pemka]\nversion=1\n[Layout]\n[Preset]\nname=P\n",  // a layout without its name
      "[Pemka]\nversion=1\n[Layout]\nname=A\n[LayoutWindow]\nprogram=a\nsettle_timeout_ms=5\n",
  };
  for (const char* text : damaged) {
    const PresetTextRead bad = ReadPresetText(text);
    ASSERT_TRUE(bad.book) << text;
    EXPECT_EQ(bad.badLines.size(), 1u) << text;
    EXPECT_TRUE(bad.book->layouts.empty() || bad.book->layouts[0].windows.empty() ||
                bad.book->layouts[0].windows[0].frame == Rect{})
        << text;
  }
}

// ---------------------------------------------------------------------------------------------
// Rules.

class RuleTest : public ::testing::Test {
 protected:
  FakeDesktop desktop;
  RuleLog log;
  RuleWatcher watcher{desktop, log, nullptr};
  Millis now = 1000;
  int placedCount = 0;
  const Rect kTarget{100, 100, 900, 700};

  void SetUp() override {
    desktop.SetMonitors({kLeft});
    WindowLayout layout{.name = "L"};
    layout.windows.push_back({.program = "app.exe",
                              .title = "Main*",
                              .frame = kTarget,
                              .monitor = kLeft.area,
                              .work = kLeft.work,
                              .rule = true,
                              .settleTimeoutMs = 2000});
    layout.windows.push_back({.program = "keeper.exe",
                              .title = "*",
                              .frame = kTarget,
                              .monitor = kLeft.area,
                              .work = kLeft.work,
                              .rule = true,
                              .keep = true});
    watcher.SetRules({layout});
    watcher.placed = [this](WindowHandle, const PlaceResult&) { ++placedCount; };
  }
  WindowHandle Appear(std::string title, std::string program = "app.exe", bool own = false,
                      std::uint32_t exStyle = 0) {
    WindowHandle h = desktop.Add({.title = std::move(title),
                                  .style = kResizable,
                                  .exStyle = exStyle,
                                  .rect = {0, 0, 300, 200},
                                  .foreign = !own,
                                  .frameInsets = kFrameInsets,
                                  .imageName = std::move(program)});
    watcher.Shown(h, now);
    return h;
  }
  // The program moves its own window.
  void MovesItself(WindowHandle h, std::int32_t x) {
    desktop.MoveWindow(h, x, 10, 300, 200, true);
    watcher.Moved(h, now);
  }
  // Time passes; whatever falls due runs, as the one-shot timer would run it.
  void Wait(Millis ms) {
    const Millis until = now + ms;
    while (watcher.NextDue() && *watcher.NextDue() <= until) {
      now = std::max(now, *watcher.NextDue());
      watcher.Due(now);
    }
    now = until;
  }
  bool Has(const std::string& text) { return log.Text().find(text) != std::string::npos; }
};

TEST_F(RuleTest, AWindowThatMovesItselfThreeTimesIsPlacedOnceItStaysStill) {
  const WindowHandle h = Appear("Main window");
  for (int i = 0; i < 3; ++i) {
    Wait(kSettleQuietMs - 50);
    MovesItself(h, 50 * i);
    EXPECT_EQ(placedCount, 0);
  }
  const Millis lastMove = now;
  Wait(kSettleQuietMs - 1);
  EXPECT_EQ(placedCount, 0);
  Wait(1);
  EXPECT_EQ(placedCount, 1);
  EXPECT_EQ(now - lastMove, kSettleQuietMs);
  EXPECT_EQ(Frame(desktop, h), kTarget);
  EXPECT_TRUE(Has("配置しました"));
  // Placed once: without keep nothing is watched any more, and a move of its own stays.
  EXPECT_EQ(watcher.Watched(), 0u);
  EXPECT_FALSE(watcher.NextDue());
  MovesItself(h, 0);
  Wait(5000);
  EXPECT_EQ(placedCount, 1);
}

// Where the system reports a window's creation only (no show, no moves), each look at it tells
// whether it is shown and still.
TEST_F(RuleTest, WithoutReportsOfMovesAWindowIsPlacedOnceShownAndStill) {
  const WindowHandle h = Appear("Main quiet");
  desktop.At(h).visible = false;
  Wait(kSettleQuietMs);
  EXPECT_EQ(placedCount, 0);
  desktop.At(h).visible = true;
  Wait(kSettleQuietMs);
  EXPECT_EQ(placedCount, 0);
  desktop.MoveWindow(h, 40, 40, 300, 200, true);  // unreported
  Wait(kSettleQuietMs);
  EXPECT_EQ(placedCount, 0);
  Wait(kSettleQuietMs);
  EXPECT_EQ(placedCount, 1);
  EXPECT_EQ(Frame(desktop, h), kTarget);

  // One never shown is forgotten at the timeout without a word.
  const WindowHandle hidden = Appear("Main hidden");
  desktop.At(hidden).visible = false;
  Wait(3000);
  EXPECT_EQ(placedCount, 1);
  EXPECT_EQ(watcher.Watched(), 0u);
  EXPECT_FALSE(Has("timed out"));
}

TEST_F(RuleTest, AWindowThatNeverSettlesIsLeftAloneAtItsTimeout) {
  const WindowHandle h = Appear("Main window");
  for (int i = 0; i < 20; ++i) {
    Wait(100);
    MovesItself(h, i);
  }
  EXPECT_EQ(placedCount, 0);
  EXPECT_TRUE(Has("timed out"));
  EXPECT_EQ(watcher.Watched(), 0u);
}

TEST_F(RuleTest, OwnToolAndOtherProgramsWindowsAreNeverWatched) {
  Appear("Main own", "app.exe", true);
  Appear("Main tool", "app.exe", false, kToolWindow);
  Appear("Main other", "other.exe");
  EXPECT_EQ(watcher.Watched(), 0u);
  EXPECT_FALSE(watcher.NextDue());
}

// A program that titles its window only after making it: the window is looked at again until
// its title is the rule's, whether the system reports the showing (Windows) or only the creation
// (Wine), and placed once titled, shown and still.
TEST_F(RuleTest, AWindowTitledAfterItIsMadeIsPlacedOnceItsTitleComes) {
  struct Case {
    const char* name;
    bool showReported;
    Millis placedWithin;  // after the title and the showing
  };
  const Case cases[] = {
      {"the showing reported", true, kSettleQuietMs},
      {"only the creation reported", false, 2 * kSettleQuietMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = placedCount;
    const WindowHandle h = Appear("Untitled");
    desktop.At(h).visible = false;
    Wait(kSettleQuietMs + 100);
    EXPECT_EQ(watcher.Watched(), 1u);
    desktop.At(h).title = "Main document";
    desktop.At(h).visible = true;
    if (c.showReported) watcher.Shown(h, now);
    Wait(c.placedWithin);
    EXPECT_EQ(placedCount, before + 1);
    EXPECT_EQ(Frame(desktop, h), kTarget);
    EXPECT_EQ(watcher.Watched(), 0u);
  }
  EXPECT_FALSE(Has("timed out"));
}

// One whose title never becomes a rule's is looked at while its program's rule waits, never
// placed, then forgotten without a word; so is one closed meanwhile.
TEST_F(RuleTest, AWindowWhoseTitleNeverComesIsForgottenInSilence) {
  const WindowHandle splash = Appear("Splash");
  const WindowHandle closed = Appear("Loading");
  desktop.Destroy(closed);
  watcher.Gone(closed);
  Wait(2000 - 1);  // app.exe's rule waits 2 s
  EXPECT_EQ(watcher.Watched(), 1u);
  Wait(1);
  EXPECT_EQ(watcher.Watched(), 0u);
  EXPECT_FALSE(watcher.NextDue());
  EXPECT_EQ(placedCount, 0);
  EXPECT_NE(Frame(desktop, splash), kTarget);
  EXPECT_TRUE(log.lines().empty()) << log.Text();
}

TEST_F(RuleTest, KeepPutsTheWindowBackABoundedNumberOfTimes) {
  const WindowHandle h = Appear("K", "keeper.exe");
  Wait(kSettleQuietMs);
  ASSERT_EQ(placedCount, 1);
  // Our own placement's moves come back as events too: they are not the window moving away.
  watcher.Moved(h, now);
  Wait(kSettleQuietMs);
  EXPECT_EQ(placedCount, 1);
  for (int i = 1; i <= kKeepLimit + 2; ++i) {
    Wait(300);
    MovesItself(h, 5 * i);
    Wait(kSettleQuietMs);
  }
  EXPECT_EQ(placedCount, 1 + kKeepLimit);
  EXPECT_TRUE(Has("keep gave up"));
  EXPECT_EQ(watcher.Watched(), 0u);
}

TEST_F(RuleTest, TheUsersMoveEndsKeepUntilTheWindowAppearsAgain) {
  const WindowHandle h = Appear("K", "keeper.exe");
  Wait(kSettleQuietMs);
  ASSERT_EQ(placedCount, 1);
  watcher.UserMoveStarted(h);
  MovesItself(h, 400);
  Wait(5000);
  EXPECT_EQ(placedCount, 1);
  EXPECT_NE(Frame(desktop, h), kTarget);
  EXPECT_TRUE(Has("keep ended"));
  // Hidden and shown again: a new appearance.
  watcher.Shown(h, now);
  Wait(kSettleQuietMs);
  EXPECT_EQ(placedCount, 2);
  EXPECT_EQ(Frame(desktop, h), kTarget);
}

TEST_F(RuleTest, AHungWindowIsSkippedAndSaidAndOneClosedEarlyIsSaidToo) {
  const WindowHandle hung = Appear("Main hung");
  desktop.At(hung).hung = true;
  const WindowHandle splash = Appear("Main splash");
  desktop.Destroy(splash);
  watcher.Gone(splash);
  // Asked twice: as it settled and once more a second later.
  Wait(kSettleQuietMs);
  EXPECT_EQ(placedCount, 1);
  EXPECT_FALSE(Has("skipped"));
  Wait(kNotAnsweringRetryMs);
  EXPECT_EQ(placedCount, 2);
  EXPECT_TRUE(Has("skipped: 応答していません / not answering"));
  EXPECT_TRUE(Has("closed before it settled"));
  EXPECT_NE(Frame(desktop, hung), kTarget);
  EXPECT_EQ(watcher.Watched(), 0u);
}

TEST_F(RuleTest, AWindowBusyAsItAppearsIsPlacedWhenAskedAgain) {
  const WindowHandle h = Appear("Main busy");
  desktop.At(h).hung = true;
  Wait(kSettleQuietMs);
  desktop.At(h).hung = false;
  Wait(kNotAnsweringRetryMs);
  EXPECT_EQ(Frame(desktop, h), kTarget);
  EXPECT_FALSE(Has("skipped"));
}

TEST_F(RuleTest, ABurstOfWindowsIsEachPlaced) {
  std::vector<WindowHandle> burst;
  for (int i = 0; i < 200; ++i) burst.push_back(Appear("Main " + std::to_string(i)));
  Wait(kSettleQuietMs);
  EXPECT_EQ(placedCount, 200);
  for (WindowHandle h : burst) EXPECT_EQ(Frame(desktop, h), kTarget);
}

// Placing a window lets the system's messages run: reports of other windows, and of the window
// itself, may come in meanwhile.
TEST_F(RuleTest, ReportsThatComeInWhileAWindowIsPlacedAreTaken) {
  std::vector<WindowHandle> during;
  const WindowHandle first = Appear("Main first");
  const WindowHandle closing = Appear("Main closing");
  watcher.place = [&](const LayoutWindow& entry, WindowHandle h) {
    if (during.empty())
      for (int i = 0; i < 50; ++i) during.push_back(Appear("Main later " + std::to_string(i)));
    if (h == closing) {
      desktop.Destroy(closing);
      watcher.Gone(closing);
    }
    return PlaceLayoutWindow(desktop, entry, h);
  };
  Wait(kSettleQuietMs);
  EXPECT_EQ(Frame(desktop, first), kTarget);
  EXPECT_TRUE(Has("配置しました"));
  Wait(kSettleQuietMs);
  for (WindowHandle h : during) EXPECT_EQ(Frame(desktop, h), kTarget);
}

// A burst takes longer to place than a rule's timeout: a window ready while it waits its turn
// is still placed, and each call places one, so the program's messages run in between.
TEST_F(RuleTest, ABurstSlowerThanTheTimeoutIsPlacedOneAtATime) {
  std::vector<WindowHandle> burst;
  for (int i = 0; i < 30; ++i) {
    burst.push_back(Appear("Main " + std::to_string(i)));
    desktop.At(burst.back()).visible = false;
  }
  Wait(100);
  for (WindowHandle h : burst) desktop.At(h).visible = true;
  int calls = 0;
  watcher.place = [&](const LayoutWindow& entry, WindowHandle h) {
    ++calls;
    now += 200;  // each placement takes a fifth of a second
    return PlaceLayoutWindow(desktop, entry, h);
  };
  const Millis start = now;
  while (watcher.NextDue()) {
    const int before = calls;
    watcher.Due(std::max(now, *watcher.NextDue()));
    EXPECT_LE(calls - before, 1);
  }
  EXPECT_GT(now - start, 2000u);
  EXPECT_EQ(placedCount, 30);
  EXPECT_FALSE(Has("timed out"));
}

TEST(RuleLogTest, KeepsTheLastLinesOnly) {
  RuleLog log;
  log.clockText = [] { return std::string("12:00:00"); };
  for (std::size_t i = 0; i < kRuleLogLines + 5; ++i) log.Add("line " + std::to_string(i));
  ASSERT_EQ(log.lines().size(), kRuleLogLines);
  EXPECT_EQ(log.lines().front(), "12:00:00 line 5");
}

}  // namespace
}  // namespace pemka
