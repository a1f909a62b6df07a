// The drag picker with real mouse input: the icon pressed, dragged over foreign windows and
// released, against windows of the targets program.
#include <gtest/gtest.h>

#include "driver/desktop.h"
#include "driver/input.h"
#include "driver/main_window.h"
#include "driver/wait.h"
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

class DragTest : public WithSharedTargets<PemkaTest> {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }
  // The drag tab, the typed size 300 x 150, every warning off.
  bool StartOnDragTab(const std::vector<IniSetting>& extra = {}) {
    auto settings = With(ListTabSettings(), "APP", "SELECT", "1");
    for (const IniSetting& s : extra) settings = With(settings, s.section, s.key, s.value);
    return StartPemka(settings) != nullptr && main_->Activate();
  }
  // Pemka's visible highlight frame, if one is shown.
  HWND Frame() {
    for (HWND hwnd : TopLevelWindowsOf(pemka_->Pid(), true))
      if (ClassName(hwnd) == L"PemkaFrame") return hwnd;
    return nullptr;
  }
  POINT Icon() { return CentreOf(main_->Control("imgTarget")); }
  static POINT TitleBarOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, r.top + 8};
  }
};

TEST_F(DragTest, ADropOnATitleBarOutlinesTheWindowAndAppliesTheSize) {
  // Beside the main window, which stands in the middle of the screen.
  HWND target = Open("resizable at 1050 100 300 250", "ドロップ先の窓");
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(StartOnDragTab());
  ASSERT_TRUE(PressAt(Icon()));
  ASSERT_TRUE(DragTo(TitleBarOf(target)));
  HWND frame = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (frame = Frame()) != nullptr; }, kActionTimeout))
      << "no frame over the target";
  if (frame) {
    RECT f{}, t{};
    GetWindowRect(frame, &f);
    GetWindowRect(target, &t);
    EXPECT_TRUE(SameRect(f, t)) << "frame " << RectText(f) << ", target " << RectText(t);
  }
  EXPECT_TRUE(
      WaitUntil([&] { return main_->Text("lblWinTitle") == "ドロップ先の窓"; }, kActionTimeout));
  ASSERT_TRUE(ReleaseButton());
  EXPECT_TRUE(WaitForState(
      target, [](const TargetState& s) { return SameRect(s.rect, MakeRect(1050, 100, 300, 150)); }))
      << "300 x 150 where it stood: " << RectText(StateOf(target).rect);
  EXPECT_TRUE(WaitUntil([&] { return Frame() == nullptr; }, kActionTimeout)) << "frame left";
}

// A push button inside another program's resizable window. With nothing configured the button
// itself is under the cursor: the panel shows it, but it has no sizing border, so nothing is
// outlined and the release changes nothing. With the drop on a window's content switched on the
// drag is about the window around it, which is outlined and resized while the button stays as it
// was; in the forced mode the button itself is outlined and resized.
enum class ButtonMode { kNothingConfigured, kByContent, kForced };

class ButtonDragTest : public DragTest, public ::testing::WithParamInterface<ButtonMode> {};

TEST_P(ButtonDragTest, APushButtonOfAnotherProgram) {
  const ButtonMode mode = GetParam();
  const bool forced = mode == ButtonMode::kForced;
  auto w = targets_.Open("button at 1050 100 300 250", "ボタンのある窓");
  ASSERT_TRUE(w && w->child) << targets_.LastReply();
  std::vector<IniSetting> extra;
  if (mode == ButtonMode::kByContent) extra.push_back({"APP", "DROP_ON_CONTENT", "1"});
  ASSERT_TRUE(StartOnDragTab(extra));
  if (forced) {
    ASSERT_TRUE(main_->SetChecked("chkCompulsion", true)) << main_->Error();
  }
  const bool aroundIt = mode == ButtonMode::kByContent;
  const HWND picked = aroundIt ? w->hwnd : w->child;
  const HWND other = aroundIt ? w->child : w->hwnd;
  RECT before{}, otherBefore{};
  GetWindowRect(picked, &before);
  GetWindowRect(other, &otherBefore);
  ASSERT_TRUE(PressAt(Icon()));
  ASSERT_TRUE(DragTo(CentreOf(w->child)));
  const std::string title = aroundIt ? "ボタンのある窓" : "OK";
  EXPECT_TRUE(WaitUntil([&] { return main_->Text("lblWinTitle") == title; }, kActionTimeout))
      << main_->Text("lblWinTitle");
  EXPECT_EQ(main_->Text("lblWinWidth"), std::to_string(before.right - before.left));
  if (mode == ButtonMode::kNothingConfigured) {
    EXPECT_EQ(Frame(), nullptr) << "a button is no window a drop takes";
    ASSERT_TRUE(ReleaseButton());
    ASSERT_TRUE(WaitUntil([&] { return main_->Text("lblWinTitle").empty(); }, kActionTimeout));
    RECT after{}, otherAfter{};
    GetWindowRect(picked, &after);
    GetWindowRect(other, &otherAfter);
    EXPECT_TRUE(SameRect(after, before)) << "the button: " << RectText(after);
    EXPECT_TRUE(SameRect(otherAfter, otherBefore)) << "the window: " << RectText(otherAfter);
    EXPECT_FALSE(main_->Enabled("cmdUndo")) << "nothing was changed";
    return;
  }
  HWND frame = nullptr;
  EXPECT_TRUE(WaitUntil([&] { return (frame = Frame()) != nullptr; }, kActionTimeout));
  if (frame) {
    RECT f{};
    GetWindowRect(frame, &f);
    EXPECT_TRUE(SameRect(f, before)) << "frame " << RectText(f) << ", " << RectText(before);
  }
  ASSERT_TRUE(ReleaseButton());
  RECT after{};
  auto sized = [&] {
    GetWindowRect(picked, &after);
    return after.right - after.left == 300 && after.bottom - after.top == 150;
  };
  EXPECT_TRUE(WaitUntil(sized, kActionTimeout)) << RectText(after);
  RECT otherAfter{};
  GetWindowRect(other, &otherAfter);
  if (forced) {
    EXPECT_TRUE(SameRect(otherAfter, otherBefore)) << "the window: " << RectText(otherAfter);
  } else {
    EXPECT_EQ(otherAfter.right - otherAfter.left, otherBefore.right - otherBefore.left)
        << "the button: " << RectText(otherAfter);
    EXPECT_EQ(otherAfter.bottom - otherAfter.top, otherBefore.bottom - otherBefore.top)
        << "the button: " << RectText(otherAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ButtonDragTest,
                         ::testing::Values(ButtonMode::kNothingConfigured, ButtonMode::kByContent,
                                           ButtonMode::kForced),
                         [](const ::testing::TestParamInfo<ButtonMode>& info) {
                           switch (info.param) {
                             case ButtonMode::kNothingConfigured:
                               return std::string("NothingConfigured");
                             case ButtonMode::kByContent:
                               return std::string("ByContent");
                             case ButtonMode::kForced:
                               break;
                           }
                           return std::string("Forced");
                         });

// The desktop and the task bar, even with forced resizing on: no frame, nothing changed. The task
// bar is a window of the shell's task bar class ("Shell_TrayWnd") made by the targets program,
// with a push button inside; the desktop is the system's own desktop window.
struct ShellDropCase {
  const char* name;
  bool onTaskBar;  // else the empty desktop
  bool onItsButton;
};
void PrintTo(const ShellDropCase& c, std::ostream* os) { *os << c.name; }

class ShellDropTest : public DragTest, public ::testing::WithParamInterface<ShellDropCase> {};

TEST_P(ShellDropTest, ForcedResizingLeavesTheShellAlone) {
  const ShellDropCase& c = GetParam();
  HWND window = GetDesktopWindow();
  POINT at{8, 760};  // a corner of the screen where no window stands
  if (c.onTaskBar) {
    auto bar = targets_.Open("taskbar at 0 738 1366 30", "タスクバー");
    ASSERT_TRUE(bar && bar->child) << targets_.LastReply();
    window = c.onItsButton ? bar->child : bar->hwnd;
    at = c.onItsButton ? CentreOf(bar->child) : POINT{700, 752};
  }
  ASSERT_TRUE(StartOnDragTab());
  ASSERT_TRUE(main_->SetChecked("chkCompulsion", true)) << main_->Error();
  ASSERT_EQ(WindowFromPoint(at), window);
  RECT before{};
  GetWindowRect(window, &before);
  ASSERT_TRUE(PressAt(Icon()));
  ASSERT_TRUE(DragTo(at));
  Sleep(300);  // the assertion: no frame comes meanwhile
  EXPECT_EQ(Frame(), nullptr);
  ASSERT_TRUE(ReleaseButton());
  Sleep(500);  // the assertion: the drop changes nothing meanwhile
  RECT after{};
  GetWindowRect(window, &after);
  EXPECT_TRUE(SameRect(after, before)) << RectText(after);
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
}

const ShellDropCase kShellDrops[] = {
    {"Desktop", false, false},
    {"TaskBar", true, false},
    {"TaskBarButton", true, true},
};

INSTANTIATE_TEST_SUITE_P(Windows, ShellDropTest, ::testing::ValuesIn(kShellDrops),
                         [](const ::testing::TestParamInfo<ShellDropCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(DragTest, OverPemkaItselfNothingIsOutlinedOrChanged) {
  ASSERT_TRUE(StartOnDragTab());
  RECT own{};
  GetWindowRect(main_->hwnd(), &own);
  ASSERT_TRUE(PressAt(Icon()));
  ASSERT_TRUE(DragTo({own.right - 60, own.top + 100}));
  Sleep(300);  // the assertion: no frame comes meanwhile
  EXPECT_EQ(Frame(), nullptr);
  EXPECT_EQ(main_->Text("lblWinTitle"), "");
  ASSERT_TRUE(ReleaseButton());
  Sleep(300);  // the assertion: the drop changes nothing meanwhile
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
  RECT after{};
  GetWindowRect(main_->hwnd(), &after);
  EXPECT_TRUE(SameRect(after, own));
}

// Keys during a drag: Ctrl+Z does not undo, and digits typed into the focused width box change
// neither the box nor the size the drop then applies; after the drag the box takes keys again.
TEST_F(DragTest, KeysDuringADragHaveNoEffect) {
  HWND target = Open("resizable at 1050 100 300 250", "キーの窓");
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(StartOnDragTab());
  ASSERT_TRUE(PressAt(Icon()));
  ASSERT_TRUE(DragTo(TitleBarOf(target)));
  ASSERT_TRUE(WaitUntil([&] { return Frame() != nullptr; }, kActionTimeout));
  ASSERT_TRUE(ReleaseButton());
  const RECT applied = MakeRect(1050, 100, 300, 150);
  ASSERT_TRUE(
      WaitForState(target, [&](const TargetState& s) { return SameRect(s.rect, applied); }));
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  ASSERT_TRUE(main_->Click("txtWidth")) << main_->Error();
  ASSERT_TRUE(
      WaitUntil([&] { return main_->Focus() == main_->Control("txtWidth"); }, kActionTimeout));

  ASSERT_TRUE(PressAt(Icon()));
  ASSERT_TRUE(DragTo(TitleBarOf(target)));
  ASSERT_TRUE(WaitUntil([&] { return Frame() != nullptr; }, kActionTimeout));
  ASSERT_TRUE(PressKeys({VK_CONTROL, 'Z'}));
  ASSERT_TRUE(TypeText(L"99"));
  Sleep(500);  // the assertion: the keys change nothing meanwhile
  EXPECT_TRUE(main_->Enabled("cmdUndo")) << "undone in the middle of a drag";
  EXPECT_TRUE(SameRect(StateOf(target).rect, applied)) << RectText(StateOf(target).rect);
  EXPECT_EQ(main_->Text("txtWidth"), "300");
  ASSERT_TRUE(WaitUntil([&] { return main_->Text("lblWinTitle") == "キーの窓"; }, kActionTimeout));
  ASSERT_TRUE(ReleaseButton());
  // The drop has applied once the panel is empty: it empties the panel after the apply.
  EXPECT_TRUE(WaitUntil([&] { return main_->Text("lblWinTitle").empty(); }, kActionTimeout))
      << "the drop did not end";
  EXPECT_EQ(WaitForMessageBox(pemka_->Pid(), kMainTitle, Millis(300)), nullptr);
  EXPECT_TRUE(SameRect(StateOf(target).rect, applied)) << RectText(StateOf(target).rect);

  ASSERT_TRUE(main_->Click("txtWidth")) << main_->Error();
  ASSERT_TRUE(TypeText(L"4"));
  EXPECT_TRUE(WaitUntil([&] { return main_->Text("txtWidth") != "300"; }, kActionTimeout))
      << "the box takes keys after the drag";
}

TEST_F(DragTest, AChangeOfTheActiveApplicationCancels) {
  HWND target = Open("resizable at 1050 100 300 250", "切り替え先の窓");
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(StartOnDragTab());
  ASSERT_TRUE(PressAt(Icon()));
  ASSERT_TRUE(DragTo(TitleBarOf(target)));
  ASSERT_TRUE(WaitUntil([&] { return Frame() != nullptr; }, kActionTimeout));
  ASSERT_TRUE(BringToFront(target));
  EXPECT_TRUE(WaitUntil([&] { return Frame() == nullptr; }, kActionTimeout));
  ASSERT_TRUE(ReleaseButton());
  Sleep(300);  // the assertion: the release after the cancel applies nothing meanwhile
  EXPECT_TRUE(SameRect(StateOf(target).rect, MakeRect(1050, 100, 300, 250)))
      << RectText(StateOf(target).rect);
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
}

class DragCancelTest : public DragTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DragCancelTest, CancelsWithNothingAppliedAndNoFrameLeft) {
  const bool esc = GetParam();
  HWND target = Open("resizable at 1050 100 300 250", "キャンセルの窓");
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(StartOnDragTab());
  ASSERT_TRUE(PressAt(Icon()));
  ASSERT_TRUE(DragTo(TitleBarOf(target)));
  ASSERT_TRUE(WaitUntil([&] { return Frame() != nullptr; }, kActionTimeout));
  if (esc) {
    ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  } else {
    ASSERT_TRUE(PressAt(TitleBarOf(target), MouseButton::kRight));
    ASSERT_TRUE(ReleaseButton(MouseButton::kRight));
  }
  EXPECT_TRUE(WaitUntil([&] { return Frame() == nullptr; }, kActionTimeout));
  ASSERT_TRUE(ReleaseButton());
  Sleep(300);  // the assertion: the release after the cancel applies nothing meanwhile
  EXPECT_TRUE(SameRect(StateOf(target).rect, MakeRect(1050, 100, 300, 250)))
      << RectText(StateOf(target).rect);
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
}

INSTANTIATE_TEST_SUITE_P(Ways, DragCancelTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Esc" : "RightButton");
                         });

TEST_F(DragTest, AWidthThatIsNotANumberShowsItsMessageAndStartsNoDrag) {
  ASSERT_TRUE(StartOnDragTab({{"APP", "WIDTH", "12a"}}));
  ASSERT_TRUE(PressAt(Icon()));
  HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle);
  ASSERT_TRUE(ReleaseButton());
  ASSERT_NE(box, nullptr);
  EXPECT_NE(MessageBoxText(box).find("ウィンドウの幅が数値ではありません"), std::string::npos);
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));
  EXPECT_EQ(Frame(), nullptr);
}

}  // namespace
}  // namespace pemka::e2e
