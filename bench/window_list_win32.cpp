// Window-list benchmark: a rebuild of the real list (the main window's controls on the Win32
// backend) with many candidate windows open, against a bare loop that walks the same windows in
// Z order and reads their titles, and against the same loop filling a shown bare list box with
// the titles (what re-enabling the drawing of a list of a thousand rows costs is the system's),
// in the same run. Also a rebuild where nothing changed.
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
#include "bench_process.h"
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

// The second floor: the same walk, filling a bare list box with the titles as it goes (drawing
// held and room reserved, as any list refill would).
size_t BareWalkAndFill(HWND start, HWND listBox, int expected) {
  SendMessageW(listBox, WM_SETREDRAW, FALSE, 0);
  SendMessageW(listBox, LB_RESETCONTENT, 0, 0);
  SendMessageW(listBox, LB_INITSTORAGE, static_cast<WPARAM>(expected), expected * 64);
  size_t found = 0;
  wchar_t title[512];
  for (HWND p = GetWindow(start, GW_HWNDFIRST); p; p = GetWindow(p, GW_HWNDNEXT)) {
    LONG style = GetWindowLongW(p, GWL_STYLE);
    if (!IsWindowVisible(p) || !(style & WS_CAPTION)) continue;
    if (GetWindowTextW(p, title, 512) > 0) {
      SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
      ++found;
    }
  }
  SendMessageW(listBox, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(listBox, nullptr, TRUE);
  return found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (auto kind = pemka::bench::Option(argc, argv, L"--host-windows="))
    return pemka::bench::HostWindows(*kind);
  int windowCount = Arg(argc, argv, L"--windows=", 1000);
  int runs = Arg(argc, argv, L"--runs=", 7);

  // The candidates belong to another process, as the windows Pemka lists always do.
  pemka::bench::ForeignWindows targets(L"list:" + std::to_wstring(windowCount),
                                       static_cast<size_t>(windowCount));
  if (targets.windows.empty()) {
    std::fprintf(stderr, "bench: the candidate windows did not open\n");
    return 1;
  }

  pemka::formkit::Win32Backend backend(GetModuleHandleW(nullptr));
  backend.SetQuitOnLastWindow(false);
  pemka::formkit::Form form("frmMain", backend);
  pemka::BuildMainWindow(form);
  pemka::MainControls controls = pemka::BindMainControls(form);
  HWND main = backend.CreateFormWindow(form, WS_OVERLAPPEDWINDOW, 0);
  ShowWindow(main, SW_SHOW);
  pemka::Win32WindowSystem windows;
  const pemka::ProgramState program;  // nothing configured: the rows are the titles
  pemka::WindowList list(controls.list, form, windows, program);
  list.SetSelf(reinterpret_cast<pemka::WindowHandle>(main));
  list.Wire();

  // A bare list box of the same size as Pemka's, in a bare window beside it (not a candidate:
  // it has no caption).
  // Shown, as Pemka's is: drawing a list of a thousand rows again costs a shown list alone.
  HWND bareWindow =
      CreateWindowExW(0, L"PemkaListBenchTarget", L"bare list", WS_POPUP | WS_VISIBLE, 0, 0, 400,
                      300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  HWND bareList = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 8, 8,
                                  289, 88, bareWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(bareList, WM_SETFONT, SendMessageW(main, WM_GETFONT, 0, 0), FALSE);

  std::vector<double> bare, bareFill, rebuild, unchanged;
  size_t walked = 0;
  for (int run = 0; run < runs; ++run) {
    // Not timed: whatever the first walk after pumping messages pays (the X server's events
    // read) is paid here, not by whichever measurement comes first.
    BareWalk(main);
    double t0 = NowMs();
    walked = BareWalk(main);
    double t1 = NowMs();
    BareWalkAndFill(main, bareList, windowCount);
    double t2 = NowMs();
    controls.list.lstWindows.Clear();  // a full refill every time
    controls.list.lstHWND.Clear();
    double t3 = NowMs();
    list.ReloadWindowList("");
    double t4 = NowMs();
    list.ReloadWindowList(list.SelectedTitle());
    double t5 = NowMs();
    bare.push_back(t1 - t0);
    bareFill.push_back(t2 - t1);
    rebuild.push_back(t4 - t3);
    unchanged.push_back(t5 - t4);
    backend.DoEvents();
  }

  std::printf("windows walked: %zu, listed: %d\n", walked, controls.list.lstWindows.count());
  std::printf("bare walk (floor):        median %8.2f ms\n", Median(bare));
  std::printf("bare walk filling a list:  median %8.2f ms   ratio %.2f\n", Median(bareFill),
              Median(bareFill) / Median(bare));
  std::printf(
      "rebuild, all rows new:    median %8.2f ms   ratio %.2f   (%.2f x the walk and fill)\n",
      Median(rebuild), Median(rebuild) / Median(bare), Median(rebuild) / Median(bareFill));
  std::printf("rebuild, nothing changed: median %8.2f ms   ratio %.2f\n", Median(unchanged),
              Median(unchanged) / Median(bare));

  DestroyWindow(bareWindow);
  backend.DestroyFormWindow(form);
  return 0;
}
