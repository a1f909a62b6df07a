// The resident pieces on the real system: global hotkeys registered and the keys another program
// holds reported by name (and taken once free), the notification icon added, taken away and
// brought back after the task bar restarts, and the Run key's value written and removed.
#include <windows.h>

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "presets/win32/hotkeys_win32.h"
#include "presets/win32/notify_icon_win32.h"
#include "presets/win32/run_key_win32.h"

namespace pemka {
namespace {

// A hidden top-level window of the test's own, which receives what the pieces send it.
class PlainWindow {
 public:
  PlainWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PemkaResidentTest";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"resident", WS_POPUP, 0, 0, 10, 10, nullptr,
                           nullptr, wc.hInstance, nullptr);
  }
  ~PlainWindow() { DestroyWindow(hwnd); }
  HWND hwnd;
};

constexpr Hotkey kKey{0x7A, kModControl | kModAlt};  // Ctrl+Alt+F11
constexpr wchar_t kHoldEnv[] = L"PEMKA_HOLD_HOTKEY";

// Run in a second process by HotkeyClash: holds kKey until the test sets the event named in the
// variable.
TEST(HotkeyHolder, HoldsTheKeyUntilReleased) {
  wchar_t name[128] = {};
  if (!GetEnvironmentVariableW(kHoldEnv, name, 128)) GTEST_SKIP() << "run by HotkeyClash only";
  PlainWindow window;
  ASSERT_TRUE(RegisterHotKey(window.hwnd, 1, MOD_CONTROL | MOD_ALT, kKey.key));
  HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, (std::wstring(name) + L".held").c_str());
  HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, (std::wstring(name) + L".release").c_str());
  ASSERT_TRUE(held && release);
  SetEvent(held);
  WaitForSingleObject(release, 30000);
  UnregisterHotKey(window.hwnd, 1);
  CloseHandle(held);
  CloseHandle(release);
}

// The holder: this test program, started again for HotkeyHolder alone.
class Holder {
 public:
  Holder() {
    const std::wstring name = L"PemkaHotkeyHolder" + std::to_wstring(GetCurrentProcessId());
    held_ = CreateEventW(nullptr, TRUE, FALSE, (name + L".held").c_str());
    release_ = CreateEventW(nullptr, TRUE, FALSE, (name + L".release").c_str());
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(exe) + L"\" --gtest_filter=HotkeyHolder.*";
    SetEnvironmentVariableW(kHoldEnv, name.c_str());
    STARTUPINFOW si{sizeof si};
    started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &si, &process_);
    SetEnvironmentVariableW(kHoldEnv, nullptr);
  }
  bool Holding() { return started_ && WaitForSingleObject(held_, 20000) == WAIT_OBJECT_0; }
  void Release() {
    SetEvent(release_);
    if (started_) WaitForSingleObject(process_.hProcess, 20000);
  }
  ~Holder() {
    Release();
    if (started_) {
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
    }
    CloseHandle(held_);
    CloseHandle(release_);
  }

 private:
  HANDLE held_, release_;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

TEST(Hotkeys, RegisteredKeysAreHeldUntilTakenAway) {
  PlainWindow window, other;
  HotkeyRegistration registration(window.hwnd);
  EXPECT_TRUE(registration
                  .Register({{1, kKey, "プリセット「録画」"},
                             {2, {}, "キーなし"},
                             {3, {'Z', kModControl | kModAlt | kModShift}, "元に戻す"}})
                  .empty());
  EXPECT_EQ(registration.registered(), (std::vector<int>{1, 3}));
  // Held: nobody else gets the key.
  EXPECT_FALSE(RegisterHotKey(other.hwnd, 9, MOD_CONTROL | MOD_ALT, kKey.key));
  registration.UnregisterAll();
  EXPECT_TRUE(RegisterHotKey(other.hwnd, 9, MOD_CONTROL | MOD_ALT, kKey.key));
  UnregisterHotKey(other.hwnd, 9);
}

TEST(Hotkeys, AKeyAnotherProgramHoldsIsNamedAndTakenOnceFree) {
  Holder holder;
  ASSERT_TRUE(holder.Holding());
  PlainWindow window;
  HotkeyRegistration registration(window.hwnd);
  const std::vector<std::string> refused = registration.Register(
      {{1, kKey, "プリセット「録画」"}, {2, {'Q', kModControl | kModAlt}, "元に戻す"}});
  EXPECT_EQ(refused, (std::vector<std::string>{"Ctrl+Alt+F11(プリセット「録画」)"}));
  EXPECT_EQ(registration.registered(), (std::vector<int>{2}));
  const std::string report = HotkeyClashReport(refused);
  EXPECT_NE(report.find("Ctrl+Alt+F11(プリセット「録画」)"), std::string::npos);
  EXPECT_NE(report.find("他のプログラム"), std::string::npos);

  holder.Release();
  EXPECT_TRUE(registration.Register({{1, kKey, "プリセット「録画」"}}).empty());
  EXPECT_EQ(registration.registered(), (std::vector<int>{1}));
}

// Whether the shell knows the icon: a change of an icon it does not have fails.
bool ShellKnows(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = 1;
  data.uFlags = NIF_TIP;
  lstrcpyW(data.szTip, L"probe");
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST(NotifyIconTest, AddedRemovedAndBackAfterTheTaskBarRestarts) {
  PlainWindow window;
  HICON icon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  {
    NotifyIcon tray(window.hwnd, WM_APP + 7, icon, "Pemka");
    EXPECT_FALSE(ShellKnows(window.hwnd));
    ASSERT_TRUE(tray.Add());
    EXPECT_TRUE(tray.shown());
    EXPECT_TRUE(ShellKnows(window.hwnd));

    // A restarted task bar has forgotten every icon.
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof gone;
    gone.hWnd = window.hwnd;
    gone.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    EXPECT_FALSE(ShellKnows(window.hwnd));
    tray.TaskbarCreated();
    EXPECT_TRUE(ShellKnows(window.hwnd));
    EXPECT_NE(NotifyIcon::TaskbarCreatedMessage(), 0u);
    EXPECT_TRUE(tray.ShowBalloon("プリセット「録画」", "前面のウィンドウが応答しません。", true));

    tray.Remove();
    EXPECT_FALSE(tray.shown());
    EXPECT_FALSE(ShellKnows(window.hwnd));
    // Not shown: the task bar's restart brings nothing back.
    tray.TaskbarCreated();
    EXPECT_FALSE(ShellKnows(window.hwnd));
    ASSERT_TRUE(tray.Add());
  }
  // Gone with its owner object.
  EXPECT_FALSE(ShellKnows(window.hwnd));
}

std::wstring RunValue(const wchar_t* name) {
  wchar_t value[1024] = {};
  DWORD size = sizeof value - sizeof(wchar_t);
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKeyPath, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS)
    return L"<none>";
  return value;
}

TEST(RunKeyTest, TheValueIsWrittenQuotedAndRemovedAgain) {
  const wchar_t* name = L"PemkaRunKeyTest";
  const std::wstring exe = L"C:\\Program Files\\ペムカ\\Pemka.exe";
  SetStartWithWindows(name, exe, false);
  EXPECT_FALSE(StartsWithWindows(name, exe));

  ASSERT_TRUE(SetStartWithWindows(name, exe, true));
  EXPECT_EQ(RunValue(name), L"\"C:\\Program Files\\ペムカ\\Pemka.exe\"");
  EXPECT_TRUE(StartsWithWindows(name, exe));
  // Another copy of the program is not this one.
  EXPECT_FALSE(StartsWithWindows(name, L"D:\\Pemka.exe"));

  ASSERT_TRUE(SetStartWithWindows(name, exe, false));
  EXPECT_EQ(RunValue(name), L"<none>");
  EXPECT_FALSE(StartsWithWindows(name, exe));
  // Switching off what is off is no failure.
  EXPECT_TRUE(SetStartWithWindows(name, exe, false));
}

}  // namespace
}  // namespace pemka
