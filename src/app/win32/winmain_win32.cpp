// The program's entry point: start-up, the main window and the message loop.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "foundation/utf16_text.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/startup.h"
#include "foundation/win32/profile_option_file_win32.h"
#include "foundation/win32/unique_handle.h"
#include "foundation/win32/window_system_win32.h"
#include "mainwindow/main_form.h"
#include "mainwindow/win32/tab_strip_win32.h"

namespace pemka {
namespace {

// Per-monitor DPI awareness as the manifest asks for it; a system that refuses it (older
// Windows, Wine) keeps whatever awareness it gives, which is never fatal.
void EnableDpiAwareness() {
  using SetContextFn = BOOL(WINAPI*)(HANDLE);
  auto set = reinterpret_cast<SetContextFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
  if (set && set(reinterpret_cast<HANDLE>(-4))) return;  // per-monitor v2
  if (set && set(reinterpret_cast<HANDLE>(-3))) return;  // per-monitor
  using SetAwareFn = BOOL(WINAPI*)();
  auto setAware = reinterpret_cast<SetAwareFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDPIAware")));
  if (setAware) setAware();
}

void CentreOnWorkArea(HWND hwnd) {
  RECT work{}, r{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(hwnd, &r);
  int x = work.left + ((work.right - work.left) - (r.right - r.left)) / 2;
  int y = work.top + ((work.bottom - work.top) - (r.bottom - r.top)) / 2;
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

class Win32StartupHost final : public StartupHost {
 public:
  Win32StartupHost(HINSTANCE instance, ProgramState& state, WindowSystem& windows)
      : instance_(instance),
        state_(state),
        windows_(windows),
        backend_(instance),
        options_(OptionFilePath(ProgramFolder())) {}

  std::string LoadResourceString(int id) override {
    const wchar_t* text = nullptr;
    int n = LoadStringW(instance_, static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    if (n <= 0 || !text) return {};
    return ToUtf8(
        std::u16string_view(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(n)));
  }

  // One named mutex per user session: the first instance holds it until it ends.
  bool AnotherInstanceRunning() override {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Pemka.SingleInstance");
    const bool existed = mutex && GetLastError() == ERROR_ALREADY_EXISTS;
    mutex_ = win32::Adopt<win32::UniqueHandle>(mutex);
    return existed;
  }

  void SetBusy(bool busy) override {
    backend_.SetAppPointer(busy ? formkit::Pointer::Hourglass : formkit::Pointer::Default, 0);
  }
  void DoEvents() override { backend_.DoEvents(); }

  void ShowMainWindow() override {
    main_ = std::make_unique<MainForm>(state_, options_, windows_, backend_, [this] {
      return std::make_unique<Win32TabStrip>(
          [this](const formkit::Control& c) { return backend_.WindowOf(c); });
    });
    // The caption is there from the start, so the window that first shows during the load
    // already carries the title by which a second start finds it.
    main_->form().caption = state_.appTitle;
    HWND hwnd = backend_.CreateFormWindow(
        main_->form(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0);
    if (!hwnd) return;
    CentreOnWorkArea(hwnd);  // the first start's place; a saved position replaces it
    main_->twipsPerPixel = 1440 / backend_.DpiOf(main_->form());
    main_->Load(reinterpret_cast<WindowHandle>(hwnd), [this, hwnd] {
      backend_.UpdateCaption(main_->form());
      ShowWindow(hwnd, SW_SHOW);
      UpdateWindow(hwnd);
    });
  }

  int RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      if (!backend_.PreTranslateMessage(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    return static_cast<int>(msg.wParam);
  }

 private:
  HINSTANCE instance_;
  ProgramState& state_;
  WindowSystem& windows_;
  formkit::Win32Backend backend_;
  ProfileOptionFile options_;
  std::unique_ptr<MainForm> main_;
  // Last, so it is released first, before the main window's models go.
  win32::UniqueHandle mutex_;
};

}  // namespace
}  // namespace pemka

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  pemka::EnableDpiAwareness();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);

  pemka::ProgramState state;
  pemka::Win32WindowSystem windows;
  pemka::Win32StartupHost host(instance, state, windows);
  if (!pemka::Main(state, windows, host)) return 0;
  return host.RunMessageLoop();
}
