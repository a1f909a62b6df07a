// Two monitors side by side, on the display that ctest's e2e_two_monitors gives these suites: the
// primary at (0, 0)-(1366, 768) and a second one at (1366, 0)-(2390, 768), each wholly work
// area. A window on the second monitor is centred and given the desktop's size on the primary
// monitor or on its own as the options say, goes to the next monitor and back, and the undo puts
// it where it was, maximised too.
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

constexpr RECT kPrimary{0, 0, 1366, 768};
constexpr RECT kSecond{1366, 0, 2390, 768};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM param) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  reinterpret_cast<std::vector<RECT>*>(param)->push_back(info.rcMonitor);
  return TRUE;
}

std::string Shown(const TargetState& s) {
  return RectText(s.rect) + (s.zoomed ? " maximised" : "");
}

// The monitor the middle of the rectangle lies on.
bool OnMonitor(const RECT& r, const RECT& monitor) {
  POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  return PtInRect(&monitor, middle) != FALSE;
}

class TwoMonitorsTest : public WithSharedTargets<PemkaTest> {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    std::vector<RECT> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    ASSERT_EQ(monitors.size(), 2u) << "this display should have two monitors";
    ASSERT_TRUE(SameRect(monitors[0], kPrimary) || SameRect(monitors[1], kPrimary));
    ASSERT_TRUE(SameRect(monitors[0], kSecond) || SameRect(monitors[1], kSecond));
    StartTargets();
  }

  // Starts Pemka with the settings and chooses the target's row in the list.
  void StartOn(HWND target, const std::vector<IniSetting>& settings) {
    ASSERT_NE(target, nullptr);
    ASSERT_NE(StartPemka(settings), nullptr);
    const int row = main_->WaitForListed(target);
    ASSERT_GE(row, 0) << "the target is not listed";
    ASSERT_TRUE(main_->ClickRow("lstWindows", row)) << main_->Error();
    ASSERT_TRUE(WaitUntil([&] { return main_->SelectedRow("lstWindows") == row; }, kActionTimeout));
  }

  void Execute() {
    ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
    ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  }

  // `last`: the history holds no other change, so the button goes off.
  void Undo(bool last = true) {
    ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
    ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo") == !last; }, kActionTimeout));
  }

  template <typename Condition>
  void Expect(HWND target, Condition condition, const std::string& what) {
    EXPECT_TRUE(WaitForState(target, condition))
        << what << "; the target shows " << Shown(StateOf(target)) << BoxShown();
  }

  void ExpectRect(HWND target, const RECT& rect, const std::string& when) {
    Expect(
        target, [&](const TargetState& s) { return !s.zoomed && SameRect(s.rect, rect); },
        when + ": " + RectText(rect));
  }
};

struct ChoiceCase {
  const char* name;
  bool ownMonitor;  // APP/WORKAREA_MONITOR=1
  RECT centred;     // the 400 × 300 window centred
  RECT whole;       // the desktop's size, centred
  const wchar_t* notice;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

const ChoiceCase kChoices[] = {
    {"PrimaryMonitor", false, MakeRect(483, 234, 400, 300), MakeRect(0, 0, 1366, 768), nullptr},
    {"OwnMonitor", true, MakeRect(1678, 234, 400, 300), MakeRect(1366, 0, 1024, 768),
     L"作業領域 1024×768 から 1024×768"},
};

class TwoMonitorsChoiceTest : public TwoMonitorsTest,
                              public testing::WithParamInterface<ChoiceCase> {
 protected:
  std::vector<IniSetting> Settings(std::vector<IniSetting> settings) {
    settings = With(settings, "APP", "CENTERING", "1");
    return GetParam().ownMonitor ? With(settings, "APP", "WORKAREA_MONITOR", "1") : settings;
  }
};

TEST_P(TwoMonitorsChoiceTest, AWindowOnTheSecondMonitorIsCentredOnTheChosenOne) {
  const ChoiceCase& c = GetParam();
  const RECT before = MakeRect(1500, 100, 400, 300);
  HWND target = Open("resizable at 1500 100 400 300", "右のモニターの窓");
  StartOn(target, Settings(ListTabSettings(400, 300)));
  Execute();
  ExpectRect(target, c.centred, "centred");
  Undo();
  ExpectRect(target, before, "back");
}

TEST_P(TwoMonitorsChoiceTest, TheDesktopsSizeIsThatOfTheChosenMonitor) {
  const ChoiceCase& c = GetParam();
  HWND target = Open("resizable at 1500 100 400 300", "デスクトップの大きさにする窓");
  auto settings = With(With(ListTabSettings(), "APP", "OPTION", "2"), "APP", "PATTERN", "3");
  StartOn(target, Settings(settings));
  EXPECT_EQ(main_->Text("txtWidth"), "1366") << "the primary monitor's numbers until the apply";
  EXPECT_EQ(main_->Text("txtHeight"), "768");
  Execute();
  ExpectRect(target, c.whole, "the desktop's size");
  if (c.notice) {
    std::wstring shown;
    EXPECT_TRUE(WaitUntil(
        [&] {
          shown = ShownTooltipText(pemka_->Pid(), L"作業領域");
          return shown == c.notice;
        },
        kActionTimeout))
        << "the notice says what was used; it shows \"" << Narrow(shown) << "\"";
  } else {
    Sleep(300);  // the assertion: no notice comes meanwhile
    EXPECT_EQ(ShownTooltipText(pemka_->Pid(), L"作業領域"), L"");
  }
  EXPECT_EQ(main_->Text("txtWidth"), "1366") << "the fields stay";
}

INSTANTIATE_TEST_SUITE_P(Choices, TwoMonitorsChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// The left half of the primary monitor is the left half of the second one, and back; the undo
// takes back the last move, and then the one before it.
TEST_F(TwoMonitorsTest, TheNextMonitorAndBackKeepTheHalfAndTheUndoTakesTheLastBack) {
  HWND target = Open("resizable at 0 0 683 768", "モニターを渡る窓");
  // Pemka's window at 690,0, right of the left half that the target covers when it is back on
  // the primary monitor: brought to the front by each apply from the list, the target would lie
  // over 元に戻す, and the display can still route a click to it for a moment after Pemka's
  // window has been raised.
  auto settings =
      With(With(ListTabSettings(), "APP", "MORE_SWITCHES", "1"), "APP", "UNDO_DEPTH", "100");
  StartOn(target, With(With(settings, "WINDOW", "LEFT", "10350"), "WINDOW", "TOP", "0"));
  ASSERT_TRUE(main_->SetChecked("chkNextMonitor", true)) << main_->Error();
  EXPECT_FALSE(main_->Enabled("txtWidth")) << "the size is the window's own";
  Execute();
  ExpectRect(target, MakeRect(1366, 0, 512, 768), "on the second monitor");
  Execute();
  ExpectRect(target, MakeRect(0, 0, 683, 768), "back on the primary one");
  Undo(false);
  ExpectRect(target, MakeRect(1366, 0, 512, 768), "on the second monitor again");
  Undo();
  ExpectRect(target, MakeRect(0, 0, 683, 768), "where it started");
}

TEST_F(TwoMonitorsTest, AMaximisedWindowIsMaximisedOnTheNextAndTheUndoBringsItBack) {
  HWND target = Open("resizable at 100 100 400 300", "最大化したまま渡る窓");
  ASSERT_NE(target, nullptr);
  ShowWindow(target, SW_MAXIMIZE);
  ASSERT_TRUE(WaitForState(target, [](const TargetState& s) { return s.zoomed; }));
  StartOn(target, With(ListTabSettings(), "APP", "MORE_SWITCHES", "1"));
  ASSERT_TRUE(main_->SetChecked("chkNextMonitor", true)) << main_->Error();
  Execute();
  Expect(
      target, [](const TargetState& s) { return s.zoomed && OnMonitor(s.rect, kSecond); },
      "maximised on the second monitor");
  Undo();
  Expect(
      target, [](const TargetState& s) { return s.zoomed && OnMonitor(s.rect, kPrimary); },
      "maximised on the primary monitor again");
  // Restored by its user, it is where it was before it was maximised.
  ShowWindow(target, SW_RESTORE);
  ExpectRect(target, MakeRect(100, 100, 400, 300), "restored");
}

}  // namespace
}  // namespace pemka::e2e
