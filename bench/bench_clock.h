// Timing, argument and window helpers shared by the benchmarks.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cstdlib>
#include <string>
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

}  // namespace pemka::bench
