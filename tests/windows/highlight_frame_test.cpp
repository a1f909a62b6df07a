// The highlight frame's window: its styles and owner, its region of four bars, and handle counts
// that stay flat over many placements.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "foundation/win32/unique_handle.h"
#include "selection/win32/highlight_frame_win32.h"

namespace pemka {
namespace {

// The fixture gives each frame a visible owner and records, through the two callbacks passed to
// the frame's constructor, every window handle reported at creation and at destruction, so tests
// can check that exactly one window lives and dies with each frame.
class HighlightFrameTest : public ::testing::Test {
 protected:
  HWND owner = nullptr;
  std::vector<HWND> created, destroying;

  // RegisterClassW fails once the class exists from an earlier test; its result is ignored because
  // CreateWindowExW finds the class either way.
  void SetUp() override {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PemkaFrameTestOwner";
    RegisterClassW(&wc);
    // The owner is shown and brought to the foreground so the first test can check that showing
    // the frame leaves the foreground with the owner.
    owner = CreateWindowExW(0, wc.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700,
                            400, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    SetForegroundWindow(owner);
  }
  void TearDown() override { DestroyWindow(owner); }

  std::unique_ptr<Win32HighlightFrame> Make(std::int32_t width, std::uint32_t color = 255) {
    return std::make_unique<Win32HighlightFrame>(
        owner, width, color, [this](HWND h) { created.push_back(h); },
        [this](HWND h) { destroying.push_back(h); });
  }
  // GetWindowRgnBox reports the region's kind (NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR)
  // through kind, and the box in window coordinates.
  static RECT RegionBox(HWND h, int* kind) {
    RECT box{};
    *kind = GetWindowRgnBox(h, &box);
    return box;
  }
};

TEST_F(HighlightFrameTest, AnOwnedTopmostToolPopupThatNeverActivates) {
  auto frame = Make(2);
  HWND h = frame->hwnd();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(created, std::vector<HWND>{h});
  EXPECT_EQ(GetWindow(h, GW_OWNER), owner);
  LONG style = GetWindowLongW(h, GWL_STYLE), ex = GetWindowLongW(h, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU));
  EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << "no task bar button, not in Alt+Tab";
  EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
  EXPECT_FALSE(IsWindowVisible(h)) << "created hidden";
  // ShowOn takes a screen rectangle as left, top, right, bottom; the frame window takes exactly
  // that rectangle, as the next test checks.
  frame->ShowOn({100, 120, 500, 420});
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_TRUE(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_NE(GetForegroundWindow(), h) << "showing it takes no activation";
  frame.reset();
  EXPECT_EQ(destroying, std::vector<HWND>{h});
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(HighlightFrameTest, CoversTheTargetExactlyAndOnlyTheBarsBelongToIt) {
  auto frame = Make(2);
  frame->ShowOn({100, 120, 500, 420});
  RECT r{};
  GetWindowRect(frame->hwnd(), &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 120);
  EXPECT_EQ(r.right, 500);
  EXPECT_EQ(r.bottom, 420);
  int kind = 0;
  RECT box = RegionBox(frame->hwnd(), &kind);
  // A complex region means the bars enclose a hole rather than forming one solid rectangle.
  EXPECT_EQ(kind, COMPLEXREGION);
  // On the 400 by 300 window the outline starts 3 pixels in from every edge: 3..397 across, 3..297
  // down.
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.right, 397);
  EXPECT_EQ(box.bottom, 297);
  auto region = win32::Adopt<win32::UniqueRegion>(CreateRectRgn(0, 0, 0, 0));
  ASSERT_EQ(GetWindowRgn(frame->hwnd(), region.get()), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(region.get(), 3, 3)) << "a corner of the outline";
  // With width 2 the right bar covers x 395 and 396, just inside the box's right edge of 397.
  EXPECT_TRUE(PtInRegion(region.get(), 396, 150)) << "the right bar";
  EXPECT_FALSE(PtInRegion(region.get(), 200, 150)) << "inside the outline";
  EXPECT_FALSE(PtInRegion(region.get(), 1, 1)) << "outside the outline";
  // Moved to another window in one step.
  frame->ShowOn({10, 10, 60, 40});
  GetWindowRect(frame->hwnd(), &r);
  EXPECT_EQ(r.right - r.left, 50);
  box = RegionBox(frame->hwnd(), &kind);
  // The 50-pixel-wide target gives 50 - 3 = 47, so the region is rebuilt for the new size.
  EXPECT_EQ(box.right, 47);
}

TEST_F(HighlightFrameTest, ThicknessZeroShowsNothingAndAHugeOneIsDrawnAtFive) {
  auto none = Make(0);
  none->ShowOn({100, 120, 500, 420});
  int kind = 0;
  RegionBox(none->hwnd(), &kind);
  EXPECT_EQ(kind, NULLREGION);
  auto huge = Make(500);
  huge->ShowOn({100, 120, 500, 420});
  auto region = win32::Adopt<win32::UniqueRegion>(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(huge->hwnd(), region.get()), ERROR);
  EXPECT_TRUE(PtInRegion(region.get(), 7, 150));
  // Width 500 is drawn at 5, so the left bar covers x 3 to 7: x 7 is in the region and x 8 is not.
  EXPECT_FALSE(PtInRegion(region.get(), 8, 150)) << "5 pixels from 3: the target stays visible";
}

TEST_F(HighlightFrameTest, HandleCountsStayFlatOverTenThousandPlacements) {
  auto frame = Make(3);
  frame->ShowOn({100, 100, 400, 300});
  // The counts are taken after the first placement, so they already include the frame's current
  // region and brush.
  const int regions = win32::LiveHandles(win32::HandleKind::Region);
  const int brushes = win32::LiveHandles(win32::HandleKind::Brush);
  for (int i = 0; i < 10000; ++i) {
    // Alternating d moves and resizes the frame on every call, so each ShowOn has to build a fresh
    // region.
    LONG d = i % 2;
    frame->ShowOn({100 + d, 100, 400 + 3 * d, 300 + d});
  }
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Region), regions);
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Brush), brushes);
  frame.reset();
  // Destroying the frame releases one brush, so the frame held exactly one.
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Brush), brushes - 1);
}

}  // namespace
}  // namespace pemka
