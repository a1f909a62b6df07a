// Hotkey benchmark. First the time from a hotkey typed (SendInput of Ctrl+Alt+F9 or Ctrl+Alt+F10,
// in turn) to the foreground window's new size as its own thread sees it: Pemka, with a preset of
// each key in its presets file, against the bare program that registers the same keys and calls
// SetWindowPos. Then the processor time of each while it idles (Pemka closed to the notification
// area, the bare program with its window shown): a program that waits on its messages uses next
// to none. Both started from fresh temporary copies; figures are reported, never asserted.
//
//   pemka_hotkey_bench --pemka-dir=<release folder> --bare=<pemka_bare_hotkey.exe>
//                      [--presses=N] [--idle-seconds=N]
#include <windows.h>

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
constexpr wchar_t kBareTitle[] = L"Pemka bench bare hotkeys";
constexpr char kPresets[] =
    "[Pemka]\r\nversion=1\r\nclose_to_tray=1\r\n"
    "[Preset]\r\nname=F9\r\nsize_mode=0\r\nwidth=640\r\nheight=400\r\nhotkey=Ctrl+Alt+F9\r\n"
    "[Preset]\r\nname=F10\r\nsize_mode=0\r\nwidth=700\r\nheight=450\r\nhotkey=Ctrl+Alt+F10\r\n";

// The foreground window the hotkeys size, on a thread of its own so that it answers while the
// main thread waits. It notes when it reaches the size it waits for.
struct Target {
  HWND hwnd = nullptr;
  std::atomic<int> wantWidth{0}, wantHeight{0};
  std::atomic<double> reachedMs{0};
  HANDLE reached = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};
Target target;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_WINDOWPOSCHANGED) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
    if (!(pos->flags & SWP_NOSIZE) && pos->cx == target.wantWidth && pos->cy == target.wantHeight) {
      target.reachedMs = NowMs();
      SetEvent(target.reached);
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void RunTarget(HANDLE ready) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = TargetProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"PemkaHotkeyBenchTarget";
  RegisterClassW(&wc);
  target.hwnd =
      CreateWindowExW(0, wc.lpszClassName, L"Hotkey bench target", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      100, 100, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
  SetEvent(ready);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
}

INPUT Key(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

// Types the hotkeys in turn and times each from the input to the target's new size; empty when
// a press found no answer.
std::vector<double> TimePresses(int presses) {
  std::vector<double> times;
  for (int i = 0; i < presses; ++i) {
    const bool second = i % 2 == 1;
    target.wantWidth = second ? 700 : 640;
    target.wantHeight = second ? 450 : 400;
    ResetEvent(target.reached);
    if (GetForegroundWindow() != target.hwnd) SetForegroundWindow(target.hwnd);
    const WORD key = second ? VK_F10 : VK_F9;
    INPUT inputs[] = {Key(VK_CONTROL, false), Key(VK_MENU, false), Key(key, false),
                      Key(key, true),         Key(VK_MENU, true),  Key(VK_CONTROL, true)};
    const double start = NowMs();
    SendInput(6, inputs, sizeof(INPUT));
    if (WaitForSingleObject(target.reached, 5000) != WAIT_OBJECT_0) {
      std::fwprintf(stderr, L"bench: press %d brought no new size\n", i);
      return {};
    }
    times.push_back(target.reachedMs - start);
    Sleep(20);  // the keys released everywhere before the next press
  }
  return times;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

HWND WindowOfClass(DWORD pid, const wchar_t* className) {
  HWND hwnd = nullptr;
  while ((hwnd = FindWindowExW(nullptr, hwnd, className, nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == pid) return hwnd;
  }
  return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  auto pemkaDir = Option(argc, argv, L"--pemka-dir=");
  auto bareExe = Option(argc, argv, L"--bare=");
  const int presses = Arg(argc, argv, L"--presses=", 40);
  const int idleSeconds = Arg(argc, argv, L"--idle-seconds=", 60);
  if (!pemkaDir || !bareExe || presses < 2) {
    std::fwprintf(stderr,
                  L"usage: pemka_hotkey_bench --pemka-dir=<folder> --bare=<exe> [--presses=N]"
                  L" [--idle-seconds=N]\n");
    return 2;
  }
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread(RunTarget, ready).detach();
  WaitForSingleObject(ready, 5000);
  if (!target.hwnd) return 1;

  const std::wstring bare = ToWindowsPath(*bareExe);
  const size_t slash = bare.find_last_of(L'\\');
  std::vector<double> bareTimes, pemkaTimes;
  double bareIdle = 0, pemkaIdle = 0;
  {
    Started program(bare.substr(0, slash), bare.substr(slash + 1), kBareTitle);
    if (!program.window()) {
      std::fwprintf(stderr, L"bench: the bare hotkey program showed no window\n");
      return 1;
    }
    bareTimes = TimePresses(presses);
    bareIdle = IdleProcessorMs(program.process(), idleSeconds);
  }
  {
    Started pemka(ToWindowsPath(*pemkaDir), L"Pemka.exe", kPemkaTitle,
                  {{L"presets.txt", kPresets}});
    if (!pemka.window()) {
      std::fwprintf(stderr, L"bench: Pemka showed no window\n");
      return 1;
    }
    pemkaTimes = TimePresses(presses);
    // Closed to the notification area; its hidden window ends it at the end.
    HWND resident = WindowOfClass(pemka.pid(), L"PemkaResident");
    PostMessageW(pemka.window(), WM_CLOSE, 0, 0);
    for (int i = 0; i < 500 && IsWindow(pemka.window()); ++i) Sleep(10);
    if (IsWindow(pemka.window()) || !resident ||
        WaitForSingleObject(pemka.process(), 0) != WAIT_TIMEOUT) {
      std::fwprintf(stderr, L"bench: Pemka did not stay in the notification area\n");
      return 1;
    }
    pemka.CloseWith(resident);
    Sleep(1000);
    pemkaIdle = IdleProcessorMs(pemka.process(), idleSeconds);
  }
  PostMessageW(target.hwnd, WM_CLOSE, 0, 0);
  if (bareTimes.empty() || pemkaTimes.empty()) return 1;

  const double bareMedian = Median(bareTimes), pemkaMedian = Median(pemkaTimes);
  std::printf("Hotkey to the foreground window's new size (%d presses each, in ms):\n", presses);
  std::printf("  %-34s median %7.2f   90%% %7.2f\n", "bare RegisterHotKey + SetWindowPos",
              bareMedian, Percentile(bareTimes, 0.9));
  std::printf("  %-34s median %7.2f   90%% %7.2f   ratio %.2f\n", "Pemka (a preset's hotkey)",
              pemkaMedian, Percentile(pemkaTimes, 0.9), pemkaMedian / bareMedian);
  std::printf("Processor time while idle for %d s (kernel + user, in ms):\n", idleSeconds);
  std::printf("  %-34s %7.1f\n", "bare hotkey program", bareIdle);
  std::printf("  %-34s %7.1f\n", "Pemka in the notification area", pemkaIdle);
  return 0;
}
