// Timing, argument and window helpers shared by the benchmarks.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace pemka::bench {

inline double NowMs() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The number after "--name=" on the command line, or the fallback.
inline int Arg(int argc, wchar_t** argv, const wchar_t* name, int fallback) {
  size_t n = wcslen(name);
  for (int i = 1; i < argc; ++i)
    if (wcsncmp(argv[i], name, n) == 0) return _wtoi(argv[i] + n);
  return fallback;
}

// Candidate windows for Pemka's list, owned by this process: visible, resizable, titled
// "Target window <n>".
inline std::vector<HWND> CreateCandidateWindows(int count, const wchar_t* className) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className;
  RegisterClassW(&wc);
  std::vector<HWND> windows;
  for (int i = 0; i < count; ++i) {
    std::wstring title = L"Target window " + std::to_wstring(i);
    windows.push_back(CreateWindowExW(0, className, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      10 + i % 200, 10 + i % 150, 200, 100, nullptr, nullptr,
                                      wc.hInstance, nullptr));
  }
  return windows;
}

// Windows of another process, as Pemka meets its targets (it never takes a window of its own
// process): this same benchmark started again with --host-windows=<kind> opens them on its main
// thread, serves their messages and closes them when told (WM_QUIT to that thread). The kinds:
// "list:<n>" n candidate windows as CreateCandidateWindows makes them; "drag" two windows,
// "target A" at (700, 100) and "target B" at (700, 400), 300 x 200.
inline int HostWindows(const std::wstring& kind) {
  std::vector<HWND> windows;
  if (kind.rfind(L"list:", 0) == 0) {
    windows = CreateCandidateWindows(_wtoi(kind.c_str() + 5), L"PemkaBenchForeignTarget");
  } else if (kind == L"drag") {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PemkaDragBenchTarget";
    RegisterClassW(&wc);
    for (auto [title, top] : {std::pair{L"target A", 100}, std::pair{L"target B", 400}})
      windows.push_back(CreateWindowExW(0, wc.lpszClassName, title,
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, top, 300, 200,
                                        nullptr, nullptr, wc.hInstance, nullptr));
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  for (HWND h : windows) DestroyWindow(h);
  return 0;
}

namespace detail {
inline BOOL CALLBACK CountWindowOf(HWND hwnd, LPARAM param) {
  auto* found = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == found->first && IsWindowVisible(hwnd)) found->second.push_back(hwnd);
  return TRUE;
}
}  // namespace detail

// The other process of HostWindows, started from this benchmark's own program; its windows once
// `count` are shown (none after a minute). It is told to close them when this goes.
class ForeignWindows {
 public:
  ForeignWindows(const std::wstring& kind, size_t count) {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(exe) + L"\" --host-windows=" + kind;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!CreateProcessW(exe, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &process_))
      return;
    std::pair<DWORD, std::vector<HWND>> found{process_.dwProcessId, {}};
    for (int wait = 0; wait < 6000; ++wait) {
      found.second.clear();
      EnumWindows(detail::CountWindowOf, reinterpret_cast<LPARAM>(&found));
      if (found.second.size() >= count) break;
      Sleep(10);
    }
    if (found.second.size() >= count) windows = std::move(found.second);
  }
  ~ForeignWindows() {
    if (!process_.hProcess) return;
    PostThreadMessageW(process_.dwThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(process_.hProcess, 30000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  ForeignWindows(const ForeignWindows&) = delete;
  ForeignWindows& operator=(const ForeignWindows&) = delete;

  std::vector<HWND> windows;  // in Z order, topmost first

 private:
  PROCESS_INFORMATION process_{};
};

}  // namespace pemka::bench
