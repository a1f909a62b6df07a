// The windows that are never targets: the desktop, the shell's windows and Pemka's own. Each is
// tried on every way of picking: a drop with and without forced resizing, the window list, and
// the command line by handle, as the foreground window and by title. The fixtures carry every
// style of a resizable window, so only the rule itself can keep them out.
#include "selection/target_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "case_names.h"
#include "commandline/command_runner.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

constexpr std::uint32_t kChild = 0x40000000;

// The window a case aims at, and the title a look-up by title would use (empty: none).
struct Aim {
  WindowHandle window = 0;
  std::string title;
};

struct NeverTargetCase {
  const char* label;
  Aim (*make)(FakeDesktop&);
};

void PrintTo(const NeverTargetCase& c, std::ostream* os) { *os << c.label; }

// A top-level window of the class, on top of the others over most of the screen.
WindowHandle TopLevel(FakeDesktop& d, const char* className, const char* title,
                      bool foreign = true) {
  return d.Add({.title = title,
                .style = MainFormTest::kResizable,
                .rect = {0, 0, 1366, 700},
                .foreign = foreign,
                .className = className});
}

WindowHandle ChildOf(FakeDesktop& d, WindowHandle parent, const char* className) {
  return d.Add({.title = "",
                .style = kChild | MainFormTest::kResizable,
                .rect = {0, 0, 1366, 700},
                .parent = parent,
                .className = className});
}

const NeverTargetCase kNeverTargets[] = {
    {"the desktop",
     [](FakeDesktop&) {
       return Aim{FakeDesktop::kDesktop, ""};
     }},
    {"the task bar",
     [](FakeDesktop& d) {
       return Aim{TopLevel(d, "Shell_TrayWnd", "タスクバー"), "タスクバー"};
     }},
    {"a button on the task bar",
     [](FakeDesktop& d) {
       WindowHandle bar = TopLevel(d, "Shell_TrayWnd", "");
       return Aim{ChildOf(d, ChildOf(d, bar, "ReBarWindow32"), "Button"), ""};
     }},
    {"the second task bar",
     [](FakeDesktop& d) {
       return Aim{TopLevel(d, "Shell_SecondaryTrayWnd", "二台目のバー"), "二台目のバー"};
     }},
    {"the desktop's icon view",
     [](FakeDesktop& d) {
       WindowHandle desk = TopLevel(d, "Progman", "Program Manager");
       return Aim{ChildOf(d, ChildOf(d, desk, "SHELLDLL_DefView"), "SysListView32"), ""};
     }},
    {"the desktop behind the windows",
     [](FakeDesktop& d) {
       return Aim{TopLevel(d, "WorkerW", "背景"), "背景"};
     }},
    {"a tooltip of this process",
     [](FakeDesktop& d) {
       return Aim{TopLevel(d, "tooltips_class32", "ヒント", false), "ヒント"};
     }},
    {"a running Pemka",
     [](FakeDesktop& d) {
       return Aim{TopLevel(d, "PemkaForm101", "Pemka v2.00"), "Pemka v2.00"};
     }},
    {"a control of a running Pemka",
     [](FakeDesktop& d) {
       return Aim{ChildOf(d, TopLevel(d, "PemkaForm101", ""), "Edit"), ""};
     }},
    {"the frame of a running Pemka",
     [](FakeDesktop& d) {
       return Aim{TopLevel(d, "PemkaFrame", "枠"), "枠"};
     }},
};

class NeverTargetTest : public MainFormTest, public ::testing::WithParamInterface<NeverTargetCase> {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    SuppressWarnings();
    desktop.SetWorkArea({0, 0, 1366, 738});
    aim = GetParam().make(desktop);
    Load();
  }
  // A drag from the icon that ends over the window; true when it outlined or changed anything.
  bool DropOnIt(bool forced) {
    UserCheck("chkCompulsion", forced ? 1 : 0);
    auto& icon = form().picture("imgTarget");
    // Beside the main window, inside every case's window.
    desktop.SetCursor({1000, 650});
    EXPECT_EQ(desktop.WindowFromPoint(desktop.GetCursorPos()), aim.window);
    icon.UserMouseDown({.button = 1});
    icon.UserMouseMove({.button = 1});
    const bool outlined = main->state().flgValidTarget;
    icon.UserMouseUp({.button = 1});
    return outlined || main->undo().udtUndo.hWnd != 0;
  }
  std::vector<WindowHandle> Command(TargetBy by) {
    CommandRequest r;
    r.by = by;
    r.handle = aim.window;
    r.target = aim.title;
    desktop.SetForegroundWindow(aim.window);
    return MatchingWindows(r, desktop);
  }
  Aim aim;
};

TEST_P(NeverTargetTest, IsNeverPickedByAnyWay) {
  EXPECT_FALSE(CanBeTarget(desktop, aim.window));
  EXPECT_FALSE(DropOnIt(false)) << "drop";
  EXPECT_FALSE(DropOnIt(true)) << "drop with forced resizing";
  EXPECT_TRUE(desktop.IsWindow(aim.window)) << "left alone";

  tabs->UserSelect(kTabList);
  const auto rows = form().list("lstHWND").items();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), std::to_string(aim.window)), 0) << "listed";

  EXPECT_TRUE(Command(TargetBy::Handle).empty()) << "--handle";
  EXPECT_TRUE(Command(TargetBy::Foreground).empty()) << "--foreground";
  if (!aim.title.empty()) {
    EXPECT_TRUE(Command(TargetBy::Title).empty()) << "--title";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, NeverTargetTest, ::testing::ValuesIn(kNeverTargets),
                         [](const auto& info) { return CaseName(info.param.label); });

// The other side of the rule: an ordinary program's window, and a control inside it, can be.
TEST_F(MainFormTest, AnOrdinaryWindowAndItsControlsCanBeTargets) {
  WindowHandle edit = desktop.Add({.title = "",
                                   .style = kChild,
                                   .rect = {20, 40, 400, 300},
                                   .parent = target,
                                   .className = "Edit"});
  EXPECT_TRUE(CanBeTarget(desktop, target));
  EXPECT_TRUE(CanBeTarget(desktop, edit));
  EXPECT_EQ(RootWindowOf(desktop, edit), target);
  EXPECT_EQ(RootWindowOf(desktop, target), target);
}

}  // namespace
}  // namespace pemka
