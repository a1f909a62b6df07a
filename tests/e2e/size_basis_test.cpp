// The size bases against real foreign windows: the client area of a window with a menu bar and a
// thick frame comes out at exactly the typed size, and a size the target does not take (its own
// minimum, a character grid) is told in a balloon with the real numbers. The default basis is
// what every other test of the apply runs in.
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

RECT ClientOnScreen(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::string SizeText(const RECT& r) {
  return std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

class SizeBasisTest : public WithSharedTargets<PemkaTest> {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }

  // Starts Pemka in the basis with the typed size and applies it to the target from the list.
  void ApplyTyped(HWND target, const char* basis, int width, int height) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(StartPemka(With(ListTabSettings(width, height), "APP", "SIZE_BASIS", basis)));
    const int row = main_->WaitForListed(target);
    ASSERT_GE(row, 0) << "the target is not listed";
    ASSERT_TRUE(main_->ClickRow("lstWindows", row)) << main_->Error();
    ASSERT_TRUE(WaitUntil([&] { return main_->SelectedRow("lstWindows") == row; }, kActionTimeout));
    ASSERT_TRUE(main_->Click("cmdExec")) << main_->Error();
    ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  }

  // The text of Pemka's shown notice balloon that is a size report.
  std::wstring NoticeText() { return ShownTooltipText(GetProcessId(pemka_->Handle()), L"要求"); }
};

TEST_F(SizeBasisTest, TheClientAreaOfAWindowWithAMenuBarGetsExactlyTheTypedSize) {
  HWND target = Open("menubar at 30 40 300 240", "メニューのある窓");
  const RECT before = StateOf(target).rect;
  ASSERT_NO_FATAL_FAILURE(ApplyTyped(target, "2", 640, 480));
  RECT client{};
  EXPECT_TRUE(WaitUntil(
      [&] {
        client = ClientOnScreen(target);
        return client.right - client.left == 640 && client.bottom - client.top == 480;
      },
      kActionTimeout))
      << "client area " << SizeText(client);
  const RECT window = StateOf(target).rect;
  EXPECT_EQ(window.left, 30);
  EXPECT_EQ(window.top, 40);
  EXPECT_GT(window.bottom - window.top, 480 + GetSystemMetrics(SM_CYCAPTION));  // caption, menu
  EXPECT_EQ(NoticeText(), L"");

  ASSERT_TRUE(main_->Click("cmdUndo")) << main_->Error();
  EXPECT_TRUE(WaitForState(target, [&](const TargetState& s) { return SameRect(s.rect, before); }))
      << "after the undo " << RectText(StateOf(target).rect) << ", before " << RectText(before);
}

struct ReportCase {
  const char* name;
  const char* kind;
  const char* basis;
  int width, height;      // typed
  const wchar_t* notice;  // the balloon's text
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

const ReportCase kReportCases[] = {
    // At least 500 x 400, at most 600 x 450.
    {"OwnMinimumInTheWindowBasis", "minmax at 40 50 550 420", "0", 300, 200,
     L"要求 300×200 → 実際 500×400"},
    {"OwnMaximumInTheClientBasis", "minmax at 40 50 550 420", "2", 900, 700, nullptr},
    // Whole cells of 16 pixels: 645 x 485 keeps 640 x 480.
    {"CharacterGridInTheClientBasis", "grid at 40 50 400 300", "2", 645, 485,
     L"要求 645×485 → 実際 640×480"},
};

class SizeReportTest : public SizeBasisTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(SizeReportTest, ASizeTheTargetDidNotTakeIsToldWithTheRealNumbers) {
  const ReportCase& c = GetParam();
  HWND target = Open(c.kind, "言うことを聞かない窓");
  ASSERT_NO_FATAL_FAILURE(ApplyTyped(target, c.basis, c.width, c.height));
  // Without a text in the table: the client area of the largest window the target allows, read
  // once the target has it (the undo button may be enabled a moment before the size is set).
  auto expected = [&] {
    if (c.notice) return std::wstring(c.notice);
    const RECT client = ClientOnScreen(target);
    return L"要求 900×700 → 実際 " + std::to_wstring(client.right - client.left) + L"×" +
           std::to_wstring(client.bottom - client.top);
  };
  std::wstring shown;
  EXPECT_TRUE(WaitUntil(
      [&] {
        shown = NoticeText();
        return shown == expected();
      },
      kActionTimeout))
      << "the balloon shows \"" << Narrow(shown) << "\", not \"" << Narrow(expected()) << "\"";
}

INSTANTIATE_TEST_SUITE_P(Targets, SizeReportTest, testing::ValuesIn(kReportCases),
                         [](const testing::TestParamInfo<ReportCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pemka::e2e
