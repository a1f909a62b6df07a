// Pemka.exe started with arguments, against real windows of the targets program: each operation
// by title and by program name, the foreground window, no match, a target that does not answer,
// one that keeps its own minimum size, bad arguments; a running Pemka is neither activated nor
// changed and option.ini stays byte for byte as it was.
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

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

class CommandOperationTest : public CommandLineTest,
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
  const CommandResult r = Command({L"/?"});
  EXPECT_EQ(r.code, 0u);
  EXPECT_NE(r.output.find("--title"), std::string::npos);
  EXPECT_NE(r.output.find("使い方"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Usage"), std::string::npos) << r.output;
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

}  // namespace
}  // namespace pemka::e2e
