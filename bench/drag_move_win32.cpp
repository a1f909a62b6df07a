// Drag benchmark: the cost of one mouse move during a drag (the window under the cursor, the
// tests, the information panel, the frame's placement) against the bare calls it needs
// (WindowFromPoint, GetWindowRect, GetWindowLong), in the same run: for moves within one window
// and for moves from one window to another.
//
//   pemka_drag_bench [--runs=N]
//
// Times are reported, never asserted.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

#include "bench_clock.h"
#include "bench_process.h"
#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/win32/window_system_win32.h"
#include "mainwindow/main_layout.h"
#include "selection/drag_picker.h"
#include "selection/win32/highlight_frame_win32.h"

namespace {

using pemka::bench::Arg;
using pemka::bench::Median;
using pemka::bench::NowMs;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (auto kind = pemka::bench::Option(argc, argv, L"--host-windows="))
    return pemka::bench::HostWindows(*kind);
  const int runs = Arg(argc, argv, L"--runs=", 2000);
  // The two targets belong to another process, as every window a drag accepts does.
  pemka::bench::ForeignWindows targets(L"drag", 2);
  if (targets.windows.size() < 2) {
    std::fprintf(stderr, "bench: the target windows did not open\n");
    return 1;
  }

  pemka::formkit::Win32Backend backend(GetModuleHandleW(nullptr));
  backend.SetQuitOnLastWindow(false);
  pemka::formkit::Form form("frmMain", backend);
  pemka::BuildMainWindow(form);
  pemka::MainControls controls = pemka::BindMainControls(form);
  HWND main = backend.CreateFormWindow(form, WS_OVERLAPPEDWINDOW, 0);
  SetWindowPos(main, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(main, SW_SHOW);
  pemka::Win32WindowSystem windows;
  pemka::ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00"};
  pemka::MainState state;
  pemka::DragPicker picker(
      {.imgTarget = controls.imgTarget,
       .txtWidth = controls.settings.txtWidth,
       .txtHeight = controls.settings.txtHeight,
       .txtLevel = controls.settings.txtLevel,
       .chkTransparent = controls.settings.chkTransparent,
       .chkAlwaysTop = controls.settings.chkAlwaysTop,
       .panel = controls.list.panel},
      form, state, program, windows, [](pemka::WindowHandle) {},
      [main] { return std::make_unique<pemka::Win32HighlightFrame>(main, 2, 255); });
  picker.SetSelf(reinterpret_cast<pemka::WindowHandle>(main));
  state.flgMouseDown = true;  // a drag in progress

  // Two points inside A (within one window) and one in each window (from one to another).
  const POINT inA1{750, 150}, inA2{800, 180}, inB{750, 450};
  auto floor = [](POINT p) {
    HWND h = WindowFromPoint(p);
    RECT r{};
    GetWindowRect(h, &r);
    return GetWindowLongW(h, GWL_STYLE) + r.left;
  };
  struct Series {
    const char* name;
    POINT first, second;
  } const series[] = {{"within one window", inA1, inA2}, {"to another window", inA1, inB}};
  for (const Series& s : series) {
    std::vector<double> bare, pemka;
    volatile long sink = 0;
    for (int run = 0; run < runs; ++run) {
      POINT p = run % 2 ? s.second : s.first;
      SetCursorPos(p.x, p.y);
      double t0 = NowMs();
      sink = sink + floor(p);
      double t1 = NowMs();
      picker.MouseMove({});
      double t2 = NowMs();
      bare.push_back(t1 - t0);
      pemka.push_back(t2 - t1);
      if (run % 50 == 0) Pump();
    }
    std::printf("move %-18s bare calls (floor) median %8.4f ms   picker %8.4f ms   ratio %.2f\n",
                s.name, Median(bare), Median(pemka), Median(pemka) / Median(bare));
  }
  // The moves above must have been over windows a drop takes, or they measured less work.
  std::printf("the last move %s\n",
              state.flgValidTarget ? "outlined its window" : "outlined nothing");
  picker.MouseUp({});
  backend.DestroyFormWindow(form);
  return 0;
}
