// Windows changed by a Pemka that was killed: three targets made always on top, translucent and
// click-through, Pemka's Linux process killed with SIGKILL, Pemka started again. The notice
// names the reset, and the reset from the system menu gives each window exactly what it had; a
// window closed meanwhile is left out. Clicks on the click-through window reach the window below
// it (a real click on the X server), and after the reset they reach the window again. A normal
// end and start then offer nothing. What the command line changes while Pemka runs is given
// back by the same reset.
#include <initializer_list>
#include <optional>
#include <string>

#include "driver/desktop.h"
#include "driver/input.h"
#include "driver/unix_process.h"
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

constexpr UINT kResetCommand = 0x0070;  // the system menu's reset entry

int Clicks(HWND hwnd) {
  return static_cast<int>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, L"PemkaClicks")));
}

class JournalTest : public PemkaTest {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }

  // Chooses the target's row, checks the boxes (click-through asks first: answered yes) and
  // applies; true once the target shows the condition.
  template <typename Condition>
  bool ApplyTo(HWND target, std::initializer_list<const char*> boxes, Condition condition) {
    auto fail = [&](const std::string& step) {
      ADD_FAILURE() << step << ": " << main_->Error();
      return false;
    };
    const int row = main_->WaitForListed(target);
    if (row < 0) return fail("not listed");
    if (main_->SelectedRow("lstWindows") != row && !main_->ClickRow("lstWindows", row))
      return fail("row");
    if (!WaitUntil([&] { return main_->SelectedRow("lstWindows") == row; }, kActionTimeout))
      return fail("not selected");
    for (const char* box : {"chkAlwaysTop", "chkTransparent"}) {
      bool wanted = false;
      for (const char* b : boxes) wanted = wanted || std::string(b) == box;
      if (main_->Checked(box) != wanted && !main_->SetChecked(box, wanted)) return fail(box);
    }
    if (main_->Checked("chkTransparent") && !main_->TypeInto("txtLevel", L"150"))
      return fail("level");
    for (const char* b : boxes) {
      if (std::string(b) != "chkClickThrough" || main_->Checked(b)) continue;
      if (!main_->Click(b)) return fail(b);
      HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle);
      if (!box || !AnswerMessageBox(box, IDYES)) return fail("the warning");
      if (!WaitUntil([&] { return main_->Checked(b); }, kActionTimeout)) return fail("checked");
    }
    if (!main_->Click("cmdExec")) return fail("exec");
    if (WaitForState(target, condition)) return true;
    const TargetState now = StateOf(target);
    return fail("the target shows exstyle " + std::to_string(now.exStyle) + " alpha " +
                std::to_string(now.alpha) + " " + RectText(now.rect));
  }

  // A left click on the X server at the point; true once one of the windows counted it.
  bool XClick(POINT at, HWND a, HWND b) {
    const int before = Clicks(a) + Clicks(b);
    return RunUnixShell(
        "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1",
        [&] { return Clicks(a) + Clicks(b) > before; }, kActionTimeout);
  }
};

TEST_F(JournalTest, AfterAKillTheResetGivesBackWhatEachWindowHadAndClicksReachItAgain) {
  // The window below the click-through one, then the four to change.
  HWND below = Open("resizable at 360 20 520 420", "下の窓");
  HWND topmost = Open("resizable at 10 20 280 180", "前面にする窓");
  HWND translucent = Open("layered 220 at 10 240 280 180", "透明にする窓");
  HWND through = Open("resizable at 420 60 280 180", "透過する窓");
  HWND closed = Open("resizable at 10 460 280 180", "閉じる窓");
  ASSERT_TRUE(below && topmost && translucent && through && closed);
  const TargetState was[] = {StateOf(topmost), StateOf(translucent), StateOf(through)};

  ASSERT_NE(StartPemka(With(ListTabSettings(), "APP", "MORE_SWITCHES", "1")), nullptr);
  ASSERT_TRUE(ApplyTo(topmost, {"chkAlwaysTop"},
                      [](const TargetState& s) { return (s.exStyle & WS_EX_TOPMOST) != 0; }));
  ASSERT_TRUE(ApplyTo(translucent, {"chkTransparent"},
                      [](const TargetState& s) { return s.alpha == 150; }));
  ASSERT_TRUE(ApplyTo(through, {"chkTransparent", "chkClickThrough"}, [](const TargetState& s) {
    return (s.exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT);
  }));
  ASSERT_TRUE(ApplyTo(closed, {"chkAlwaysTop"},
                      [](const TargetState& s) { return (s.exStyle & WS_EX_TOPMOST) != 0; }));

  // A click on the click-through window reaches the one below.
  const RECT r = StateOf(through).rect;
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ASSERT_TRUE(XClick(centre, below, through));
  EXPECT_EQ(Clicks(through), 0);
  EXPECT_EQ(Clicks(below), 1);

  // Killed as a crash would end it: nothing runs at its end.
  const std::wstring folder = session_.Folder();
  const std::string word = Narrow(folder.substr(folder.find_last_of(L'\\') + 1));
  const std::optional<long> unix = FindUnixProcess(word);
  ASSERT_TRUE(unix.has_value()) << "Pemka's Linux process was not found by " << word;
  ChildProcess* killed = pemka_;
  ASSERT_TRUE(RunUnixShell(
      "kill -KILL " + std::to_string(*unix), [&] { return !killed->Running(); }, kActionTimeout));
  ASSERT_TRUE(targets_.Close(closed));

  ASSERT_NE(StartPemka(With(ListTabSettings(), "APP", "MORE_SWITCHES", "1")), nullptr);
  EXPECT_TRUE(WaitUntil(
      [&] { return !ShownTooltipText(pemka_->Pid(), L"前回は正常に終了しなかった").empty(); },
      kActionTimeout))
      << "no notice after the unclean end";
  // Nothing was given back before the reset is asked for.
  EXPECT_TRUE(StateOf(topmost).exStyle & WS_EX_TOPMOST);

  ASSERT_TRUE(PostMessageW(main_->hwnd(), WM_SYSCOMMAND, kResetCommand, 0));
  HWND windows[] = {topmost, translucent, through};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(WaitForState(windows[i], [&](const TargetState& s) {
      return s.exStyle == was[i].exStyle && s.alpha == was[i].alpha;
    })) << was[i].title;
  }
  EXPECT_TRUE(WaitUntil(
      [&] { return !ShownTooltipText(pemka_->Pid(), L"3 個のウィンドウを元に戻しました").empty(); },
      kActionTimeout));

  // Clicks reach the window again, once it is in front of the window below (which the click
  // through it brought to the front).
  ASSERT_TRUE(BringToFront(through));
  ASSERT_TRUE(XClick(centre, below, through));
  EXPECT_EQ(Clicks(through), 1);
  EXPECT_EQ(Clicks(below), 1);

  // Closed normally, then started again: nothing to offer.
  ASSERT_TRUE(ClosePemka());
  ASSERT_NE(StartPemka(With(ListTabSettings(), "APP", "MORE_SWITCHES", "1")), nullptr);
  Sleep(500);  // the assertion: no notice comes meanwhile
  EXPECT_EQ(ShownTooltipText(pemka_->Pid(), L"前回は正常に終了しなかった"), L"");
}

// The command line beside a running Pemka: what it makes always on top and translucent is written
// to the journal Pemka keeps, so Pemka's reset gives it back.
TEST_F(JournalTest, TheResetGivesBackWhatTheCommandLineChangedWhilePemkaRan) {
  HWND target = Open("resizable at 10 20 280 180", "コマンドで変える窓");
  ASSERT_NE(target, nullptr);
  const TargetState was = StateOf(target);
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  const CommandResult r =
      Command({L"--title", L"コマンドで変える窓", L"--topmost", L"on", L"--alpha", L"150"});
  EXPECT_EQ(r.code, 0u) << r.output;
  ASSERT_TRUE(WaitForState(target, [](const TargetState& s) {
    return (s.exStyle & WS_EX_TOPMOST) != 0 && s.alpha == 150;
  }));

  ASSERT_TRUE(PostMessageW(main_->hwnd(), WM_SYSCOMMAND, kResetCommand, 0));
  EXPECT_TRUE(WaitForState(target, [&](const TargetState& s) {
    return s.exStyle == was.exStyle && s.alpha == was.alpha;
  })) << "the reset did not give back the command line's change";
  EXPECT_TRUE(WaitUntil(
      [&] { return !ShownTooltipText(pemka_->Pid(), L"1 個のウィンドウを元に戻しました").empty(); },
      kActionTimeout));
}

}  // namespace
}  // namespace pemka::e2e
