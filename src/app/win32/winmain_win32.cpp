// The program's entry point: start-up, the main window and the message loop.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "app/win32/command_line_win32.h"
#include "app/win32/resident_win32.h"
#include "commandline/command_arguments.h"
#include "foundation/change_journal.h"
#include "dialogs/about_dialog.h"
#include "dialogs/extensions_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/win32/common_dialog_win32.h"
#include "dialogs/win32/shell_win32.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/utf16_text.h"
#include "foundation/startup.h"
#include "foundation/win32/profile_option_file_win32.h"
#include "foundation/win32/system_function.h"
#include "foundation/win32/unique_handle.h"
#include "foundation/win32/window_system_win32.h"
#include "mainwindow/main_form.h"
#include "mainwindow/win32/tab_strip_win32.h"
#include "mainwindow/win32/window_hook_win32.h"
#include "presets/layouts_dialog.h"
#include "presets/presets_dialog.h"
#include "presets/win32/run_key_win32.h"
#include "selection/win32/highlight_frame_win32.h"

namespace pemka {
namespace {

// Per-monitor DPI awareness as the manifest asks for it; a system that refuses it (older
// Windows, Wine) keeps whatever awareness it gives, which is never fatal.
void EnableDpiAwareness() {
  const auto set = win32::Late<win32::kSetProcessDpiAwarenessContext>();
  if (set && set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
  if (set && set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) return;
  if (const auto setAware = win32::Late<win32::kSetProcessDPIAware>()) setAware();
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
    if (!journal_) StartJournal();
    OpenMain();
  }

  // The main window, made anew when it was closed to the notification area.
  void OpenMain() {
    if (main_) {
      if (HWND shown = backend_.WindowOf(main_->form())) {
        OpenIcon(shown);
        SetForegroundWindow(shown);
        return;
      }
    }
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
    Connect(hwnd);
    main_->Load(reinterpret_cast<WindowHandle>(hwnd), [this, hwnd] {
      backend_.UpdateCaption(main_->form());
      ShowWindow(hwnd, SW_SHOW);
      UpdateWindow(hwnd);
    });
    auto closing = main_->form().onQueryUnload;
    main_->form().onQueryUnload = [this, closing] {
      if (closing) closing();
      if (resident_) resident_->MainClosing();
    };
    if (resident_) {
      resident_->MainOpened();
      return;
    }
    resident_ = std::make_unique<Resident>(
        instance_, state_, windows_,
        ResidentHost{
            .main = [this] { return main_.get(); },
            .openMain = [this] { OpenMain(); },
            .closeMain =
                [this] {
                  if (HWND shown = main_ ? backend_.WindowOf(main_->form()) : nullptr)
                    PostMessageW(shown, WM_CLOSE, 0, 0);
                },
            .releaseMain = [this] { main_.reset(); },
            .quitWithLastWindow = [this](bool quit) { backend_.SetQuitOnLastWindow(quit); }});
    resident_->Start(ProgramFolder() + "\\");
    if (offerReset_ > 0) resident_->OfferReset(offerReset_);
    if (journalNotWritten_) resident_->JournalNotWritten();
  }

  // The journal of the windows changed, beside the settings file: read before the main window
  // opens, so that its first change is written to it.
  void StartJournal() {
    // A journal that cannot be written is told once, by the resident part once it is there.
    journal_ = std::make_unique<ChangeJournal>(SystemFiles(), ProgramFolder() + "\\", [this] {
      if (resident_)
        resident_->JournalNotWritten();
      else
        journalNotWritten_ = true;
    });
    const JournalContents last = journal_->Start(windows_);
    state_.journal = journal_.get();
    if (!last.closed) {
      for (const JournalEntry& e : journal_->contents().entries)
        if (e.done) ++offerReset_;
    }
  }
  // A normal end: the journal says so.
  void CloseJournal() {
    if (journal_) journal_->Close();
  }

  // The parts that live on Win32 only: the system menu's entries and the window hook on the main
  // window and the highlight frame, the dialogs, the shell and the frame itself.
  void Connect(HWND hwnd) {
    actions_ = {.activateApp = [this] { main_->Escape(); },
                .showOptions = [this] { ShowOptions(); },
                .showPresets = [this] { ShowPresets(); },
                .showAbout = [this] { ShowAbout(); },
                .showReadme = [this] { ShowReadme(AboutContextNow(), main_->form()); },
                .resetAll =
                    [this] {
                      if (resident_) resident_->ResetAll();
                    },
                .showExtensions = [this] { ShowExtensions(); },
                .menuWindow = hwnd};
    // The click-through warning names the ways to the reset there are.
    main_->switches().resetReach = [this] {
      return resident_ ? resident_->ReachOfReset() : ResetReach{};
    };
    MainHooks& hooks = main_->hooks;
    hooks.insertSystemMenu = [this, hwnd] { InsertSystemMenuEntries(hwnd, state_.productName); };
    hooks.installHook = [this, hwnd] { InstallHook(hwnd, actions_); };
    hooks.removeHook = [hwnd] { RemoveHook(hwnd); };
    hooks.showOptions = [this] { ShowOptions(); };
    hooks.showAbout = [this] { ShowAbout(); };
    // Each drag makes its frame with the thickness and colour of its time.
    main_->makeFrame = [this, hwnd] {
      return std::make_unique<Win32HighlightFrame>(
          hwnd, state_.lngBorderWidth, static_cast<std::uint32_t>(state_.lngBorderColor),
          [this](HWND frame) { InstallHook(frame, actions_); },
          [](HWND frame) { RemoveHook(frame); });
    };
  }

  void ShowOptions() {
    OptionsContext context{
        .program = state_,
        .options = options_,
        .windows = windows_,
        .mainWindow = reinterpret_cast<WindowHandle>(backend_.WindowOf(main_->form())),
        .listTimer = &main_->controls().Timer1,
        .makeColorDialog = [this] { return std::make_unique<Win32CommonDlg>(backend_); }};
    ShowOptionsDialog(context, backend_, &main_->form());
  }

  void ShowExtensions() {
    ExtensionsContext context{
        .program = state_,
        .options = options_,
        .windows = windows_,
        .mainWindow = reinterpret_cast<WindowHandle>(backend_.WindowOf(main_->form())),
        .applied = [this] { main_->FollowExtensions(); }};
    ShowExtensionsDialog(context, backend_, &main_->form());
  }

  void ShowPresets() {
    if (!resident_ || !resident_->store()) return;
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::wstring exePath = length > 0 && length < MAX_PATH ? exe : L"";
    PresetsContext context{
        .program = state_,
        .windows = windows_,
        .mainWindow = reinterpret_cast<WindowHandle>(backend_.WindowOf(main_->form())),
        .panel = &main_->controls().settings,
        .store = resident_->store(),
        .heldElsewhere = [this](Hotkey key) { return resident_->HeldElsewhere(key); },
        .saved = [this](const PresetBook& book) { resident_->Adopt(book); }};
    context.showLayouts = [this](PresetBook& book, formkit::Form& owner) {
      LayoutsContext layouts{
          .program = state_,
          .windows = windows_,
          .book = book,
          .heldElsewhere = [this](Hotkey key) { return resident_->HeldElsewhere(key); },
          .logLines =
              [this] {
                const auto& lines = resident_->ruleLog().lines();
                return std::vector<std::string>(lines.begin(), lines.end());
              },
          .restore = [this](const WindowLayout& layout) { resident_->RestoreLayoutNow(layout); }};
      ShowLayoutsDialog(layouts, backend_, &owner);
    };
    if (!exePath.empty()) {
      context.startsWithWindows = [exePath] { return StartsWithWindows(kRunValueName, exePath); };
      context.setStartWithWindows = [exePath](bool on) {
        return SetStartWithWindows(kRunValueName, exePath, on);
      };
    }
    resident_->SetDialogOpen(true);
    ShowPresetsDialog(context, backend_, &main_->form());
    if (resident_) resident_->SetDialogOpen(false);
  }

  AboutContext AboutContextNow() {
    return {.program = state_,
            .windows = windows_,
            .shell = shell_,
            .mainWindow = reinterpret_cast<WindowHandle>(backend_.WindowOf(main_->form())),
            .mainCaption = main_->form().caption,
            .programFolder = ProgramFolder(),
            .mailAddress = LoadResourceString(kIdsMailAddress),
            .webAddress = LoadResourceString(kIdsWebAddress)};
  }

  void ShowAbout() { ShowAboutDialog(AboutContextNow(), backend_, &main_->form()); }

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
  Win32Shell shell_;
  HookActions actions_;
  std::unique_ptr<ChangeJournal> journal_;
  std::size_t offerReset_ = 0;      // windows a run that did not end normally left changed
  bool journalNotWritten_ = false;  // the journal's start could not write it
  std::unique_ptr<MainForm> main_;
  // Before the main window's objects go: its callbacks reach them.
  std::unique_ptr<Resident> resident_;
  // Last, so it is released first, before the main window's models go.
  win32::UniqueHandle mutex_;
};

}  // namespace
}  // namespace pemka

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  pemka::EnableDpiAwareness();
  // Started with an option the program acts as a command and ends: no window, no settings. Other
  // arguments (a file dropped on the program) are ignored and the main window opens.
  if (std::vector<std::string> arguments = pemka::ProgramArguments();
      pemka::AsksForCommand(arguments)) {
    pemka::Win32WindowSystem windows;
    return pemka::RunCommandLine(arguments, windows);
  }
  // Before anything can reach the shell (links and the README are opened through it).
  pemka::ShellApartment com;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);

  pemka::ProgramState state;
  pemka::Win32WindowSystem windows;
  pemka::Win32StartupHost host(instance, state, windows);
  if (!pemka::Main(state, windows, host)) return 0;
  const int code = host.RunMessageLoop();
  host.CloseJournal();
  // A change given up on a window that did not answer must not arrive after Pemka has gone.
  windows.LeaveNoChangeBehind();
  return code;
}
