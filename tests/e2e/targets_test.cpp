// The targets program checked against Win32 from this process: the windows it opens are what
// the end-to-end tests take them for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/targets_client.h"
#include "e2e_config.h"
#include "suite_targets.h"

namespace pemka::e2e {
namespace {

// Each test of this suite starts its own program: some hang a window past their end or quit it.
class TargetsTest : public testing::Test {
 protected:
  // Every test starts from this call, whether targets_ names the program shared by the suite or
  // this fixture's own one.
  void SetUp() override { StartTargetsProgram(targets_); }

  // Uses EXPECT rather than ASSERT, so a failed open records the reply and still returns an empty
  // TargetWindow; callers that need the handle then ASSERT on it themselves.
  TargetWindow OpenOrFail(std::string_view kind, std::string_view title) {
    auto w = targets_.Open(kind, title);
    EXPECT_TRUE(w.has_value()) << "open " << kind << ": " << targets_.LastReply();
    return w.value_or(TargetWindow{});
  }

  TargetsProgram ownTargets_;
  // Binds to the suite's shared program when SuiteTargets::Shared() is true, else to ownTargets_;
  // ownTargets_ is declared first, so it exists before this reference is set.
  TargetsProgram& targets_ = SuiteTargets::Shared() ? SuiteTargets::Program() : ownTargets_;
};

// One row per window kind, pairing the open command with the traits the window must show
// afterwards.
struct KindCase {
  const char* kind;  // with its arguments
  const char* title;
  bool visible;
  DWORD styleSet;    // all of these bits set
  DWORD styleClear;  // none of these set
  DWORD exStyleSet;
  // The expected alpha the program reports: -1 for every kind here except "layered 77", whose
  // argument becomes 77.
  int alpha;
  const wchar_t* className;  // nullptr: the targets program's own class
};

// The hidden row reverses the style check: WS_VISIBLE goes in styleClear, so a set visible bit
// fails the test.
const KindCase kKindCases[] = {
    {"resizable", "サイズ変更できる窓", true, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, 0, 0,
     -1},
    {"dialog", "ダイアログ", true, WS_CAPTION | WS_SYSMENU, WS_THICKFRAME | WS_MAXIMIZEBOX, 0, -1,
     L"#32770"},
    {"button", "button host", true, WS_CAPTION | WS_THICKFRAME, 0, 0, -1},
    {"mdi", "mdi frame", true, WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN, 0, 0, -1},
    {"layered 77", "layered", true, WS_CAPTION, 0, WS_EX_LAYERED, 77},
    {"hung", "hung window", true, WS_CAPTION | WS_THICKFRAME, 0, 0, -1},
    {"quitondestroy", "quit on destroy", true, WS_CAPTION, 0, 0, -1},
    {"untitled", "", true, WS_CAPTION, 0, 0, -1},
    {"hidden", "hidden window", false, 0, WS_VISIBLE, 0, -1},
};

// Lets gtest print a failing case by its kind string instead of the struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind; }

// Opens and closes windows only: the suite shares one program.
class TargetKindTest : public WithSharedTargets<TargetsTest>,
                       public testing::WithParamInterface<KindCase> {};

// The state the targets program reports agrees with what Win32 says from outside, and the
// window has the traits of its kind.
TEST_P(TargetKindTest, OpensReportsAndCloses) {
  const KindCase& c = GetParam();
  TargetWindow w = OpenOrFail(c.kind, c.title);
  ASSERT_NE(w.hwnd, nullptr);
  ASSERT_TRUE(IsWindow(w.hwnd));
  // The window must belong to the targets process, not to some other window with the same title.
  EXPECT_EQ(ProcessOf(w.hwnd), targets_.Pid());

  auto state = targets_.State(w.hwnd);
  ASSERT_TRUE(state.has_value()) << targets_.LastReply();
  EXPECT_TRUE(state->alive);
  EXPECT_TRUE(state->threadRunning);
  EXPECT_EQ(state->visible, c.visible);
  EXPECT_EQ(IsWindowVisible(w.hwnd) != 0, c.visible);
  RECT rc{};
  GetWindowRect(w.hwnd, &rc);
  // The program's own report and GetWindowRect, read from this process, must give the same
  // rectangle.
  EXPECT_TRUE(EqualRect(&rc, &state->rect))
      << "state rect " << state->rect.left << "," << state->rect.top << "," << state->rect.right
      << "," << state->rect.bottom << " vs GetWindowRect " << rc.left << "," << rc.top << ","
      << rc.right << "," << rc.bottom;
  EXPECT_EQ(state->style, static_cast<DWORD>(GetWindowLongPtrW(w.hwnd, GWL_STYLE)));
  EXPECT_EQ(state->exStyle, static_cast<DWORD>(GetWindowLongPtrW(w.hwnd, GWL_EXSTYLE)));
  // Masks test bits only. For example, the dialog needs both WS_CAPTION and WS_SYSMENU set, and
  // neither WS_THICKFRAME nor WS_MAXIMIZEBOX.
  EXPECT_EQ(state->style & c.styleSet, c.styleSet) << std::hex << state->style;
  EXPECT_EQ(state->style & c.styleClear, 0u) << std::hex << state->style;
  EXPECT_EQ(state->exStyle & c.exStyleSet, c.exStyleSet) << std::hex << state->exStyle;
  EXPECT_FALSE(state->zoomed);
  EXPECT_FALSE(state->iconic);
  EXPECT_EQ(state->alpha, c.alpha);
  EXPECT_EQ(state->title, c.title);
  // The program reports titles as narrow strings, while Win32 returns wide ones, so the expected
  // title is widened before comparing.
  EXPECT_EQ(WindowTitle(w.hwnd), Widen(c.title));
  // A null className means the kind uses the program's own class, which is not checked.
  if (c.className) {
    EXPECT_EQ(ClassName(w.hwnd), c.className);
  }

  EXPECT_TRUE(targets_.Close(w.hwnd)) << targets_.LastReply();
  EXPECT_FALSE(IsWindow(w.hwnd));
  // State still answers for a destroyed handle, with alive false, rather than returning an error.
  auto gone = targets_.State(w.hwnd);
  ASSERT_TRUE(gone.has_value()) << targets_.LastReply();
  EXPECT_FALSE(gone->alive);
}

// gtest names may not contain spaces, so each case is named by its first word; "layered 77"
// becomes "layered". All first words in the table differ, so the names stay unique.
INSTANTIATE_TEST_SUITE_P(Kinds, TargetKindTest, testing::ValuesIn(kKindCases),
                         [](const testing::TestParamInfo<KindCase>& info) {
                           std::string name = info.param.kind;
                           return name.substr(0, name.find(' '));
                         });

TEST_F(TargetsTest, ChildWindowsSitInsideTheirHosts) {
  TargetWindow button = OpenOrFail("button", "host");
  ASSERT_NE(button.child, nullptr);
  EXPECT_EQ(GetParent(button.child), button.hwnd);
  EXPECT_EQ(ClassName(button.child), L"Button");
  EXPECT_TRUE(GetWindowLongPtrW(button.child, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(IsWindowVisible(button.child));

  TargetWindow mdi = OpenOrFail("mdi", "frame");
  ASSERT_NE(mdi.child, nullptr);
  // An MDI child sits in the frame's MDIClient window, not directly in the frame, so its parent
  // chain has two steps.
  HWND client = GetParent(mdi.child);
  EXPECT_EQ(ClassName(client), L"MDIClient");
  EXPECT_EQ(GetParent(client), mdi.hwnd);
  EXPECT_TRUE(GetWindowLongPtrW(mdi.child, GWL_EXSTYLE) & WS_EX_MDICHILD);
  auto state = targets_.State(mdi.child);
  ASSERT_TRUE(state.has_value()) << targets_.LastReply();
  EXPECT_EQ(state->title, "MDI child");
}

TEST_F(TargetsTest, PlacesWindowsWhereAskedAndKeepsTitlesWithSpaces) {
  // The words after "at" are left, top, width and height. The window must land at 123,77 with a
  // size of 321×234, and the double space in the title must survive parsing.
  TargetWindow w = OpenOrFail("resizable at 123 77 321 234", "at the top  twice");
  RECT rc{};
  GetWindowRect(w.hwnd, &rc);
  EXPECT_EQ(rc.left, 123);
  EXPECT_EQ(rc.top, 77);
  EXPECT_EQ(rc.right - rc.left, 321);
  EXPECT_EQ(rc.bottom - rc.top, 234);
  EXPECT_EQ(WindowTitle(w.hwnd), L"at the top  twice");
}

TEST_F(TargetsTest, EqualTitlesGiveTwoWindowsOnTheirOwnThreads) {
  TargetWindow a = OpenOrFail("resizable", "同じ題名");
  TargetWindow b = OpenOrFail("resizable", "同じ題名");
  TargetWindow c = OpenOrFail("dialog", "other");
  ASSERT_NE(a.hwnd, b.hwnd);
  int titled = 0;
  // Counts by title across the program's top-level windows, so two windows with equal titles must
  // both exist.
  for (HWND hwnd : TopLevelWindowsOf(targets_.Pid(), true)) {
    if (WindowTitle(hwnd) == L"同じ題名") ++titled;
  }
  EXPECT_EQ(titled, 2);
  // Three distinct thread ids in the set mean each window runs its own thread.
  std::set<DWORD> threads{ThreadOf(a.hwnd), ThreadOf(b.hwnd), ThreadOf(c.hwnd)};
  EXPECT_EQ(threads.size(), 3u);
}

// A hung window stops answering messages while the targets program and its other windows go
// on; after the hang it answers again.
TEST_F(TargetsTest, HangStopsOnlyThatWindowForAWhile) {
  TargetWindow hung = OpenOrFail("hung", "hung");
  TargetWindow other = OpenOrFail("resizable", "other");
  // The hung window must answer before the hang, so a later silence is the hang's doing.
  ASSERT_TRUE(Responds(hung.hwnd, 2000));
  // The hang lasts 3000 ms. Within it, a 300 ms probe must fail, the other window must answer, and
  // the program must still answer State; the final poll allows up to 10 s for recovery.
  ASSERT_TRUE(targets_.Hang(hung.hwnd, Millis(3000))) << targets_.LastReply();
  EXPECT_FALSE(Responds(hung.hwnd, 300));
  EXPECT_TRUE(Responds(other.hwnd, 2000));
  auto state = targets_.State(hung.hwnd);
  ASSERT_TRUE(state.has_value()) << targets_.LastReply();
  EXPECT_EQ(state->title, "hung");
  EXPECT_TRUE(WaitUntil([&] { return Responds(hung.hwnd, 200); }, Millis(10000)));
}

// Closing a "quitondestroy" window ends its thread; the thread of an ordinary window outlives
// its window.
TEST_F(TargetsTest, QuitOnDestroyEndsItsThread) {
  TargetWindow quitting = OpenOrFail("quitondestroy", "q");
  TargetWindow plain = OpenOrFail("resizable", "p");
  // Handles are opened before the close, because ThreadOf needs the window to exist. SYNCHRONIZE
  // is the only right WaitForSingleObject needs.
  HANDLE quittingThread = OpenThread(SYNCHRONIZE, FALSE, ThreadOf(quitting.hwnd));
  HANDLE plainThread = OpenThread(SYNCHRONIZE, FALSE, ThreadOf(plain.hwnd));
  ASSERT_NE(quittingThread, nullptr);
  ASSERT_NE(plainThread, nullptr);
  EXPECT_TRUE(targets_.Close(quitting.hwnd));
  EXPECT_TRUE(targets_.Close(plain.hwnd));
  EXPECT_EQ(WaitForSingleObject(quittingThread, 5000), WAIT_OBJECT_0);
  // A zero timeout only samples the thread: WAIT_TIMEOUT means the plain window's thread is still
  // running after its window is gone.
  EXPECT_EQ(WaitForSingleObject(plainThread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(quittingThread);
  CloseHandle(plainThread);
}

TEST_F(TargetsTest, AnswersBadCommandsWithErrors) {
  struct Case {
    const char* command;
    const char* replyStart;
  };
  // Unknown handles split: state and close answer ok (alive=0, closed=1), while hang answers err.
  // The layered cases fail without an alpha and with an alpha of 300, past 255.
  const Case cases[] = {
      {"open triangle t", "err "},    {"open layered t", "err "},
      {"open layered 300 t", "err "}, {"state", "err "},
      {"state 12345", "ok alive=0"},  {"hang 12345 10", "err "},
      {"close 12345", "ok closed=1"}, {"fly away", "err "},
  };
  for (const Case& c : cases) {
    std::string reply = targets_.Command(c.command);
    // rfind with position 0 can only match at the start, so this is a starts-with test.
    EXPECT_EQ(reply.rfind(c.replyStart, 0), 0u) << c.command << " -> " << reply;
  }
  // After all the errors, the program must still answer normal commands.
  EXPECT_EQ(targets_.Command("ping"), "ok");
}

TEST_F(TargetsTest, QuitClosesEverythingAndEnds) {
  TargetWindow a = OpenOrFail("resizable", "a");
  TargetWindow b = OpenOrFail("mdi", "b");
  // After Quit returns, no window of the program may still exist.
  EXPECT_TRUE(targets_.Quit());
  EXPECT_FALSE(IsWindow(a.hwnd));
  EXPECT_FALSE(IsWindow(b.hwnd));
}

// A test program that dies closes the pipe; the targets program must not outlive it.
TEST(TargetsProgramTest, EndsWhenItsInputEnds) {
  // Drives the program through its own pipes, without TargetsProgram, so this test alone controls
  // when input ends.
  ChildProcess targets;
  ASSERT_TRUE(targets.Start(Config().targetsExe, L"", {.pipes = true})) << targets.Error();
  ASSERT_TRUE(targets.WriteLine("open resizable orphan"));
  auto reply = targets.ReadLine(kStartTimeout);
  ASSERT_TRUE(reply.has_value());
  ASSERT_EQ(reply->rfind("ok hwnd=", 0), 0u) << *reply;
  // Closing stdin stands in for the test process dying. The program must exit on its own within
  // twice the action timeout.
  targets.CloseInput();
  EXPECT_TRUE(targets.WaitForExit(kActionTimeout * 2));
}

}  // namespace
}  // namespace pemka::e2e
