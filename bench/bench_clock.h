// Timing and argument helpers shared by the in-process benchmarks.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cstdlib>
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

}  // namespace pemka::bench
