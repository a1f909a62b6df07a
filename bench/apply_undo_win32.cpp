// Apply-and-undo benchmark: one ChangeWindowStyle plus one undo on a real window, against the
// bare SetWindowPos and MoveWindow calls that the round trip boils down to, in the same run: once
// on a window of the benchmark's own thread, once on a window of another thread (as every window
// of another program is), where each call waits for that thread to handle it. Each is measured
// for a plain size change, then for a change to always on top (which goes through the change
// journal) without a journal, with one (the window written at its first change only, as in use),
// and with the journal written before and after every change (the window forgotten between
// runs: the cost of a window's first change).
//
//   pemka_apply_bench [--runs=N]
//
// Times are reported, never asserted.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "adjustment/apply.h"
#include "adjustment/undo.h"
#include "bench_clock.h"
#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/change_journal.h"
#include "foundation/ini_option_file.h"
#include "foundation/win32/window_system_win32.h"
#include "mainwindow/main_layout.h"

namespace {

using pemka::bench::Median;
using pemka::bench::NowMs;

constexpr wchar_t kTargetClass[] = L"PemkaApplyBenchTarget";

HWND CreateTarget() {
  return CreateWindowExW(0, kTargetClass, L"target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                         400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A target window on a thread of its own that handles its messages until it is closed.
struct OtherThreadTarget {
  HWND hwnd = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = nullptr;
};

DWORD WINAPI TargetThread(void* param) {
  auto& t = *static_cast<OtherThreadTarget*>(param);
  t.hwnd = CreateTarget();
  SetEvent(t.ready);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_CLOSE && msg.hwnd == t.hwnd) break;
    DispatchMessageW(&msg);
  }
  DestroyWindow(t.hwnd);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int runs = 51;
  for (int i = 1; i < argc; ++i)
    if (wcsncmp(argv[i], L"--runs=", 7) == 0) runs = _wtoi(argv[i] + 7);

  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kTargetClass;
  RegisterClassW(&wc);

  pemka::formkit::Win32Backend backend(GetModuleHandleW(nullptr));
  backend.SetQuitOnLastWindow(false);
  pemka::formkit::Form form("frmMain", backend);
  pemka::BuildMainWindow(form);
  pemka::MainControls controls = pemka::BindMainControls(form);
  backend.CreateFormWindow(form, WS_OVERLAPPEDWINDOW, 0);
  controls.settings.txtWidth.SetText("800");
  controls.settings.txtHeight.SetText("600");

  pemka::ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00"};
  pemka::MainState state;
  pemka::Win32WindowSystem windows;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  pemka::IniOptionFile options(std::wstring(temp) + L"pemka-apply-bench.ini");
  pemka::Undo undo(controls.settings.cmdUndo, form, state, program, options, windows);
  pemka::Apply apply(controls.settings, form, state, program, options, windows, undo);
  const std::string tempFolder = [&] {
    char narrow[MAX_PATH];
    GetTempPathA(MAX_PATH, narrow);
    return std::string(narrow);
  }();
  pemka::ChangeJournal journal(pemka::SystemFiles(), tempFolder + "pemka-apply-bench-");
  enum class Mode { Plain, OnTopNoJournal, OnTopJournal, OnTopJournalEveryTime };
  auto measureMode = [&](HWND target, Mode mode) {
    auto h = reinterpret_cast<pemka::WindowHandle>(target);
    std::vector<double> bare, pemka;
    for (int run = 0; run < runs; ++run) {
      double t0 = NowMs();
      SetWindowPos(target, HWND_TOP, 0, 0, 800, 600, SWP_NOMOVE);
      MoveWindow(target, 100, 100, 400, 300, TRUE);
      SetWindowPos(target, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
      ShowWindow(target, SW_SHOWNORMAL);
      if (mode == Mode::OnTopJournalEveryTime) {
        if (auto w = pemka::IdentifyWindow(windows, h)) journal.Forget({*w});
      }
      double t1 = NowMs();
      apply.ChangeWindowStyle(h, false);
      undo.Click();
      double t2 = NowMs();
      bare.push_back(t1 - t0);
      pemka.push_back(t2 - t1);
      backend.DoEvents();
    }
    return std::pair{Median(bare), Median(pemka)};
  };
  auto measure = [&](HWND target, const char* where) {
    struct Row {
      Mode mode;
      const char* name;
    } const rows[] = {
        {Mode::Plain, "apply + undo:         "},
        {Mode::OnTopNoJournal, "on top, no journal:   "},
        {Mode::OnTopJournal, "on top, journal:      "},
        {Mode::OnTopJournalEveryTime, "on top, journal write:"},
    };
    std::printf("%s\n", where);
    for (const Row& row : rows) {
      const bool onTop = row.mode != Mode::Plain;
      controls.settings.chkAlwaysTop.SetValue(onTop ? 1 : 0);
      program.journal = row.mode == Mode::OnTopJournal || row.mode == Mode::OnTopJournalEveryTime
                            ? &journal
                            : nullptr;
      const auto [bare, pemka] = measureMode(target, row.mode);
      std::printf("  bare calls (floor):     median %8.3f ms\n", bare);
      std::printf("  %s  median %8.3f ms   ratio %.2f\n", row.name, pemka, pemka / bare);
    }
    RECT r{};
    GetWindowRect(target, &r);
    std::printf("  target after the last undo: %ld,%ld %ldx%ld\n", r.left, r.top, r.right - r.left,
                r.bottom - r.top);
    program.journal = nullptr;
  };

  HWND own = CreateTarget();
  measure(own, "a window of this thread:");
  DestroyWindow(own);

  OtherThreadTarget other;
  other.thread = CreateThread(nullptr, 0, TargetThread, &other, 0, nullptr);
  WaitForSingleObject(other.ready, INFINITE);
  measure(other.hwnd, "a window of another thread:");
  PostMessageW(other.hwnd, WM_CLOSE, 0, 0);
  WaitForSingleObject(other.thread, 5000);
  CloseHandle(other.thread);
  CloseHandle(other.ready);
  backend.DestroyFormWindow(form);
  journal.Close();
  DeleteFileA(journal.path().c_str());
  return 0;
}
