// Memory benchmark: the resident size (working set) and committed bytes of Pemka.exe against the
// bare window program, both started from fresh temporary copies; then Pemka's after 100 and 200
// rebuilds of its window list, each a full refill (one candidate window changes its title before
// every press of the list's refresh button). Sizes are reported, never asserted.
//
//   pemka_memory_bench --pemka-dir=<release folder> --bare=<pemka_bare_window.exe>
//                      [--windows=N] [--rebuilds=N]
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_process.h"

namespace {

using namespace pemka::bench;

constexpr wchar_t kPemkaTitle[] = L"Pemka v2.00";
constexpr wchar_t kBareTitle[] = L"Pemka bench bare window";

struct Sizes {
  double workingSetKiB = 0;
  double pagefileKiB = 0;
};

Sizes SizesOf(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return {};
  return {static_cast<double>(counters.WorkingSetSize) / 1024.0,
          static_cast<double>(counters.PagefileUsage) / 1024.0};
}

void Print(const char* what, const Sizes& s, const Sizes& floor) {
  std::printf("  %-32s working set %8.0f KiB (%.2fx)   pagefile %8.0f KiB (%.2fx)\n", what,
              s.workingSetKiB, floor.workingSetKiB > 0 ? s.workingSetKiB / floor.workingSetKiB : 0,
              s.pagefileKiB, floor.pagefileKiB > 0 ? s.pagefileKiB / floor.pagefileKiB : 0);
}

struct FindByText {
  const wchar_t* text;
  HWND found;
};

BOOL CALLBACK MatchText(HWND child, LPARAM data) {
  auto* find = reinterpret_cast<FindByText*>(data);
  wchar_t text[64];
  GetWindowTextW(child, text, 64);
  if (std::wcscmp(text, find->text) != 0) return TRUE;
  find->found = child;
  return FALSE;
}

// The visible list that shows the candidate windows (the one listing "Target window 1").
BOOL CALLBACK WindowListBox(HWND child, LPARAM data) {
  wchar_t name[32];
  GetClassNameW(child, name, 32);
  if (_wcsicmp(name, L"ListBox") != 0 || !IsWindowVisible(child)) return TRUE;
  if (SendMessageW(child, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(L"Target window 1")) == LB_ERR)
    return TRUE;
  *reinterpret_cast<HWND*>(data) = child;
  return FALSE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  auto pemkaDir = Option(argc, argv, L"--pemka-dir=");
  auto bareExe = Option(argc, argv, L"--bare=");
  int windowCount = Arg(argc, argv, L"--windows=", 200);
  int rebuilds = Arg(argc, argv, L"--rebuilds=", 100);
  if (!pemkaDir || !bareExe) {
    std::fwprintf(stderr,
                  L"usage: pemka_memory_bench --pemka-dir=<folder> --bare=<exe>"
                  L" [--windows=N] [--rebuilds=N]\n");
    return 2;
  }

  // Candidate windows for Pemka's list, owned by this process.
  std::vector<HWND> targets = CreateCandidateWindows(windowCount, L"PemkaMemoryBenchTarget");

  std::wstring bare = ToWindowsPath(*bareExe);
  size_t slash = bare.find_last_of(L'\\');
  Sizes floor;
  {
    Started program(bare.substr(0, slash), bare.substr(slash + 1), kBareTitle);
    if (!program.window()) {
      std::fwprintf(stderr, L"bench: the bare window program showed no window\n");
      return 1;
    }
    floor = SizesOf(program.process());
  }

  // Pemka opens on its list page, where the refresh button rebuilds the list.
  Started pemka(ToWindowsPath(*pemkaDir), L"Pemka.exe", kPemkaTitle,
                {{L"option.ini", "[APP]\r\nSELECT=2\r\n"}});
  if (!pemka.window()) {
    std::fwprintf(stderr, L"bench: Pemka showed no window\n");
    return 1;
  }
  FindByText find{L"更新(&D)", nullptr};
  EnumChildWindows(pemka.window(), MatchText, reinterpret_cast<LPARAM>(&find));
  if (!find.found) {
    std::fwprintf(stderr, L"bench: Pemka's list refresh button was not found\n");
    return 1;
  }

  std::printf("Memory after start-up and after list rebuilds (%d candidate windows):\n",
              windowCount);
  Print("bare window program (floor)", floor, floor);
  Print("Pemka after start-up", SizesOf(pemka.process()), floor);
  for (int round = 1; round <= 2; ++round) {
    for (int i = 0; i < rebuilds; ++i) {
      std::wstring title = L"Target window 0 (" + std::to_wstring(round * rebuilds + i) + L")";
      SetWindowTextW(targets[0], title.c_str());
      DWORD_PTR result = 0;
      SendMessageTimeoutW(find.found, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
    }
    Sleep(200);
    // Each press refilled the list: the last title given is listed.
    HWND list = nullptr;
    EnumChildWindows(pemka.window(), WindowListBox, reinterpret_cast<LPARAM>(&list));
    std::wstring last =
        L"Target window 0 (" + std::to_wstring(round * rebuilds + rebuilds - 1) + L")";
    if (!list || SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(last.c_str())) == LB_ERR) {
      std::fwprintf(stderr, L"bench: Pemka's list did not follow the rebuilds\n");
      return 1;
    }
    std::string what = "Pemka after " + std::to_string(round * rebuilds) + " rebuilds";
    Print(what.c_str(), SizesOf(pemka.process()), floor);
  }
  for (HWND h : targets) DestroyWindow(h);
  return 0;
}
