// Pemka.exe started with arguments, against real windows of the targets program: each operation
// by title and by program name, the foreground window, no match, a target that does not answer,
// one that keeps its own minimum size, bad arguments; a running Pemka is neither activated nor
// changed and option.ini stays byte for byte as it was.
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

// Each test of this suite starts its own targets program: one leaves a window of it hung.
class CommandLineTest : public PemkaTest {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }
};

struct OperationCase {
  const char* name;
  std::vector<std::wstring> operation;
  bool (*done)(const TargetState& s, const RECT& work);
};
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

const OperationCase kOperations[] = {
    {"Size",
     {L"--size", L"640x480"},
     [](const TargetState& s, const RECT&) {
       return SameRect(s.rect, MakeRect(30, 40, 640, 480));
     }},
    {"Resolution",
     {L"--resolution", L"SVGA"},
     [](const TargetState& s, const RECT&) {
       return SameRect(s.rect, MakeRect(30, 40, 800, 600));
     }},
    {"DesktopQuarter",
     {L"--desktop", L"quarter"},
     [](const TargetState& s, const RECT& w) {
       return s.rect.right - s.rect.left == (w.right - w.left + 1) / 2 ||
              s.rect.right - s.rect.left == (w.right - w.left) / 2;
     }},
    {"Maximize", {L"--maximize"}, [](const TargetState& s, const RECT&) { return s.zoomed; }},
    {"Minimize", {L"--minimize"}, [](const TargetState& s, const RECT&) { return s.iconic; }},
    {"Corner",
     {L"--corner"},
     [](const TargetState& s, const RECT& w) {
       return s.rect.left == w.left && s.rect.top == w.top && s.rect.right - s.rect.left == 300;
     }},
    {"Centre",
     {L"--center", L"--size", L"400x300"},
     [](const TargetState& s, const RECT& w) {
       return std::abs((s.rect.left + s.rect.right) - (w.left + w.right)) <= 1 &&
              std::abs((s.rect.top + s.rect.bottom) - (w.top + w.bottom)) <= 1;
     }},
    {"TopmostOn",
     {L"--topmost", L"on"},
     [](const TargetState& s, const RECT&) { return (s.exStyle & WS_EX_TOPMOST) != 0; }},
    {"Translucent",
     {L"--alpha", L"128"},
     [](const TargetState& s, const RECT&) { return s.alpha == 128; }},
};

// A suite of its own that shares one targets program: no window of it hangs.
class CommandOperationTest : public WithSharedTargets<CommandLineTest>,
                             public testing::WithParamInterface<OperationCase> {};

// By the exact title; the same again by the program's file name.
TEST_P(CommandOperationTest, EachOperationByTitleAndByProgramName) {
  const OperationCase& c = GetParam();
  for (bool byProgram : {false, true}) {
    SCOPED_TRACE(byProgram ? "by program" : "by title");
    const std::string title = std::string("コマンドの窓 ") + c.name + (byProgram ? " P" : " T");
    HWND target = Open("resizable at 30 40 300 200", title);
    ASSERT_NE(target, nullptr);
    // The targets program's newest window is its topmost one.
    std::vector<std::wstring> arguments =
        byProgram ? std::vector<std::wstring>{L"--process", L"pemka_targets"}
                  : std::vector<std::wstring>{L"--title", Widen(title)};
    arguments.insert(arguments.end(), c.operation.begin(), c.operation.end());
    const CommandResult r = Command(arguments);
    EXPECT_EQ(r.code, 0u) << r.output;
    EXPECT_NE(r.output.find("完了 / done"), std::string::npos) << r.output;
    const RECT work = WorkArea();
    EXPECT_TRUE(WaitForState(target, [&](const TargetState& s) { return c.done(s, work); }))
        << RectText(StateOf(target).rect) << "; " << r.output;
    targets_.Command("close " + std::to_string(reinterpret_cast<std::uintptr_t>(target)));
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, CommandOperationTest, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<OperationCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CommandLineTest, TheForegroundWindowAndTakingStylesAwayAgain) {
  HWND target = Open("layered 100 at 50 60 300 200", "前面の窓");
  ASSERT_NE(target, nullptr);
  SetForegroundWindow(target);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == target; }, kActionTimeout));
  CommandResult r = Command({L"--foreground", L"--topmost", L"on", L"--size", L"333x222"});
  EXPECT_EQ(r.code, 0u) << r.output;
  EXPECT_TRUE(WaitForState(target, [](const TargetState& s) {
    return (s.exStyle & WS_EX_TOPMOST) && SameRect(s.rect, MakeRect(50, 60, 333, 222));
  }));
  r = Command({L"--handle", std::to_wstring(reinterpret_cast<std::uintptr_t>(target)), L"--topmost",
               L"off", L"--alpha", L"off"});
  EXPECT_EQ(r.code, 0u) << r.output;
  EXPECT_TRUE(WaitForState(target, [](const TargetState& s) {
    return !(s.exStyle & WS_EX_TOPMOST) && !(s.exStyle & WS_EX_LAYERED);
  })) << r.output;
}

TEST_F(CommandLineTest, FailuresHaveTheirCodesAndSayWhy) {
  // No window.
  CommandResult r = Command({L"--title", L"どこにもない窓", L"--maximize"});
  EXPECT_EQ(r.code, 3u);
  EXPECT_NE(r.output.find("No window matches"), std::string::npos) << r.output;

  // Bad arguments: nothing is looked at.
  r = Command({L"--title", L"x", L"--maximize", L"--minimize"});
  EXPECT_EQ(r.code, 2u);
  EXPECT_NE(r.output.find("--help"), std::string::npos) << r.output;

  // Its own minimum: the size it took is printed.
  HWND small = Open("minmax at 40 50 550 420", "最小サイズのある窓");
  r = Command({L"--title", L"最小サイズのある窓", L"--size", L"300x200"});
  EXPECT_EQ(r.code, 6u) << r.output;
  EXPECT_NE(r.output.find("要求 300×200 → 実際 500×400"), std::string::npos) << r.output;
  EXPECT_TRUE(WaitForState(
      small, [](const TargetState& s) { return SameRect(s.rect, MakeRect(40, 50, 500, 400)); }));

  // Not answering: the command gives up within its bound and changes nothing.
  HWND hung = Open("resizable at 60 70 300 200", "止まった窓");
  ASSERT_EQ(
      targets_.Command("hang " + std::to_string(reinterpret_cast<std::uintptr_t>(hung)) + " 8000"),
      "ok");
  r = Command({L"--title", L"止まった窓", L"--size", L"640x480"});
  EXPECT_EQ(r.code, 4u) << r.output;
  EXPECT_NE(r.output.find("Not answering"), std::string::npos) << r.output;
}

// A handle or the foreground never names the desktop, the task bar (a window of its class made by
// the targets program, and its button) or a running Pemka: no window matches, nothing changes.
TEST_F(CommandLineTest, TheShellAndARunningPemkaAreNeverChanged) {
  auto bar = targets_.Open("taskbar at 0 738 1366 30", "タスクバー");
  ASSERT_TRUE(bar && bar->child) << targets_.LastReply();
  ASSERT_TRUE(StartPemka(ListTabSettings()));
  ASSERT_TRUE(BringToFront(main_->hwnd()));
  struct Case {
    const char* name;
    HWND window;
    bool asForeground;
  } const cases[] = {
      {"the desktop", GetDesktopWindow(), false},
      {"the task bar", bar->hwnd, false},
      {"the task bar's button", bar->child, false},
      {"Pemka's main window", main_->hwnd(), false},
      {"a control of Pemka's", main_->Control("txtWidth"), false},
      {"Pemka in front", main_->hwnd(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asForeground) {
      ASSERT_TRUE(BringToFront(c.window));
    }
    RECT before{};
    GetWindowRect(c.window, &before);
    const CommandResult r =
        c.asForeground
            ? Command({L"--foreground", L"--size", L"640x480"})
            : Command({L"--handle", std::to_wstring(reinterpret_cast<std::uintptr_t>(c.window)),
                       L"--size", L"640x480"});
    EXPECT_EQ(r.code, 3u) << r.output;
    EXPECT_NE(r.output.find("No window matches"), std::string::npos) << r.output;
    Sleep(200);  // the assertion: nothing reaches the window after the command
    RECT after{};
    GetWindowRect(c.window, &after);
    EXPECT_TRUE(SameRect(after, before)) << RectText(after);
  }
}

// The help's first example, run as it stands, finds the system's own Notepad (its title ends in
// " - メモ帳": "無題 - メモ帳" on Windows, "(無題) - メモ帳" under Wine) and changes it.
TEST_F(CommandLineTest, TheHelpsFirstExampleFindsTheSystemsNotepad) {
  const std::string help = Command({L"--help"}).output;
  const std::string marker = "例:\n  Pemka.exe ";
  const size_t at = help.find(marker);
  ASSERT_NE(at, std::string::npos) << help;
  const size_t start = at + marker.size();
  const std::wstring line = Widen(help.substr(start, help.find('\n', start) - start));
  // Words split at blanks; a quoted one keeps its blanks.
  std::vector<std::wstring> arguments;
  bool quoted = false, inWord = false;
  for (wchar_t c : line) {
    if (c == L'"') {
      quoted = !quoted;
      if (!inWord) arguments.emplace_back();
      inWord = true;
    } else if (c == L' ' && !quoted) {
      inWord = false;
    } else {
      if (!inWord) arguments.emplace_back();
      inWord = true;
      arguments.back() += c;
    }
  }

  ChildProcess notepad;
  ASSERT_TRUE(notepad.Start(L"C:\\windows\\system32\\notepad.exe", L"", {})) << notepad.Error();
  HWND window = nullptr;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const auto shown = TopLevelWindowsOf(notepad.Pid(), true);
        if (!shown.empty()) window = shown.front();
        return window != nullptr;
      },
      kStartTimeout));
  if (window) {
    const CommandResult r = Command(arguments);
    EXPECT_EQ(r.code, 0u) << Narrow(line) << "\n"
                          << Narrow(WindowTitle(window)) << "\n"
                          << r.output;
    RECT rc{};
    EXPECT_TRUE(WaitUntil(
        [&] {
          GetWindowRect(window, &rc);
          return rc.right - rc.left == 800 && rc.bottom - rc.top == 600;
        },
        kActionTimeout))
        << RectText(rc);
  }
  notepad.Kill();
}

// Every part asked for is read back: a window that answers but does not take always on top, the
// layered style or a maximise gets its own code and a line that names the part.
TEST_F(CommandLineTest, APartTheWindowDidNotTakeIsToldWithItsCode) {
  HWND stubborn = Open("stubborn at 60 70 300 200", "頑固な窓");
  ASSERT_NE(stubborn, nullptr);
  const std::pair<std::vector<std::wstring>, const char*> parts[] = {
      {{L"--topmost", L"on"}, "常に前面 / always on top"},
      {{L"--alpha", L"128"}, "透明度 / translucency 128"},
      {{L"--maximize"}, "最大化 / maximize"},
  };
  for (const auto& [operation, named] : parts) {
    SCOPED_TRACE(named);
    std::vector<std::wstring> arguments{L"--title", L"頑固な窓"};
    arguments.insert(arguments.end(), operation.begin(), operation.end());
    const CommandResult r = Command(arguments);
    EXPECT_EQ(r.code, 7u) << r.output;
    EXPECT_NE(r.output.find(std::string("Not taken: ")), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(named), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("完了 / done"), std::string::npos) << r.output;
  }
  const TargetState s = StateOf(stubborn);
  EXPECT_FALSE(s.exStyle & (WS_EX_TOPMOST | WS_EX_LAYERED)) << s.exStyle;
  EXPECT_FALSE(s.zoomed);
}

TEST_F(CommandLineTest, HelpInJapaneseAndEnglish) {
  for (const wchar_t* word : {L"--help", L"-h", L"/?"}) {
    SCOPED_TRACE(Narrow(word));
    const CommandResult r = Command({word});
    EXPECT_EQ(r.code, 0u);
    EXPECT_NE(r.output.find("--title"), std::string::npos);
    EXPECT_NE(r.output.find("使い方"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Usage"), std::string::npos) << r.output;
  }
}

// Only an option makes a start a command: a file dropped on Pemka.exe (or a stray word in a
// shortcut) opens the main window as a start without arguments does, the arguments ignored.
TEST_F(CommandLineTest, AStartWithAFileOpensTheMainWindow) {
  pemka_ = session_.Start(false, L"somefile.txt");
  ASSERT_NE(pemka_, nullptr) << session_.Error();
  HWND hwnd = session_.WaitForMainWindow(*pemka_);
  ASSERT_NE(hwnd, nullptr) << "no main window (Pemka "
                           << (pemka_->Running() ? "still runs" : "ended") << ")";
  main_.emplace(hwnd);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(ClosePemka());
  EXPECT_EQ(pemka_->ExitCode().value_or(0xFFFFFFFF), 0u);
}

// A Pemka that runs keeps its place, its state and the foreground; option.ini is untouched.
TEST_F(CommandLineTest, ARunningPemkaAndItsSettingsAreLeftAlone) {
  HWND target = Open("resizable at 30 40 300 200", "脇の窓");
  ASSERT_TRUE(StartPemka(ListTabSettings()));
  SetForegroundWindow(main_->hwnd());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main_->hwnd(); }, kActionTimeout));
  RECT before{};
  GetWindowRect(main_->hwnd(), &before);
  const auto bytes = session_.OptionIniBytes();
  ASSERT_TRUE(bytes.has_value());

  const CommandResult r = Command({L"--title", L"脇の窓", L"--size", L"320x240", L"--corner"});
  EXPECT_EQ(r.code, 0u) << r.output;
  EXPECT_TRUE(
      WaitForState(target, [](const TargetState& s) { return s.rect.right - s.rect.left == 320; }));
  // The target was activated; Pemka was not.
  EXPECT_NE(GetForegroundWindow(), main_->hwnd());
  RECT after{};
  GetWindowRect(main_->hwnd(), &after);
  EXPECT_TRUE(SameRect(before, after));
  EXPECT_TRUE(IsWindowVisible(main_->hwnd()));
  EXPECT_EQ(session_.OptionIniBytes(), bytes);
  // The Pemka that runs still answers and still lists the target.
  EXPECT_GE(main_->WaitForListed(target), 0);
}

// On the two-monitor display (ctest's e2e_two_monitors): --monitor own centres a window on its
// own monitor and says which work area it measured; --next-monitor carries it to the primary.
using TwoMonitorsCommandLineTest = CommandLineTest;

TEST_F(TwoMonitorsCommandLineTest, TheOwnMonitorAndTheNextMonitor) {
  HWND target = Open("resizable at 1500 100 400 300", "右のモニターの窓");
  ASSERT_NE(target, nullptr);
  CommandResult r = Command({L"--title", L"右のモニターの窓", L"--center", L"--monitor", L"own"});
  EXPECT_EQ(r.code, 0u) << r.output;
  EXPECT_NE(r.output.find("work area of the window's monitor 1366,0 1024×768"), std::string::npos)
      << r.output;
  EXPECT_TRUE(WaitForState(target, [](const TargetState& s) {
    return SameRect(s.rect, MakeRect(1678, 234, 400, 300));
  })) << RectText(StateOf(target).rect);

  r = Command({L"--title", L"右のモニターの窓", L"--next-monitor"});
  EXPECT_EQ(r.code, 0u) << r.output;
  EXPECT_NE(r.output.find("to the next monitor"), std::string::npos) << r.output;
  EXPECT_TRUE(WaitForState(target, [](const TargetState& s) {
    return SameRect(s.rect, MakeRect(416, 234, 534, 300));
  })) << RectText(StateOf(target).rect);
}

}  // namespace
}  // namespace pemka::e2e
