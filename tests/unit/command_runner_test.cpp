#include "commandline/command_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "adjustment/size_basis.h"
#include "command_lines.h"
#include "support/fake_desktop.h"

namespace pemka {
namespace {

int Code(CommandExit exit) { return static_cast<int>(exit); }

constexpr std::uint32_t kResizable = 0x00CF0000;  // WS_OVERLAPPEDWINDOW

// Three windows of other programs, the editor on top; a window of Pemka's own above them all.
class CommandRunnerTest : public ::testing::Test {
 protected:
  FakeDesktop desktop;
  WindowHandle shell, editor, editor2, own;
  Lines out;

  void SetUp() override {
    shell = desktop.Add({.title = "シェル",
                         .style = kResizable,
                         .rect = {0, 0, 300, 200},
                         .imageName = "shell.exe"});
    editor2 = desktop.Add({.title = "メモ - 二",
                           .style = kResizable,
                           .rect = {50, 50, 450, 350},
                           .imageName = "Editor.exe"});
    editor = desktop.Add({.title = "メモ - 一",
                          .style = kResizable,
                          .rect = {10, 20, 410, 320},
                          .imageName = "Editor.exe"});
    own = desktop.Add(
        {.title = "メモ - 一", .style = kResizable, .rect = {0, 0, 10, 10}, .foreign = false});
    desktop.SetForegroundWindow(shell);
    desktop.calls.clear();
  }
  int Run(const CommandRequest& r) { return RunCommand(r, desktop, out); }
  static CommandRequest Sized(TargetBy by, std::string target, int w = 800, int h = 600) {
    CommandRequest r;
    r.by = by;
    r.target = std::move(target);
    r.width = w;
    r.height = h;
    return r;
  }
};

TEST_F(CommandRunnerTest, ChoosesTheTopmostMatchOrEveryMatchNeverItsOwnWindows) {
  struct Case {
    TargetBy by;
    std::string target;
    bool all;
    std::vector<WindowHandle> expected;
  };
  const Case cases[] = {
      {TargetBy::Title, "メモ - 一", false, {editor}},
      {TargetBy::Title, "メモ", false, {}},
      {TargetBy::TitlePattern, "メモ - *", false, {editor}},
      {TargetBy::TitlePattern, "メモ - *", true, {editor, editor2}},
      {TargetBy::TitlePattern, "メモ - ?", true, {editor, editor2}},
      {TargetBy::TitlePattern, "*ル", true, {shell}},
      {TargetBy::TitlePattern, "x*", true, {}},
      {TargetBy::Process, "editor.EXE", true, {editor, editor2}},
      {TargetBy::Process, "editor", false, {editor}},
      {TargetBy::Process, "edit", true, {}},
      {TargetBy::Foreground, "", false, {shell}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    CommandRequest r;
    r.by = c.by;
    r.target = c.target;
    r.all = c.all;
    EXPECT_EQ(MatchingWindows(r, desktop), c.expected);
  }
  CommandRequest byHandle;
  byHandle.by = TargetBy::Handle;
  byHandle.handle = editor2;
  EXPECT_EQ(MatchingWindows(byHandle, desktop), std::vector<WindowHandle>{editor2});

  // A window the list does not offer (no sizing border, as a dialog or the task bar) is never
  // matched by its title or its program, only by its handle or as the foreground window.
  const WindowHandle fixed = desktop.Add({.title = "メモ - 三",
                                          .style = 0x00C80000,  // caption and system menu
                                          .rect = {0, 0, 100, 100},
                                          .imageName = "Editor.exe"});
  for (auto [by, target] :
       {std::pair{TargetBy::Title, "メモ - 三"}, std::pair{TargetBy::TitlePattern, "*三"},
        std::pair{TargetBy::Process, "editor.exe"}}) {
    CommandRequest r;
    r.by = by;
    r.target = target;
    r.all = true;
    const auto found = MatchingWindows(r, desktop);
    EXPECT_EQ(std::count(found.begin(), found.end(), fixed), 0) << target;
  }
  byHandle.handle = fixed;
  EXPECT_EQ(MatchingWindows(byHandle, desktop), std::vector<WindowHandle>{fixed});
  desktop.Destroy(fixed);
  desktop.Destroy(editor2);
  EXPECT_TRUE(MatchingWindows(byHandle, desktop).empty());
}

TEST_F(CommandRunnerTest, TitlePatternsMatchWholeTitlesWithLatinLettersInAnyCase) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"*", "", true},
      {"?", "", false},
      {"a*c", "abbbc", true},
      {"a*c", "abbbcd", false},
      {"NOTE*", "notepad", true},
      {"*pad", "NotePad", true},
      {"メ?", "メモ", true},
      {"メ?", "メモ帳", false},
      {"**x", "yx", true},
      // A character beyond the basic plane is one character too.
      {"メ?", "メ😀", true},
      {"メ??", "メ😀", false},
      {"*?", "😀", true},
      {"?*?", "😀", false},
      {"😀*", "😀 - 絵", true},
  };
  for (const auto& [pattern, title, expected] : cases)
    EXPECT_EQ(TitleMatches(pattern, title), expected) << pattern << " / " << title;
}

struct OutcomeCase {
  const char* name;
  void (*arrange)(FakeDesktop& d, WindowHandle target);
  CommandExit code;
  const char* said;  // a part of what is printed
  Rect rect;         // the target's rectangle afterwards
};
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
const OutcomeCase kOutcomes[] = {
    {"Done",
     [](FakeDesktop&, WindowHandle) {},
     CommandExit::Done,
     "完了 / done: 0x",
     {10, 20, 810, 620}},
    {"OwnMinimum",
     [](FakeDesktop& d, WindowHandle t) {
       d.At(t).minSize = {1024, 0};
     },
     CommandExit::SizeNotTaken,
     "要求 800×600 → 実際 1024×600",
     {10, 20, 1034, 620}},
    {"NotAnswering",
     [](FakeDesktop& d, WindowHandle t) { d.At(t).hung = true; },
     CommandExit::NotAnswering,
     "応答がありません / Not answering",
     {10, 20, 410, 320}},
    {"HigherRights",
     [](FakeDesktop& d, WindowHandle t) { d.At(t).higherIntegrity = true; },
     CommandExit::HigherRights,
     "higher rights",
     {10, 20, 410, 320}},
};

class CommandOutcomeTest : public CommandRunnerTest,
                           public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(CommandOutcomeTest, EachOutcomeHasItsCodeAndSaysWhatHappened) {
  const OutcomeCase& c = GetParam();
  c.arrange(desktop, editor);
  EXPECT_EQ(Run(Sized(TargetBy::Title, "メモ - 一")), Code(c.code));
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_NE(out.lines[0].find(c.said), std::string::npos) << out.lines[0];
  EXPECT_EQ(desktop.GetWindowRect(editor), c.rect);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CommandOutcomeTest, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<OutcomeCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CommandRunnerTest, NoMatchingWindowChangesNothing) {
  EXPECT_EQ(Run(Sized(TargetBy::Title, "ない窓")), Code(CommandExit::NoWindow));
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_EQ(out.All(), "一致するウィンドウがありません / No window matches\n");
}

// A dry run says what it would do and touches nothing.
TEST_F(CommandRunnerTest, ADryRunSaysWhatItWouldDoAndChangesNothing) {
  CommandRequest r = Sized(TargetBy::Process, "editor.exe");
  r.all = true;
  r.dryRun = true;
  r.basis = SizeBasis::ClientArea;
  r.topmost = true;
  r.move = MoveTo::Centre;
  EXPECT_EQ(Run(r), Code(CommandExit::Done));
  EXPECT_TRUE(desktop.calls.empty());
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_NE(
      out.lines[0].find("\"メモ - 一\" (Editor.exe): サイズ / size 800×600 (クライアント領域"),
      std::string::npos)
      << out.lines[0];
  EXPECT_NE(out.lines[0].find("常に前面 / always on top"), std::string::npos);
  EXPECT_NE(out.lines[0].find("中央へ移動 / to the centre"), std::string::npos);
}

// Every match is changed; the code is the highest of theirs.
TEST_F(CommandRunnerTest, WithEveryMatchTheCodeIsTheHighestOfTheWindows) {
  desktop.At(editor2).minSize = {1000, 0};
  CommandRequest r = Sized(TargetBy::Process, "editor.exe");
  r.all = true;
  EXPECT_EQ(Run(r), Code(CommandExit::SizeNotTaken));
  EXPECT_EQ(desktop.GetWindowRect(editor), (Rect{10, 20, 810, 620}));
  EXPECT_EQ(desktop.GetWindowRect(editor2), (Rect{50, 50, 1050, 650}));
  EXPECT_EQ(out.lines.size(), 2u);
}

// The same apply as the execute button: a maximised window is restored and activated first, the
// basis counts, always on top and translucency can also be taken away, the move places the frame.
TEST_F(CommandRunnerTest, AppliesAsTheExecuteButtonDoesAndCanTakeStylesAway) {
  FakeWindow& w = desktop.At(editor);
  w.clientInsets = {8, 31, 8, 8};
  w.exStyle = 0x00080008;         // layered, always on top
  desktop.ShowWindow(editor, 3);  // maximised
  CommandRequest r = Sized(TargetBy::Title, "メモ - 一", 640, 480);
  r.basis = SizeBasis::ClientArea;
  r.topmost = false;
  r.opaque = true;
  r.move = MoveTo::Corner;
  EXPECT_EQ(Run(r), Code(CommandExit::Done)) << out.All();
  EXPECT_FALSE(desktop.IsZoomed(editor));
  EXPECT_EQ(desktop.foreground(), editor);
  EXPECT_EQ(*BasisRect(desktop, editor, SizeBasis::ClientArea), (Rect{8, 31, 648, 511}));
  EXPECT_EQ(desktop.At(editor).exStyle & 0x00080008u, 0u);

  // The rows of the resolution table and the desktop patterns give their sizes.
  CommandRequest row;
  row.by = TargetBy::Title;
  row.target = "シェル";
  row.resolutionRow = 2;
  EXPECT_EQ(Run(row), Code(CommandExit::Done));
  EXPECT_EQ(desktop.GetWindowRect(shell), (Rect{0, 0, 1024, 768}));
  row.resolutionRow.reset();
  row.patternRow = 2;  // a quarter of the work area 1366 x 738
  EXPECT_EQ(Run(row), Code(CommandExit::Done));
  EXPECT_EQ(desktop.GetWindowRect(shell), (Rect{0, 0, 683, 369}));
}

// --preset: applied as the preset says, and a name the file does not hold refused as a bad
// argument.
TEST_F(CommandRunnerTest, APresetIsAppliedAsItSaysAndAnUnknownOneIsABadArgument) {
  PresetBook book;
  Preset p;
  p.name = "録画";
  p.sizeMode = 0, p.width = "640", p.height = "360", p.move = PresetMove::Corner;
  book.presets.push_back(p);
  CommandRequest r;
  r.by = TargetBy::Title;
  r.target = "メモ - 一";
  r.preset = "録画";
  EXPECT_EQ(RunCommand(r, desktop, out, &book), Code(CommandExit::Done)) << out.All();
  EXPECT_EQ(desktop.GetWindowRect(editor), (Rect{0, 0, 640, 360}));

  r.preset = "ない";
  desktop.calls.clear();
  EXPECT_EQ(RunCommand(r, desktop, out, &book), Code(CommandExit::BadArguments));
  EXPECT_EQ(RunCommand(r, desktop, out), Code(CommandExit::BadArguments));
  EXPECT_NE(out.All().find("No such preset: ない"), std::string::npos) << out.All();
  EXPECT_TRUE(desktop.calls.empty());
}

// On two monitors: with --monitor own each window's pattern and move measure its own monitor's
// work area, and the line says which; --next-monitor carries a window across.
TEST_F(CommandRunnerTest, OwnMonitorsAndTheNextMonitorPerWindow) {
  desktop.SetMonitors({{{0, 0, 1366, 768}, {0, 0, 1366, 738}, true},
                       {{1366, 0, 2390, 768}, {1366, 0, 2390, 768}, false}});
  desktop.At(editor2).rect = {1500, 100, 1900, 400};
  CommandRequest r;
  r.by = TargetBy::Process;
  r.target = "editor.exe";
  r.all = true;
  r.patternRow = 0;  // half the width, the whole height
  r.move = MoveTo::Corner;
  r.workArea = WorkAreaOf::TargetMonitor;
  EXPECT_EQ(Run(r), Code(CommandExit::Done)) << out.All();
  EXPECT_EQ(desktop.GetWindowRect(editor), (Rect{0, 0, 683, 738}));
  EXPECT_EQ(desktop.GetWindowRect(editor2), (Rect{1366, 0, 1878, 768}));
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_NE(out.lines[0].find("size 683×738"), std::string::npos) << out.lines[0];
  EXPECT_NE(out.lines[0].find("work area of the window's monitor 0,0 1366×738"), std::string::npos)
      << out.lines[0];
  EXPECT_NE(out.lines[1].find("size 512×768"), std::string::npos) << out.lines[1];
  EXPECT_NE(out.lines[1].find("work area of the window's monitor 1366,0 1024×768"),
            std::string::npos)
      << out.lines[1];

  out.lines.clear();
  CommandRequest next;
  next.by = TargetBy::Title;
  next.target = "メモ - 一";
  next.move = MoveTo::NextMonitor;
  EXPECT_EQ(Run(next), Code(CommandExit::Done)) << out.All();
  EXPECT_EQ(desktop.GetWindowRect(editor), (Rect{1366, 0, 1878, 768}));
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_NE(out.lines[0].find("次のモニターへ移動 / to the next monitor"), std::string::npos);
  EXPECT_EQ(out.lines[0].find("work area"), std::string::npos) << "the next monitor measures none";
}

// Every part of the change is read back: a part the window answered but did not take gives its
// own code and names it; a window that stops answering partway says what was made and what not.
struct ReadBackCase {
  const char* name;
  void (*arrange)(FakeWindow& w);
  void (*ask)(CommandRequest& r);
  CommandExit code;
  const char* said;
};
void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }
const ReadBackCase kReadBackCases[] = {
    {"TopmostRefused", [](FakeWindow& w) { w.refusesTopmost = true; },
     [](CommandRequest& r) { r.topmost = true; }, CommandExit::NotTaken,
     "反映されませんでした / Not taken: 0x"},
    {"TopmostOffRefused",
     [](FakeWindow& w) {
       w.exStyle = 0x8;  // always on top
       w.refusesTopmost = true;
     },
     [](CommandRequest& r) { r.topmost = false; }, CommandExit::NotTaken,
     ": 前面固定を解除 / not always on top"},
    {"LayeredRefused", [](FakeWindow& w) { w.refusesLayered = true; },
     [](CommandRequest& r) { r.alpha = 128; }, CommandExit::NotTaken,
     ": 透明度 / translucency 128"},
    {"MaximizeIgnored", [](FakeWindow& w) { w.ignoresSystemCommands = true; },
     [](CommandRequest& r) { r.maximize = true; }, CommandExit::NotTaken, ": 最大化 / maximize"},
    {"SizeAndTopmostRefused",
     [](FakeWindow& w) {
       w.minSize = {1024, 0};
       w.refusesTopmost = true;
     },
     [](CommandRequest& r) {
       r.width = 800;
       r.height = 600;
       r.topmost = true;
     },
     CommandExit::NotTaken, "要求 800×600 → 実際 1024×600"},
    {"StoppedAnsweringPartway",
     // Opening from the icon (nothing to open) and the size come back; the style does not.
     [](FakeWindow& w) { w.answersChanges = 2; },
     [](CommandRequest& r) {
       r.width = 800;
       r.height = 600;
       r.alpha = 128;
     },
     CommandExit::NotAnswering, "途中で応答がなくなりました / Stopped answering partway: 0x"},
    {"Everything", [](FakeWindow&) {},
     [](CommandRequest& r) {
       r.topmost = true;
       r.alpha = 128;
       r.move = MoveTo::Centre;
     },
     CommandExit::Done, "完了 / done: 0x"},
};

class CommandReadBackTest : public CommandRunnerTest,
                            public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(CommandReadBackTest, SaysWhatDidNotTake) {
  const ReadBackCase& c = GetParam();
  c.arrange(desktop.At(editor));
  CommandRequest r;
  r.by = TargetBy::Title;
  r.target = "メモ - 一";
  c.ask(r);
  EXPECT_EQ(Run(r), Code(c.code)) << out.All();
  EXPECT_NE(out.All().find(c.said), std::string::npos) << out.All();
  EXPECT_TRUE(desktop.changesWithoutDeadline.empty());
}

INSTANTIATE_TEST_SUITE_P(Parts, CommandReadBackTest, ::testing::ValuesIn(kReadBackCases),
                         [](const ::testing::TestParamInfo<ReadBackCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CommandRunnerTest, APartlyMadeChangeNamesWhatWasMadeAndWhatNot) {
  desktop.At(editor).answersChanges = 2;
  CommandRequest r = Sized(TargetBy::Title, "メモ - 一");
  r.alpha = 128;
  r.move = MoveTo::Corner;
  EXPECT_EQ(Run(r), Code(CommandExit::NotAnswering));
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_NE(out.lines[0].find("済 / made: サイズ / size 800×600 (ウィンドウ全体 / window); "
                              "未 / not made: 透明度 / translucency 128, 左上へ移動 / to the "
                              "top-left corner"),
            std::string::npos)
      << out.lines[0];
  EXPECT_EQ(desktop.GetWindowRect(editor), (Rect{10, 20, 810, 620}));
  EXPECT_FALSE(desktop.At(editor).exStyle & 0x00080000u);

  // A change given up on that may still arrive after the command has ended is told too.
  desktop.changeLeftBehind = true;
  out.lines.clear();
  EXPECT_EQ(Run(r), Code(CommandExit::NotAnswering));
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_NE(out.lines[0].find("応答がありません / Not answering"), std::string::npos);
  EXPECT_NE(out.lines[1].find("may still arrive when it answers again"), std::string::npos);
}

}  // namespace
}  // namespace pemka
