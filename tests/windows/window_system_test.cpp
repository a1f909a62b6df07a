// The window-system layer against real windows of this process and of a second thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/utf16_text.h"
#include "foundation/win32/window_system_win32.h"
#include "foundation/win_constants.h"

namespace pemka {
namespace {

WindowHandle W(HWND h) { return reinterpret_cast<WindowHandle>(h); }
std::wstring Wide(const std::string& s) {
  auto u = ToUtf16(s);
  return {u.begin(), u.end()};
}

// A plain top-level window class for the tests.
const wchar_t* TestClass() {
  static const wchar_t* name = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PemkaWindowSystemTest";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    return L"PemkaWindowSystemTest";
  }();
  return name;
}

class WindowSystemTest : public ::testing::Test {
 protected:
  Win32WindowSystem ws;
  std::vector<HWND> created;

  HWND Make(const std::string& title, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
            DWORD exStyle = 0, HWND parent = nullptr, RECT r = {100, 100, 500, 400}) {
    HWND h = CreateWindowExW(exStyle, TestClass(), Wide(title).c_str(), style, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, parent, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!parent) created.push_back(h);
    return h;
  }
  void TearDown() override {
    for (HWND h : created) DestroyWindow(h);
  }
};

TEST_F(WindowSystemTest, ReadsTitlesInAnyScriptAndFindsOnlyTheExactTitle) {
  HWND h = Make("Pemka テスト 窓 ✓");
  HWND longer = Make("Pemka テスト 窓 ✓ (2)");
  EXPECT_EQ(ws.GetWindowTextUtf8(W(h)), "Pemka テスト 窓 ✓");
  EXPECT_EQ(ws.FindWindowByTitle("Pemka テスト 窓 ✓"), W(h));
  EXPECT_EQ(ws.FindWindowByTitle("Pemka テスト 窓 ✓ (2)"), W(longer));
  EXPECT_EQ(ws.FindWindowByTitle("Pemka テスト"), 0u);
  EXPECT_EQ(ws.GetWindowTextUtf8(W(Make(""))), "");
}

TEST_F(WindowSystemTest, ReadsRectanglesStylesAndShowState) {
  HWND h = Make("rect", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Rect r = ws.GetWindowRect(W(h));
  EXPECT_EQ(r, (Rect{100, 100, 500, 400}));
  auto style = static_cast<std::uint32_t>(ws.GetWindowLongValue(W(h), win::kGwlStyle));
  EXPECT_EQ(style & win::kWsThickFrame, win::kWsThickFrame);
  EXPECT_EQ(style & win::kWsMaximizeBox, win::kWsMaximizeBox);
  EXPECT_TRUE(ws.IsWindowVisible(W(h)));
  EXPECT_FALSE(ws.BelongsToOtherProcess(W(h)));
  EXPECT_FALSE(ws.IsCloaked(W(h)));  // a failed query counts as not cloaked

  ws.ShowWindow(W(h), win::kSwMinimize);
  EXPECT_TRUE(ws.IsIconic(W(h)));
  ws.OpenIcon(W(h));
  EXPECT_FALSE(ws.IsIconic(W(h)));
  ws.ShowWindow(W(h), win::kSwShowMaximized);
  EXPECT_TRUE(ws.IsZoomed(W(h)));
}

TEST_F(WindowSystemTest, ADeadHandleGivesZerosAndEmptyTexts) {
  HWND h = Make("dies");
  DestroyWindow(h);
  created.pop_back();
  EXPECT_FALSE(ws.IsWindow(W(h)));
  EXPECT_EQ(ws.GetWindowRect(W(h)), Rect{});
  EXPECT_EQ(ws.GetWindowTextUtf8(W(h)), "");
  EXPECT_EQ(ws.GetWindowLongValue(W(h), win::kGwlStyle), 0);
  EXPECT_FALSE(ws.IsZoomed(W(h)));
  EXPECT_FALSE(ws.SendMessageBounded(W(h), WM_NULL, 0, 0, 100));
}

TEST_F(WindowSystemTest, SetsSizePositionAndZOrderInOneCall) {
  HWND h = Make("pos");
  EXPECT_TRUE(ws.SetWindowPos(W(h), win::kHwndTopmost, 10, 20, 800, 600, 0));
  EXPECT_EQ(ws.GetWindowRect(W(h)), (Rect{10, 20, 810, 620}));
  EXPECT_TRUE(ws.GetWindowLongValue(W(h), win::kGwlExStyle) & win::kWsExTopmost);
  ws.SetWindowPos(W(h), win::kHwndNoTopmost, 0, 0, 0, 0, win::kSwpNoMove | win::kSwpNoSize);
  EXPECT_FALSE(ws.GetWindowLongValue(W(h), win::kGwlExStyle) & win::kWsExTopmost);
  EXPECT_EQ(ws.GetWindowRect(W(h)), (Rect{10, 20, 810, 620}));
}

// The client area is where GetClientRect and ClientToScreen put it, with a menu bar and a thick
// frame; the visible frame, where the system reports one, lies inside the window rectangle; a
// window of this program is never of higher rights.
TEST_F(WindowSystemTest, ReadsTheClientAreaAndTheVisibleFrameOnTheScreen) {
  HWND h = Make("client", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HMENU menu = CreateMenu();
  AppendMenuW(menu, MF_STRING, 1, L"ファイル(&F)");
  SetMenu(h, menu);
  RECT client{};
  GetClientRect(h, &client);
  POINT origin{};
  ClientToScreen(h, &origin);
  const auto area = ws.GetClientArea(W(h));
  ASSERT_TRUE(area);
  EXPECT_EQ(*area, (Rect{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom}));
  const Rect window = ws.GetWindowRect(W(h));
  EXPECT_GT(area->top - window.top, GetSystemMetrics(SM_CYCAPTION));  // caption and menu bar
  if (const auto frame = ws.GetVisibleFrame(W(h))) {
    EXPECT_GE(frame->top, window.top);
    EXPECT_LE(frame->right, window.right);
    EXPECT_LE(frame->bottom, window.bottom);
  }
  EXPECT_FALSE(ws.IsOfHigherIntegrity(W(h)));
  DestroyWindow(h);
  created.pop_back();
  EXPECT_FALSE(ws.GetClientArea(W(h)));
  EXPECT_FALSE(ws.GetVisibleFrame(W(h)));
  EXPECT_FALSE(ws.IsOfHigherIntegrity(W(h)));
}

TEST_F(WindowSystemTest, MovesAChildInItsParentsClientCoordinates) {
  HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, 0, nullptr, {200, 150, 600, 450});
  HWND child = Make("", WS_CHILD | WS_VISIBLE, 0, parent, {10, 10, 60, 40});
  Rect r = ws.GetWindowRect(W(child));
  EXPECT_EQ(r, (Rect{210, 160, 260, 190}));
  EXPECT_EQ(ws.ScreenToClient(W(parent), {r.left, r.top}), (Point{10, 10}));
  ws.MoveWindow(W(child), 30, 40, 100, 50, true);
  EXPECT_EQ(ws.GetWindowRect(W(child)), (Rect{230, 190, 330, 240}));
  EXPECT_EQ(ws.GetParent(W(child)), W(parent));
}

TEST_F(WindowSystemTest, TranslucencyNeedsTheLayeredStyleAndReadsBack) {
  HWND h = Make("layered");
  EXPECT_FALSE(ws.SetLayeredWindowAttributes(W(h), 0, 128, win::kLwaAlpha));
  ws.SetWindowLongValue(W(h), win::kGwlExStyle,
                        ws.GetWindowLongValue(W(h), win::kGwlExStyle) | win::kWsExLayered);
  EXPECT_TRUE(ws.SetLayeredWindowAttributes(W(h), 0, 128, win::kLwaAlpha));
  auto attributes = ws.GetLayeredWindowAttributes(W(h));
  ASSERT_TRUE(attributes);
  EXPECT_EQ(attributes->alpha, 128);
  EXPECT_EQ(attributes->flags, win::kLwaAlpha);
}

TEST_F(WindowSystemTest, WalksTopLevelWindowsInZOrderFromTheFirst) {
  HWND a = Make("a");
  HWND b = Make("b");
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  WindowHandle first = ws.GetWindow(W(a), win::kGwHwndFirst);
  int seenA = -1, seenB = -1, i = 0;
  for (WindowHandle h = first; h && i < 100000; h = ws.GetWindow(h, win::kGwHwndNext), ++i) {
    if (h == W(a)) seenA = i;
    if (h == W(b)) seenB = i;
  }
  ASSERT_GE(seenA, 0);
  ASSERT_GE(seenB, 0);
  EXPECT_LT(seenB, seenA);
}

// A window whose thread stops answering: a bounded message gives up within its wait.
TEST_F(WindowSystemTest, ABoundedMessageToAWindowThatStoppedAnsweringGivesUp) {
  std::atomic<HWND> hung{nullptr};
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    HWND h = CreateWindowExW(0, TestClass(), L"hung", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    hung = h;
    WaitForSingleObject(release, 10000);  // not pumping messages
    DestroyWindow(h);
  });
  while (!hung) std::this_thread::yield();
  DWORD start = GetTickCount();
  auto result = ws.SendMessageBounded(W(hung), WM_NULL, 0, 0, 300);
  DWORD waited = GetTickCount() - start;
  SetEvent(release);
  worker.join();
  CloseHandle(release);
  EXPECT_FALSE(result);
  EXPECT_LT(waited, 5000u);  // bounded: it did not wait for the window to answer
}

// Placing or showing a window whose thread stopped pumping only moments ago (too soon for the
// system to call it hung) is posted to it, not waited for.
TEST_F(WindowSystemTest, ChangesToAWindowThatJustStoppedAnsweringAreNotWaitedFor) {
  std::atomic<HWND> hung{nullptr};
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    HWND h = CreateWindowExW(0, TestClass(), L"just hung", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                             300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    hung = h;
    WaitForSingleObject(release, 20000);  // not pumping messages
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    DestroyWindow(h);
  });
  while (!hung) std::this_thread::yield();
  WindowHandle h = W(hung);
  DWORD start = GetTickCount();
  ws.SetWindowPos(h, win::kHwndTop, 0, 0, 640, 480, win::kSwpNoMove);
  ws.MoveWindow(h, 10, 10, 320, 240, true);
  ws.ShowWindow(h, win::kSwShowNormal);
  DWORD waited = GetTickCount() - start;
  SetEvent(release);
  worker.join();
  CloseHandle(release);
  // Three probes of 250 ms at most; a waited-for change would take until the release (20 s).
  EXPECT_LT(waited, 5000u);
}

TEST_F(WindowSystemTest, DesktopMetricsAndVersion) {
  Rect work = ws.GetWorkArea();
  Rect screen = ws.GetScreenRect();
  EXPECT_GT(work.Width(), 0);
  EXPECT_GT(work.Height(), 0);
  EXPECT_LE(work.Width(), screen.Width());
  EXPECT_GE(ws.GetOsMajorVersion(), 5);
}

}  // namespace
}  // namespace pemka
