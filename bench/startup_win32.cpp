// Start-up benchmark: how long Pemka.exe takes from CreateProcess to a visible main window,
// against two floors started the same way: the bare window program (one window) and the
// same-windows program (the main window's child windows from its layout table, nothing else).
// They start in turn, each from a fresh copy in the temporary folder, so none profits from
// another's settings or order.
//
//   pemka_startup_bench --pemka-dir=<release folder> --bare=<pemka_bare_window.exe>
//                       [--same=<pemka_same_windows.exe>] [--runs=N]
//
// Prints the medians and spreads, Pemka's ratio to each floor and the size of Pemka.exe. Times
// are reported only.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_process.h"

namespace {

using pemka::bench::CopyFiles;
using pemka::bench::Join;
using pemka::bench::NewTempFolder;
using pemka::bench::NowMs;
using pemka::bench::Option;
using pemka::bench::RemoveFolder;
using pemka::bench::ToWindowsPath;
using pemka::bench::VisibleWindowOf;

constexpr wchar_t kPemkaTitle[] = L"Pemka v2.00";
constexpr wchar_t kBareTitle[] = L"Pemka bench bare window";
constexpr wchar_t kSameTitle[] = L"Pemka bench same windows";
constexpr double kGiveUpMs = 30000;

struct Program {
  const wchar_t* name;
  std::wstring sourceFolder;  // copied whole for each start
  std::wstring exeName;
  const wchar_t* title;
  std::vector<double> times;
};

// One start: from CreateProcess to the window being visible, in milliseconds.
std::optional<double> MeasureStart(const Program& p) {
  std::wstring folder = NewTempFolder();
  if (folder.empty() || !CopyFiles(p.sourceFolder, folder)) {
    std::fwprintf(stderr, L"bench: cannot copy %ls to a temporary folder\n",
                  p.sourceFolder.c_str());
    return std::nullopt;
  }
  std::wstring exe = Join(folder, p.exeName);
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  double start = NowMs();
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &si, &pi)) {
    std::fwprintf(stderr, L"bench: cannot start %ls (error %lu)\n", exe.c_str(), GetLastError());
    RemoveFolder(folder);
    return std::nullopt;
  }
  HWND hwnd = nullptr;
  double elapsed = 0;
  while (!(hwnd = VisibleWindowOf(pi.dwProcessId, p.title))) {
    elapsed = NowMs() - start;
    if (elapsed > kGiveUpMs || WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    Sleep(1);
  }
  elapsed = NowMs() - start;
  if (hwnd) PostMessageW(hwnd, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, 10000);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  RemoveFolder(folder);
  if (!hwnd) {
    std::fwprintf(stderr, L"bench: %ls showed no window titled \"%ls\"\n", p.name, p.title);
    return std::nullopt;
  }
  return elapsed;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  auto pemkaDir = Option(argc, argv, L"--pemka-dir=");
  auto bareExe = Option(argc, argv, L"--bare=");
  auto sameExe = Option(argc, argv, L"--same=");
  int runs = std::max(1, _wtoi(Option(argc, argv, L"--runs=").value_or(L"10").c_str()));
  if (!pemkaDir || !bareExe) {
    std::fwprintf(stderr,
                  L"usage: pemka_startup_bench --pemka-dir=<folder> --bare=<exe> [--same=<exe>] "
                  L"[--runs=N]\n");
    return 2;
  }
  auto floor = [](const wchar_t* name, const std::wstring& path, const wchar_t* title) {
    std::wstring exe = ToWindowsPath(path);
    size_t slash = exe.find_last_of(L'\\');
    return Program{name, exe.substr(0, slash), exe.substr(slash + 1), title, {}};
  };
  std::vector<Program> programs = {
      {L"Pemka", ToWindowsPath(*pemkaDir), L"Pemka.exe", kPemkaTitle, {}},
      floor(L"bare", *bareExe, kBareTitle),
  };
  if (sameExe) programs.push_back(floor(L"same", *sameExe, kSameTitle));
  const size_t n = programs.size();

  // One start of each first, not counted: it loads the system's DLLs into the cache.
  for (Program& p : programs) {
    if (!MeasureStart(p)) return 1;
  }
  for (int i = 0; i < runs; ++i) {
    // Turn which one goes first, so none always follows another.
    for (size_t k = 0; k < n; ++k) {
      Program& p = programs[(static_cast<size_t>(i) + k) % n];
      auto ms = MeasureStart(p);
      if (!ms) return 1;
      p.times.push_back(*ms);
    }
  }

  std::printf("Start-up to a visible window, %d runs each (median, min, max in ms):\n", runs);
  for (Program& p : programs) {
    std::printf("  %-6ls %8.1f %8.1f %8.1f\n", p.name, Median(p.times),
                *std::min_element(p.times.begin(), p.times.end()),
                *std::max_element(p.times.begin(), p.times.end()));
  }
  for (size_t k = 1; k < n; ++k) {
    std::printf("Ratio Pemka/%ls (medians): %.2f\n", programs[k].name,
                Median(programs[0].times) / Median(programs[k].times));
  }
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  std::wstring pemkaExe = Join(programs[0].sourceFolder, L"Pemka.exe");
  if (GetFileAttributesExW(pemkaExe.c_str(), GetFileExInfoStandard, &attributes)) {
    unsigned long long size =
        (static_cast<unsigned long long>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    std::printf("Pemka.exe: %llu bytes (%.1f KiB)\n", size, static_cast<double>(size) / 1024.0);
  }
  return 0;
}
