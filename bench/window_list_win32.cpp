// Window-list benchmark: a rebuild of the real list (the main window's controls on the Win32
// backend) with many candidate windows open, against a bare loop that walks the same windows in
// Z order and reads their titles, in the same run. Also a rebuild where nothing changed.
//
//   pemka_list_bench [--windows=N] [--runs=N]
//
// Times are reported, never asserted.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/win32/window_system_win32.h"
#include "mainwindow/main_layout.h"
#include "selection/window_list.h"

namespace {

using pemka::bench::Arg;
using pemka::bench::Median;
using pemka::bench::NowMs;

// The floor: the same walk and title reads, nothing else.
size_t BareWalk(HWND start) {
  size_t found = 0;
  wchar_t title[512];
  for (HWND p = GetWindow(start, GW_HWNDFIRST); p; p = GetWindow(p, GW_HWNDNEXT)) {
    LONG style = GetWindowLongW(p, GWL_STYLE);
    if (!IsWindowVisible(p) || !(style & WS_CAPTION)) continue;
    if (GetWindowTextW(p, title, 512) > 0) ++found;
  }
  return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int windowCount = Arg(argc, argv, L"--windows=", 1000);
  int runs = Arg(argc, argv, L"--runs=", 7);

  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PemkaListBenchTarget";
  RegisterClassW(&wc);
  std::vector<HWND> targets;
  for (int i = 0; i < windowCount; ++i) {
    std::wstring title = L"Target window " + std::to_wstring(i);
    targets.push_back(CreateWindowExW(0, wc.lpszClassName, title.c_str(),
                                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10 + i % 200, 10 + i % 150,
                                      200, 100, nullptr, nullptr, wc.hInstance, nullptr));
  }

  pemka::formkit::Win32Backend backend(GetModuleHandleW(nullptr));
  backend.SetQuitOnLastWindow(false);
  pemka::formkit::Form form("frmMain", backend);
  pemka::BuildMainWindow(form);
  pemka::MainControls controls = pemka::BindMainControls(form);
  HWND main = backend.CreateFormWindow(form, WS_OVERLAPPEDWINDOW, 0);
  ShowWindow(main, SW_SHOW);
  pemka::Win32WindowSystem windows;
  pemka::WindowList list(controls.list, form, windows);
  list.SetSelf(reinterpret_cast<pemka::WindowHandle>(main));
  list.Wire();

  std::vector<double> bare, rebuild, unchanged;
  size_t walked = 0;
  for (int run = 0; run < runs; ++run) {
    double t0 = NowMs();
    walked = BareWalk(main);
    double t1 = NowMs();
    controls.list.lstWindows.Clear();  // a full refill every time
    controls.list.lstHWND.Clear();
    double t2 = NowMs();
    list.ReloadWindowList("");
    double t3 = NowMs();
    list.ReloadWindowList(list.SelectedTitle());
    double t4 = NowMs();
    bare.push_back(t1 - t0);
    rebuild.push_back(t3 - t2);
    unchanged.push_back(t4 - t3);
    backend.DoEvents();
  }

  std::printf("windows walked: %zu, listed: %d\n", walked, controls.list.lstWindows.count());
  std::printf("bare walk (floor):        median %8.2f ms\n", Median(bare));
  std::printf("rebuild, all rows new:    median %8.2f ms   ratio %.2f\n", Median(rebuild),
              Median(rebuild) / Median(bare));
  std::printf("rebuild, nothing changed: median %8.2f ms   ratio %.2f\n", Median(unchanged),
              Median(unchanged) / Median(bare));

  backend.DestroyFormWindow(form);
  for (HWND h : targets) DestroyWindow(h);
  return 0;
}
