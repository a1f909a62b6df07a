// The window-system layer against real windows of this process and of other threads.
#include <windows.h>
#include <commctrl.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/utf16_text.h"
#include "foundation/win32/foreign_change_win32.h"
#include "foundation/win32/unique_handle.h"
#include "foundation/win32/window_system_win32.h"
#include "foundation/win_constants.h"
#include "selection/target_rules.h"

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

// Checks the condition until it holds or 10 s have passed.
bool WaitUntilTrue(const std::function<bool()>& condition) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000; Sleep(10))
    if (condition()) return true;
  return condition();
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

// Class names, and with them the rules of the windows that are never targets: the system's
// desktop window, and this program's own windows (a tooltip has no owner; its process tells).
TEST_F(WindowSystemTest, ReadsClassNamesAndTellsTheShellAndItsOwnWindows) {
  HWND h = Make("class");
  HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, h, {10, 10, 60, 40});
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 10, 10,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(tip, nullptr);
  created.push_back(tip);
  EXPECT_EQ(ws.GetClassNameUtf8(W(h)), "PemkaWindowSystemTest");
  EXPECT_EQ(ws.GetClassNameUtf8(W(GetDesktopWindow())), "#32769");
  EXPECT_EQ(ws.GetClassNameUtf8(0), "");
  EXPECT_EQ(RootWindowOf(ws, W(child)), W(h));
  EXPECT_TRUE(IsShellWindow(ws, W(GetDesktopWindow())));
  EXPECT_FALSE(IsShellWindow(ws, W(h)));
  for (HWND own : {h, child, tip}) {
    EXPECT_TRUE(IsPemkaWindow(ws, W(own))) << own;
    EXPECT_FALSE(CanBeTarget(ws, W(own))) << own;
  }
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

// A window's process is its id and its start, as the system tells them; a dead handle has none.
TEST_F(WindowSystemTest, TellsAWindowsProcessByIdAndStart) {
  HWND h = Make("process");
  FILETIME started{}, exited{}, kernel{}, user{};
  ASSERT_TRUE(GetProcessTimes(GetCurrentProcess(), &started, &exited, &kernel, &user));
  const std::optional<ProcessIdentity> p = ws.ProcessOfWindow(W(h));
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->id, GetCurrentProcessId());
  EXPECT_EQ(p->started,
            (static_cast<std::uint64_t>(started.dwHighDateTime) << 32) | started.dwLowDateTime);
  EXPECT_NE(p->started, 0u);
  DestroyWindow(h);
  created.pop_back();
  EXPECT_FALSE(ws.ProcessOfWindow(W(h)).has_value());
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

// A window of a thread of its own. Once armed, it blocks inside the next `blockIn` message: its
// thread waits there, without pumping, until released (or 20 s have passed), as a program that
// answered a moment ago and then got stuck in one of its handlers does.
class BlockingWindow {
 public:
  explicit BlockingWindow(UINT blockIn) : blockIn_(blockIn) {
    thread_ = std::thread([this] { Run(); });
    WaitForSingleObject(ready_, 10000);
  }
  ~BlockingWindow() {
    Release();
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(ready_);
    CloseHandle(release_);
  }
  HWND hwnd() const { return hwnd_; }
  WindowHandle handle() const { return W(hwnd_); }
  void Arm() {
    ResetEvent(release_);
    armed_ = true;
  }
  void Release() { SetEvent(release_); }
  bool Blocking() const { return blocking_; }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<BlockingWindow*>(GetPropW(h, L"PemkaBlockingWindow"));
    if (self && msg == self->blockIn_ && self->armed_.exchange(false)) {
      self->blocking_ = true;
      WaitForSingleObject(self->release_, 20000);
      self->blocking_ = false;
    }
    return DefWindowProcW(h, msg, wp, lp);
  }
  static const wchar_t* Class() {
    static const wchar_t* name = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.lpszClassName = L"PemkaBlockingWindow";
      RegisterClassW(&wc);
      return L"PemkaBlockingWindow";
    }();
    return name;
  }
  void Run() {
    threadId_ = GetCurrentThreadId();
    hwnd_ = CreateWindowExW(0, Class(), L"blocking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 70, 300,
                            200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetPropW(hwnd_, L"PemkaBlockingWindow", this);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    SetEvent(ready_);
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    RemovePropW(hwnd_, L"PemkaBlockingWindow");
    DestroyWindow(hwnd_);
  }

  const UINT blockIn_;
  std::atomic<bool> armed_{false};
  std::atomic<bool> blocking_{false};
  HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> threadId_{0};
  HWND hwnd_ = nullptr;
  std::thread thread_;
};

using Clock = std::chrono::steady_clock;
long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// What a test looks at in a window: its place, its bands and its show state.
struct Shown {
  Rect rect;
  std::uint32_t exStyle;
  bool zoomed, iconic;
  friend bool operator==(const Shown&, const Shown&) = default;
};
Shown ShownOf(Win32WindowSystem& ws, WindowHandle h) {
  return {ws.GetWindowRect(h),
          static_cast<std::uint32_t>(ws.GetWindowLongValue(h, win::kGwlExStyle)) &
              (win::kWsExTopmost | win::kWsExLayered),
          ws.IsZoomed(h), ws.IsIconic(h)};
}

int ThreadsOfThisProcess() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int n = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++n;
  CloseHandle(snapshot);
  return n;
}

constexpr std::uint32_t kShortDeadlineMs = 500;

struct BlockCase {
  const char* name;
  UINT blockIn;
  void (*arrange)(HWND h);  // the window's state before, made by its own thread's rules
  CallResult (*change)(Win32WindowSystem& ws, WindowHandle h);
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }
const BlockCase kBlockCases[] = {
    {"PlaceBlockedInWindowPosChanging", WM_WINDOWPOSCHANGING, [](HWND) {},
     [](Win32WindowSystem& ws, WindowHandle h) {
       return ws.SetWindowPos(h, win::kHwndTopmost, 0, 0, 640, 480, win::kSwpNoMove);
     }},
    {"MoveBlockedInGetMinMaxInfo", WM_GETMINMAXINFO, [](HWND) {},
     [](Win32WindowSystem& ws, WindowHandle h) { return ws.MoveWindow(h, 5, 6, 320, 240, true); }},
    {"MaximiseBlockedInGetMinMaxInfo", WM_GETMINMAXINFO, [](HWND) {},
     [](Win32WindowSystem& ws, WindowHandle h) { return ws.SystemCommand(h, win::kScMaximize); }},
    {"StyleBlockedInStyleChanging", WM_STYLECHANGING, [](HWND) {},
     [](Win32WindowSystem& ws, WindowHandle h) {
       return ws.SetWindowLongValue(h, win::kGwlExStyle,
                                    ws.GetWindowLongValue(h, win::kGwlExStyle) |
                                        static_cast<std::int32_t>(win::kWsExLayered));
     }},
    {"OpenIconBlockedInQueryOpen", WM_QUERYOPEN, [](HWND h) { ShowWindow(h, SW_MINIMIZE); },
     [](Win32WindowSystem& ws, WindowHandle h) { return ws.OpenIcon(h); }},
    {"RestoreBlockedInQueryOpen", WM_QUERYOPEN, [](HWND h) { ShowWindow(h, SW_MINIMIZE); },
     [](Win32WindowSystem& ws, WindowHandle h) { return ws.ShowWindow(h, win::kSwRestore); }},
};

class BlockedChangeTest : public WindowSystemTest,
                          public ::testing::WithParamInterface<BlockCase> {};

// The window answers, then blocks inside the change: the change is given up at the deadline and
// says so; while it is out, the window counts as not answering at once and nothing more is sent
// to it; once the window goes on, the change that came through late is taken back and the window
// answers again.
TEST_P(BlockedChangeTest, AChangeThatDoesNotComeBackIsGivenUpAndTakenBackWhenItComesThrough) {
  const BlockCase& c = GetParam();
  BlockingWindow window(c.blockIn);
  const WindowHandle h = window.handle();
  // Made by a message to its own thread, which handles it as it would its user's.
  SendMessageW(window.hwnd(), WM_NULL, 0, 0);
  c.arrange(window.hwnd());
  ASSERT_TRUE(WaitUntilTrue([&] { return ws.CheckAnswering(h) == CallStatus::Done; }));
  const Shown before = ShownOf(ws, h);
  window.Arm();

  auto start = Clock::now();
  CallResult result = true;
  {
    CallDeadline deadline(ws, kShortDeadlineMs);
    result = c.change(ws, h);
  }
  EXPECT_EQ(result, CallStatus::NotAnswering);
  EXPECT_LT(MsSince(start), 2000) << "bounded by the deadline of " << kShortDeadlineMs << " ms";
  EXPECT_TRUE(window.Blocking());
  EXPECT_EQ(win32::GivenUpChanges(), 1);

  start = Clock::now();
  EXPECT_EQ(ws.CheckAnswering(h), CallStatus::NotAnswering);
  EXPECT_EQ(ws.SetWindowPos(h, win::kHwndTop, 0, 0, 100, 100, win::kSwpNoMove),
            CallStatus::NotAnswering);
  EXPECT_FALSE(ws.SendMessageBounded(h, WM_NULL, 0, 0, 1000));
  EXPECT_LT(MsSince(start), 200) << "a window with a change out is not waited for again";

  window.Release();
  EXPECT_TRUE(WaitUntilTrue([] { return win32::GivenUpChanges() == 0; }));
  EXPECT_EQ(ShownOf(ws, h), before) << "the late change was taken back";
  EXPECT_EQ(ws.CheckAnswering(h), CallStatus::Done);
}

INSTANTIATE_TEST_SUITE_P(Changes, BlockedChangeTest, ::testing::ValuesIn(kBlockCases),
                         [](const ::testing::TestParamInfo<BlockCase>& info) {
                           return std::string(info.param.name);
                         });

// Several calls in one series share its deadline: once a blocked one has used it up, the next
// call (to a window that answers) is not made at all; after the series, it is.
TEST_F(WindowSystemTest, OneDeadlineBoundsAWholeSeries) {
  BlockingWindow stuck(WM_WINDOWPOSCHANGING);
  BlockingWindow fine(WM_NULL);
  const Shown before = ShownOf(ws, fine.handle());
  stuck.Arm();
  auto start = Clock::now();
  {
    CallDeadline deadline(ws, kShortDeadlineMs);
    EXPECT_EQ(ws.SetWindowPos(stuck.handle(), win::kHwndTop, 0, 0, 640, 480, win::kSwpNoMove),
              CallStatus::NotAnswering);
    EXPECT_EQ(ws.CheckAnswering(fine.handle()), CallStatus::NotAnswering);
    EXPECT_EQ(ws.MoveWindow(fine.handle(), 1, 2, 333, 222, true), CallStatus::NotAnswering);
  }
  EXPECT_LT(MsSince(start), 2000);
  EXPECT_EQ(ShownOf(ws, fine.handle()), before);
  EXPECT_EQ(ws.MoveWindow(fine.handle(), 1, 2, 333, 222, true), CallStatus::Done);
  EXPECT_EQ(ws.GetWindowRect(fine.handle()), (Rect{1, 2, 334, 224}));
  stuck.Release();
  EXPECT_TRUE(WaitUntilTrue([] { return win32::GivenUpChanges() == 0; }));
}

// However many windows block, no more than kMaxGivenUpChanges workers are left waiting on them:
// after that every change to another thread's window is refused at once, with no thread made.
// Once they come back, their workers end, and changes are made again.
TEST_F(WindowSystemTest, GivenUpChangesAreCappedAndTheirThreadsEnd) {
  BlockingWindow fine(WM_NULL);
  ASSERT_EQ(
      ws.SetWindowPos(fine.handle(), win::kHwndTop, 0, 0, 0, 0, win::kSwpNoMove | win::kSwpNoSize),
      CallStatus::Done);  // the idle worker exists
  const int threads = ThreadsOfThisProcess();
  const int handles = win32::LiveHandles(win32::HandleKind::Kernel);
  std::vector<std::unique_ptr<BlockingWindow>> stuck;
  for (int i = 0; i <= win32::kMaxGivenUpChanges; ++i)
    stuck.push_back(std::make_unique<BlockingWindow>(WM_WINDOWPOSCHANGING));
  const int withWindows = ThreadsOfThisProcess();
  for (auto& w : stuck) {
    w->Arm();
    CallDeadline deadline(ws, 200);
    EXPECT_EQ(ws.SetWindowPos(w->handle(), win::kHwndTop, 0, 0, 640, 480, win::kSwpNoMove),
              CallStatus::NotAnswering);
  }
  EXPECT_EQ(win32::GivenUpChanges(), win32::kMaxGivenUpChanges);
  EXPECT_FALSE(stuck.back()->Blocking()) << "the change beyond the cap was made";
  EXPECT_LE(ThreadsOfThisProcess(), withWindows + win32::kMaxGivenUpChanges);
  auto start = Clock::now();
  EXPECT_EQ(ws.MoveWindow(fine.handle(), 1, 2, 333, 222, true), CallStatus::NotAnswering);
  EXPECT_LT(MsSince(start), 200);

  for (auto& w : stuck) w->Release();
  EXPECT_TRUE(WaitUntilTrue([] { return win32::GivenUpChanges() == 0; }));
  EXPECT_EQ(ws.MoveWindow(fine.handle(), 1, 2, 333, 222, true), CallStatus::Done);
  stuck.clear();
  EXPECT_TRUE(WaitUntilTrue([&] { return ThreadsOfThisProcess() <= threads; }))
      << ThreadsOfThisProcess() << " threads, " << threads << " before";
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Kernel), handles);
}

// A window whose thread stopped pumping only moments ago (too soon for the system to call it
// hung) is not waited for beyond the bound, and what did not come back is not done: once the
// thread goes on, the window is as it was.
TEST_F(WindowSystemTest, ChangesToAWindowThatJustStoppedAnsweringAreNotWaitedForNorDone) {
  std::atomic<HWND> hung{nullptr};
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    HWND h = CreateWindowExW(0, TestClass(), L"just hung", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                             300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    hung = h;
    WaitForSingleObject(release, 20000);  // not pumping messages
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(h);
  });
  while (!hung) std::this_thread::yield();
  WindowHandle h = W(hung);
  DWORD start = GetTickCount();
  EXPECT_EQ(ws.SetWindowPos(h, win::kHwndTop, 0, 0, 640, 480, win::kSwpNoMove),
            CallStatus::NotAnswering);
  EXPECT_EQ(ws.MoveWindow(h, 10, 10, 320, 240, true), CallStatus::NotAnswering);
  EXPECT_EQ(ws.ShowWindow(h, win::kSwShowNormal), CallStatus::NotAnswering);
  DWORD waited = GetTickCount() - start;
  // One bound (the first call); a waited-for change would take until the release (20 s).
  EXPECT_LT(waited, kForeignMessageTimeoutMs + 1500);
  SetEvent(release);
  EXPECT_TRUE(WaitUntilTrue([] { return win32::GivenUpChanges() == 0; }));
  EXPECT_EQ(ws.GetWindowRect(h), (Rect{50, 50, 350, 250}));
  PostThreadMessageW(GetWindowThreadProcessId(hung, nullptr), WM_QUIT, 0, 0);
  worker.join();
  CloseHandle(release);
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
