// Rules benchmark. First the time from a new window's appearance (just before it is shown) to
// its final place as its own thread sees it: Pemka, with a rule for it in its presets file,
// against the bare program with the same event hook that calls SetWindowPos at once. Pemka waits
// for the window to settle (kSettleQuietMs) before it places it: that wait is reported apart and
// taken off before the ratio. Then the processor time of each while no window appears, Pemka with
// ten rules; then a burst of windows made at once, each of which must reach its place. Both
// programs started from fresh temporary copies; figures are reported, never asserted.
//
//   pemka_rules_bench --pemka-dir=<release folder> --bare=<pemka_bare_rules.exe>
//                     [--windows=N] [--burst=N] [--idle-seconds=N]
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_clock.h"
#include "bench_process.h"

namespace {

using namespace pemka::bench;

constexpr wchar_t kPemkaTitle[] = L"Pemka v2.00";
constexpr wchar_t kBareTitle[] = L"Pemka bench bare rules";
constexpr double kSettleMs = 250;  // Pemka's quiet time before it places a new window
constexpr RECT kPlace{300, 200, 940, 600};

// Ten rules: one for the bench's windows, nine for windows that never appear.
std::string PresetsText() {
  std::string t = "[Pemka]\r\nversion=1\r\n[Layout]\r\nname=bench\r\n";
  for (int i = 0; i < 9; ++i)
    t += "[LayoutWindow]\r\nprogram=absent" + std::to_string(i) +
         ".exe\r\ntitle=*\r\nframe=0,0,100,100\r\nrule=1\r\n";
  t += "[LayoutWindow]\r\nprogram=pemka_rules_bench.exe\r\ntitle=Rule bench*\r\n"
       "frame=300,200,940,600\r\nrule=1\r\nsettle_timeout_ms=5000\r\n";
  return t;
}

// The windows appear on a thread of their own, which notes when each reaches its place.
std::atomic<int> placedCount{0};
std::atomic<double> lastPlacedMs{0};

LRESULT CALLBACK BenchProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_WINDOWPOSCHANGED) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
    if (pos->x == kPlace.left && pos->y == kPlace.top && pos->cx == kPlace.right - kPlace.left &&
        pos->cy == kPlace.bottom - kPlace.top && !GetPropW(hwnd, L"placed")) {
      SetPropW(hwnd, L"placed", hwnd);
      lastPlacedMs = NowMs();
      ++placedCount;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Makes `count` windows at once on a new thread, each shown at (10, 10) 300 x 200, and waits
// until every one has been placed or `giveUpMs` has passed; returns how many were placed and the
// time from the first show to the last placement.
struct Round {
  int placed = 0;
  double ms = 0;
};

Round Appear(int count, DWORD giveUpMs) {
  placedCount = 0;
  std::atomic<double> shownAt{0};
  std::atomic<bool> done{false};
  std::thread thread([&] {
    std::vector<HWND> made;
    for (int i = 0; i < count; ++i) {
      const std::wstring title = L"Rule bench " + std::to_wstring(i);
      HWND h = CreateWindowExW(0, L"PemkaRulesBenchTarget", title.c_str(), WS_OVERLAPPEDWINDOW, 10,
                               10, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      if (i == 0) shownAt = NowMs();
      ShowWindow(h, SW_SHOWNOACTIVATE);
      made.push_back(h);
    }
    const DWORD start = GetTickCount();
    MSG msg;
    while (placedCount < count && GetTickCount() - start < giveUpMs) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    for (HWND h : made) DestroyWindow(h);
    done = true;
  });
  thread.join();
  return {placedCount, lastPlacedMs - shownAt};
}

std::vector<double> TimeWindows(int windows) {
  std::vector<double> times;
  for (int i = 0; i < windows; ++i) {
    const Round r = Appear(1, 5000);
    if (r.placed != 1) {
      std::fwprintf(stderr, L"bench: window %d was not placed\n", i);
      return {};
    }
    times.push_back(r.ms);
    Sleep(50);
  }
  return times;
}

struct Figures {
  std::vector<double> times;
  double idleMs = 0;
  Round burst;
};

Figures Measure(Started& program, int windows, int burst, int idleSeconds) {
  Figures f;
  f.times = TimeWindows(windows);
  f.idleMs = IdleProcessorMs(program.process(), idleSeconds);
  f.burst = Appear(burst, 30000);
  return f;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  auto pemkaDir = Option(argc, argv, L"--pemka-dir=");
  auto bareExe = Option(argc, argv, L"--bare=");
  const int windows = Arg(argc, argv, L"--windows=", 20);
  const int burst = Arg(argc, argv, L"--burst=", 200);
  const int idleSeconds = Arg(argc, argv, L"--idle-seconds=", 60);
  if (!pemkaDir || !bareExe || windows < 1) {
    std::fwprintf(stderr,
                  L"usage: pemka_rules_bench --pemka-dir=<folder> --bare=<exe> [--windows=N]"
                  L" [--burst=N] [--idle-seconds=N]\n");
    return 2;
  }
  WNDCLASSW wc{};
  wc.lpfnWndProc = BenchProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PemkaRulesBenchTarget";
  RegisterClassW(&wc);

  const std::wstring bare = ToWindowsPath(*bareExe);
  const size_t slash = bare.find_last_of(L'\\');
  Figures bareFigures, pemkaFigures;
  {
    Started program(bare.substr(0, slash), bare.substr(slash + 1), kBareTitle);
    if (!program.window()) {
      std::fwprintf(stderr, L"bench: the bare rules program showed no window\n");
      return 1;
    }
    bareFigures = Measure(program, windows, burst, idleSeconds);
  }
  {
    const std::string presets = PresetsText();
    Started pemka(ToWindowsPath(*pemkaDir), L"Pemka.exe", kPemkaTitle, {{L"presets.txt", presets}});
    if (!pemka.window()) {
      std::fwprintf(stderr, L"bench: Pemka showed no window\n");
      return 1;
    }
    pemkaFigures = Measure(pemka, windows, burst, idleSeconds);
  }
  if (bareFigures.times.empty() || pemkaFigures.times.empty()) return 1;

  const double bareMedian = Median(bareFigures.times), pemkaMedian = Median(pemkaFigures.times);
  std::printf("A new window's appearance to its place (%d windows each, in ms):\n", windows);
  std::printf("  %-38s median %7.2f\n", "bare event hook + SetWindowPos", bareMedian);
  std::printf("  %-38s median %7.2f   of which the settle wait %5.0f\n", "Pemka (a rule)",
              pemkaMedian, kSettleMs);
  std::printf("  %-38s ratio %.2f\n", "Pemka less the settle wait, to bare",
              (pemkaMedian - kSettleMs) / bareMedian);
  std::printf("Processor time with no new window for %d s (kernel + user, in ms):\n", idleSeconds);
  std::printf("  %-38s %7.1f\n", "bare rules program", bareFigures.idleMs);
  std::printf("  %-38s %7.1f\n", "Pemka with ten rules", pemkaFigures.idleMs);
  std::printf("A burst of %d windows at once (placed, time to the last in ms):\n", burst);
  std::printf("  %-38s %4d of %d   %8.1f\n", "bare rules program", bareFigures.burst.placed, burst,
              bareFigures.burst.ms);
  std::printf("  %-38s %4d of %d   %8.1f\n", "Pemka", pemkaFigures.burst.placed, burst,
              pemkaFigures.burst.ms);
  return 0;
}
