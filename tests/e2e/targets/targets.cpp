// pemka_targets.exe: opens foreign windows for the end-to-end tests and reports their state.
//
// Reads one command a line on stdin and answers with one line on stdout ("ok ..." or
// "err <reason>"). Every window runs on its own UI thread, so a hung window leaves the others
// (and this command loop) answering.
//
//   open <kind> [<alpha>] [at <x> <y> <w> <h>] [<title>]
//       kinds: resizable, dialog, button, mdi, layered <alpha>, hung, quitondestroy,
//              untitled, hidden, minmax (answers WM_GETMINMAXINFO with its own bounds:
//              at least 500 x 400, at most 600 x 450), quitonsize (once shown, destroys itself
//              when its size changes and ends its thread's loop on WM_DESTROY), titlespin (its
//              title changes about every millisecond: "<title> <counter>"), menubar (a
//              menu bar of long entries, which takes more rows as the window narrows), grid
//              (its client area snaps down to whole cells of 16 x 16 pixels, as a terminal's
//              character grid does), taskbar (a pop-up of the shell's task bar class
//              "Shell_TrayWnd", always on top, with a push button inside: child=), stubborn
//              (answers every change but takes no always-on-top state, no layered style and no
//              maximise or minimise from its system commands), and the kinds that work against a
//              caller once armed (see "arm"): blockminmax, blockposchanging, blockstylechanging,
//              blockqueryopen (answer WM_NULL at once, but block inside WM_GETMINMAXINFO,
//              WM_WINDOWPOSCHANGING, WM_STYLECHANGING, WM_QUERYOPEN), stopafterprobe (answers the
//              next WM_NULL, then stops its whole process with SIGSTOP, as a program stopped right
//              after it answered would be), splash (a small pop-up "<title> splash" that after
//              500 ms opens the main window "<title>" of the plain class at the place asked for
//              and closes itself), movesback (moved by anyone else, it moves itself back to the
//              place it opened at 300 ms later), wanders (moves itself one pixel to the right every
//              50 ms, back to where it opened after 200 steps, forever), titledlater (made
//              hidden as "Untitled"; 2 s later it takes the title given and shows itself, as a
//              program that names its window after its document does). The title is the rest of
//              the line (UTF-8, may hold spaces).
//   many <n> <title>    n resizable windows on one thread, titled "<title> 0001" ... (they
//                       overlap) -> ok count=<n> hwnds=<h1>,<h2>,...
//       -> ok hwnd=<decimal>                        (button, mdi: ... child=<decimal>)
//   state <hwnd>
//       -> ok alive=1 visible=1 rect=l,t,r,b style=0x... exstyle=0x... zoomed=0 iconic=0
//             alpha=<n or -1> thread=1 blocking=0 title=<utf-8>
//          ok alive=0                                (the window no longer exists)
//   hang <hwnd> <ms>    the window's thread stops pumping messages for <ms> milliseconds;
//                       answers once the thread has stopped
//   arm <hwnd> [<pid>]  a window of a block... kind blocks inside the next such message, a
//                       stopafterprobe window stops the Unix process <pid> (this program's own)
//                       after the next WM_NULL; either way its thread then waits, without
//                       pumping, for "wake" or for 30 seconds
//   wake <hwnd>         ends that wait (the process stopped by stopafterprobe must be let go
//                       with SIGCONT first)
//   close <hwnd>        posts WM_CLOSE and waits for the window to go -> ok closed=1|0
//   ping                -> ok
//   closeall            closes every window, ends every window's thread (a hung or armed one
//                       once it goes on, within 15 seconds in all) and waits until no window of
//                       the program is left; the program goes on as a new one would (the next
//                       window opens where the first one did) -> ok
//                       | err <what did not end or stayed>
//   quit                closes every window, ends every thread -> ok, then the program ends
//
// stdin reaching its end counts as quit, so a test program that dies takes this one along.
#include <windows.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr UINT kHangMessage = WM_APP + 1;
constexpr wchar_t kPlainClass[] = L"PemkaTargetWindow";
constexpr wchar_t kFrameClass[] = L"PemkaTargetMdiFrame";
constexpr wchar_t kMdiChildClass[] = L"PemkaTargetMdiChild";
// The class of the shell's task bar: a window of it stands in for the real one.
constexpr wchar_t kTaskBarClass[] = L"Shell_TrayWnd";
constexpr DWORD kCloseWaitMs = 5000;
// How long "closeall" waits in all for the windows' threads to end: longer than the hangs the
// tests give their windows.
constexpr DWORD kCloseAllWaitMs = 15000;

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

void Reply(const std::string& line) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
  FlushFileBuffers(GetStdHandle(STD_OUTPUT_HANDLE));
}

enum class Kind {
  kResizable,
  kDialog,
  kButton,
  kMdi,
  kLayered,
  kHung,
  kQuitOnDestroy,
  kUntitled,
  kHidden,
  kMinMax,
  kQuitOnSize,
  kTitleSpin,
  kMenuBar,
  kGrid,
  kTaskBar,
  kStubborn,
  kBlockMinMax,
  kBlockPosChanging,
  kBlockStyleChanging,
  kBlockQueryOpen,
  kStopAfterProbe,
  kSplash,
  kMovesBack,
  kWanders,
  kTitledLater
};

struct KindName {
  std::string_view name;
  Kind kind;
};

constexpr KindName kKinds[] = {
    {"resizable", Kind::kResizable},
    {"dialog", Kind::kDialog},
    {"button", Kind::kButton},
    {"mdi", Kind::kMdi},
    {"layered", Kind::kLayered},
    {"hung", Kind::kHung},
    {"quitondestroy", Kind::kQuitOnDestroy},
    {"untitled", Kind::kUntitled},
    {"hidden", Kind::kHidden},
    {"minmax", Kind::kMinMax},
    {"quitonsize", Kind::kQuitOnSize},
    {"titlespin", Kind::kTitleSpin},
    {"menubar", Kind::kMenuBar},
    {"grid", Kind::kGrid},
    {"taskbar", Kind::kTaskBar},
    {"stubborn", Kind::kStubborn},
    {"blockminmax", Kind::kBlockMinMax},
    {"blockposchanging", Kind::kBlockPosChanging},
    {"blockstylechanging", Kind::kBlockStyleChanging},
    {"blockqueryopen", Kind::kBlockQueryOpen},
    {"stopafterprobe", Kind::kStopAfterProbe},
    {"splash", Kind::kSplash},
    {"movesback", Kind::kMovesBack},
    {"wanders", Kind::kWanders},
    {"titledlater", Kind::kTitledLater},
};

// The timers of the kinds that move or open windows by themselves.
constexpr UINT_PTR kSplashTimer = 1, kMoveBackTimer = 2, kWanderTimer = 3, kTitleTimer = 4;

// How long an armed window blocks at most.
constexpr DWORD kBlockMs = 30000;

// The bounds a "minmax" window insists on.
constexpr POINT kMinTrack{500, 400};
constexpr POINT kMaxTrack{600, 450};
// The cell a "grid" window's client area is made of.
constexpr int kGridCell = 16;

// A "grid" window keeps whole cells: the size asked for loses what would be a part cell.
void SnapToGrid(HWND hwnd, WINDOWPOS& pos) {
  RECT window{}, client{};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  const int extraWidth = (window.right - window.left) - client.right;
  const int extraHeight = (window.bottom - window.top) - client.bottom;
  const int width = pos.cx - extraWidth, height = pos.cy - extraHeight;
  if (width > 0) pos.cx -= width % kGridCell;
  if (height > 0) pos.cy -= height % kGridCell;
}

struct OpenRequest {
  Kind kind = Kind::kResizable;
  BYTE alpha = 255;
  RECT place{};  // left, top, width, height
  std::wstring title;
};

// One window and the thread that owns it.
struct Target {
  OpenRequest request;
  HANDLE ready = nullptr;  // set once the window exists (or failed)
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  HWND hwnd = nullptr;
  HWND child = nullptr;  // the push button or the MDI child
  HWND mdiClient = nullptr;
  int count = 1;           // "many": how many windows
  std::vector<HWND> many;  // "many": every window
  std::string error;
  // The kinds that block once armed.
  std::atomic<bool> armed{false};
  std::atomic<bool> blocking{false};
  HANDLE wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  long unixPid = 0;          // stopafterprobe: its own process, as the system below Wine knows it
  unsigned wanderSteps = 0;  // wanders: the steps made
};

std::mutex g_targetsMutex;
std::vector<std::unique_ptr<Target>> g_targets;
int g_opened = 0;

// An armed window's thread waits here, without pumping messages, until "wake" or for kBlockMs.
void Block(Target& t) {
  t.blocking = true;
  WaitForSingleObject(t.wake, kBlockMs);
  t.blocking = false;
}

// Stops this whole process, as SIGSTOP from outside would: /bin/kill, started through Wine, with
// the process's own Unix id.
void StopOwnProcess(const Target& t) {
  std::wstring commandLine = L"/bin/kill -STOP " + std::to_wstring(t.unixPid);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // A Unix program comes back without real handles, and what Wine leaves in their place may be
  // the value of a live handle of this program (its input, say): nothing in `pi` is closed.
  if (t.unixPid > 0)
    CreateProcessW(L"Z:\\bin\\kill", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                   nullptr, &si, &pi);
}

// The armed window's own reaction to the message, if it is the one its kind blocks in.
void WorkAgainst(HWND hwnd, UINT msg) {
  auto* t = static_cast<Target*>(GetPropW(hwnd, L"PemkaTarget"));
  if (!t || !t->armed) return;
  const Kind kind = t->request.kind;
  const bool blocks = (kind == Kind::kBlockMinMax && msg == WM_GETMINMAXINFO) ||
                      (kind == Kind::kBlockPosChanging && msg == WM_WINDOWPOSCHANGING) ||
                      (kind == Kind::kBlockStyleChanging && msg == WM_STYLECHANGING) ||
                      (kind == Kind::kBlockQueryOpen && msg == WM_QUERYOPEN) ||
                      (kind == Kind::kStopAfterProbe && msg == WM_NULL);
  if (!blocks || !t->armed.exchange(false)) return;
  if (kind == Kind::kStopAfterProbe) {
    ReplyMessage(0);  // answered: the caller goes on as with any window that answers
    StopOwnProcess(*t);
  }
  Block(*t);
}

// The window procedure of the plain kinds and the MDI child; WM_DESTROY ends the thread's loop
// only for the kind that asks for it.
LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Each left click that reaches the window is counted, for the tests of what lets clicks
  // through.
  if (msg == WM_LBUTTONDOWN) {
    const auto n = reinterpret_cast<UINT_PTR>(GetPropW(hwnd, L"PemkaClicks"));
    SetPropW(hwnd, L"PemkaClicks", reinterpret_cast<HANDLE>(n + 1));
  }
  WorkAgainst(hwnd, msg);
  if (GetPropW(hwnd, L"PemkaStubborn")) {
    // Answers every change, but takes no always-on-top state, no layered style, and no
    // maximise or minimise from a system command.
    if (msg == WM_WINDOWPOSCHANGING) {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (!(pos->flags & SWP_NOZORDER) &&
          (pos->hwndInsertAfter == HWND_TOPMOST || pos->hwndInsertAfter == HWND_NOTOPMOST))
        pos->flags |= SWP_NOZORDER;
    }
    if (msg == WM_STYLECHANGING && wp == static_cast<WPARAM>(GWL_EXSTYLE))
      reinterpret_cast<STYLESTRUCT*>(lp)->styleNew &= ~WS_EX_LAYERED;
    if (msg == WM_SYSCOMMAND && ((wp & 0xFFF0) == SC_MAXIMIZE || (wp & 0xFFF0) == SC_MINIMIZE))
      return 0;
  }
  if (msg == WM_TIMER && wp == kSplashTimer) {
    KillTimer(hwnd, kSplashTimer);
    auto* t = static_cast<Target*>(GetPropW(hwnd, L"PemkaTarget"));
    const OpenRequest& r = t->request;
    HWND main = CreateWindowExW(0, kPlainClass, r.title.c_str(), WS_OVERLAPPEDWINDOW, r.place.left,
                                r.place.top, r.place.right, r.place.bottom, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ShowWindow(main, SW_SHOWNORMAL);
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_TIMER && wp == kTitleTimer) {
    KillTimer(hwnd, kTitleTimer);
    auto* t = static_cast<Target*>(GetPropW(hwnd, L"PemkaTarget"));
    SetWindowTextW(hwnd, t->request.title.c_str());
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return 0;
  }
  if (GetPropW(hwnd, L"PemkaMovesBack")) {
    auto* t = static_cast<Target*>(GetPropW(hwnd, L"PemkaTarget"));
    const RECT& home = t->request.place;
    if (msg == WM_WINDOWPOSCHANGED) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
      if (!(pos->flags & SWP_NOMOVE) && (pos->x != home.left || pos->y != home.top))
        SetTimer(hwnd, kMoveBackTimer, 300, nullptr);
    }
    if (msg == WM_TIMER && wp == kMoveBackTimer) {
      KillTimer(hwnd, kMoveBackTimer);
      SetWindowPos(hwnd, nullptr, home.left, home.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
  }
  if (msg == WM_TIMER && wp == kWanderTimer) {
    // One pixel to the right each time, back 200 pixels every 200 steps: never in one place.
    auto* t = static_cast<Target*>(GetPropW(hwnd, L"PemkaTarget"));
    const int step = static_cast<int>(++t->wanderSteps % 200);
    SetWindowPos(hwnd, nullptr, t->request.place.left + step, t->request.place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
  }
  if (msg == WM_DESTROY && GetPropW(hwnd, L"PemkaQuitOnDestroy")) {
    RemovePropW(hwnd, L"PemkaQuitOnDestroy");
    PostQuitMessage(0);
  }
  if (msg == WM_GETMINMAXINFO && GetPropW(hwnd, L"PemkaMinMax")) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lp);
    info->ptMinTrackSize = kMinTrack;
    info->ptMaxTrackSize = kMaxTrack;
    return 0;
  }
  if (msg == WM_WINDOWPOSCHANGING && GetPropW(hwnd, L"PemkaGrid") &&
      !(reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_NOSIZE))
    SnapToGrid(hwnd, *reinterpret_cast<WINDOWPOS*>(lp));
  // Armed once shown: a change of size from outside ends the window there and then.
  if (msg == WM_WINDOWPOSCHANGED && GetPropW(hwnd, L"PemkaQuitOnSize") &&
      !(reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_NOSIZE)) {
    RemovePropW(hwnd, L"PemkaQuitOnSize");
    DestroyWindow(hwnd);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  HWND client = reinterpret_cast<HWND>(GetPropW(hwnd, L"PemkaMdiClient"));
  if (msg == WM_CREATE) {
    CLIENTCREATESTRUCT ccs{};
    ccs.idFirstChild = 50000;
    client = CreateWindowExW(0, L"MDICLIENT", nullptr,
                             WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE, 0,
                             0, 0, 0, hwnd, nullptr, GetModuleHandleW(nullptr), &ccs);
    if (!client) return -1;
    SetPropW(hwnd, L"PemkaMdiClient", client);
    return 0;
  }
  if (msg == WM_NCDESTROY) RemovePropW(hwnd, L"PemkaMdiClient");
  return DefFrameProcW(hwnd, client, msg, wp, lp);
}

LRESULT CALLBACK MdiChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefMDIChildProcW(hwnd, msg, wp, lp);
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return TRUE;
  }
  return FALSE;
}

void RegisterClasses() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = kPlainClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = FrameProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  wc.lpszClassName = kFrameClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = MdiChildProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kMdiChildClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = PlainProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kTaskBarClass;
  RegisterClassExW(&wc);
}

// A dialog box of the system's dialog class: caption and system menu, no sizing border.
HWND CreateTargetDialog(const OpenRequest& r) {
  // DLGTEMPLATE, then the menu, class and title arrays (empty), all WORD-aligned.
  alignas(4) WORD buffer[16]{};
  auto* dlg = reinterpret_cast<DLGTEMPLATE*>(buffer);
  dlg->style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dlg->cdit = 0;
  HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dlg, nullptr, DialogProc, 0);
  if (!hwnd) return nullptr;
  SetWindowTextW(hwnd, r.title.c_str());
  SetWindowPos(hwnd, nullptr, r.place.left, r.place.top, r.place.right, r.place.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return hwnd;
}

bool CreateTargetWindows(Target& t) {
  const OpenRequest& r = t.request;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const wchar_t* title = r.title.c_str();
  DWORD exStyle = r.kind == Kind::kLayered ? WS_EX_LAYERED : 0;
  switch (r.kind) {
    case Kind::kDialog:
      t.hwnd = CreateTargetDialog(r);
      break;
    case Kind::kMdi: {
      t.hwnd = CreateWindowExW(0, kFrameClass, title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                               r.place.left, r.place.top, r.place.right, r.place.bottom, nullptr,
                               nullptr, instance, nullptr);
      if (!t.hwnd) break;
      t.mdiClient = reinterpret_cast<HWND>(GetPropW(t.hwnd, L"PemkaMdiClient"));
      MDICREATESTRUCTW mcs{};
      mcs.szClass = kMdiChildClass;
      mcs.szTitle = L"MDI child";
      mcs.hOwner = instance;
      mcs.x = 10;
      mcs.y = 10;
      mcs.cx = 200;
      mcs.cy = 120;
      mcs.style = WS_VISIBLE;
      t.child = reinterpret_cast<HWND>(
          SendMessageW(t.mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
      if (!t.child) t.error = "mdi child not created";
      break;
    }
    case Kind::kSplash: {
      const std::wstring splash = r.title + L" splash";
      t.hwnd = CreateWindowExW(0, kPlainClass, splash.c_str(), WS_POPUP | WS_BORDER, 100, 100, 240,
                               120, nullptr, nullptr, instance, nullptr);
      if (!t.hwnd) break;
      SetPropW(t.hwnd, L"PemkaTarget", &t);
      SetTimer(t.hwnd, kSplashTimer, 500, nullptr);
      break;
    }
    case Kind::kTaskBar:
      t.hwnd =
          CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTaskBarClass, title,
                          WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r.place.left, r.place.top,
                          r.place.right, r.place.bottom, nullptr, nullptr, instance, nullptr);
      if (!t.hwnd) break;
      t.child = CreateWindowExW(0, L"BUTTON", L"スタート", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 2,
                                2, 80, r.place.bottom - 4, t.hwnd, reinterpret_cast<HMENU>(1),
                                instance, nullptr);
      if (!t.child) t.error = "button not created";
      break;
    case Kind::kTitledLater:
      t.hwnd = CreateWindowExW(0, kPlainClass, L"Untitled", WS_OVERLAPPEDWINDOW, r.place.left,
                               r.place.top, r.place.right, r.place.bottom, nullptr, nullptr,
                               instance, nullptr);
      if (!t.hwnd) break;
      SetPropW(t.hwnd, L"PemkaTarget", &t);
      SetTimer(t.hwnd, kTitleTimer, 2000, nullptr);
      break;
    default:
      t.hwnd = CreateWindowExW(exStyle, kPlainClass, title, WS_OVERLAPPEDWINDOW, r.place.left,
                               r.place.top, r.place.right, r.place.bottom, nullptr, nullptr,
                               instance, nullptr);
      if (!t.hwnd) break;
      if (r.kind == Kind::kQuitOnDestroy || r.kind == Kind::kQuitOnSize)
        SetPropW(t.hwnd, L"PemkaQuitOnDestroy", t.hwnd);
      if (r.kind == Kind::kMinMax) {
        SetPropW(t.hwnd, L"PemkaMinMax", t.hwnd);
        // Placed again so that its own bounds hold from the start.
        SetWindowPos(t.hwnd, nullptr, r.place.left, r.place.top, r.place.right, r.place.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (r.kind == Kind::kLayered) SetLayeredWindowAttributes(t.hwnd, 0, r.alpha, LWA_ALPHA);
      if (r.kind == Kind::kStubborn) SetPropW(t.hwnd, L"PemkaStubborn", t.hwnd);
      SetPropW(t.hwnd, L"PemkaTarget", &t);
      if (r.kind == Kind::kMovesBack) SetPropW(t.hwnd, L"PemkaMovesBack", t.hwnd);
      if (r.kind == Kind::kWanders) SetTimer(t.hwnd, kWanderTimer, 50, nullptr);
      if (r.kind == Kind::kMenuBar) {
        HMENU menu = CreateMenu();
        for (const wchar_t* entry : {L"ファイル(&F)", L"編集(&E)", L"表示(&V)", L"書式(&O)",
                                     L"ツール(&T)", L"ウィンドウ(&W)", L"ヘルプ(&H)"})
          AppendMenuW(menu, MF_STRING, 1, entry);
        SetMenu(t.hwnd, menu);
      }
      if (r.kind == Kind::kGrid) {
        SetPropW(t.hwnd, L"PemkaGrid", t.hwnd);
        SetWindowPos(t.hwnd, nullptr, r.place.left, r.place.top, r.place.right, r.place.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      if (r.kind == Kind::kButton) {
        t.child =
            CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 120,
                            32, t.hwnd, reinterpret_cast<HMENU>(1), instance, nullptr);
        if (!t.child) t.error = "button not created";
      }
      break;
  }
  if (!t.hwnd) {
    t.error = "window not created (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  if (r.kind != Kind::kHidden && r.kind != Kind::kTitledLater) {
    ShowWindow(t.hwnd, SW_SHOWNORMAL);
    UpdateWindow(t.hwnd);
  }
  if (r.kind == Kind::kQuitOnSize) SetPropW(t.hwnd, L"PemkaQuitOnSize", t.hwnd);
  return t.error.empty();
}

// "many": every window on this thread, each shown.
bool CreateManyWindows(Target& t) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  for (int i = 0; i < t.count; ++i) {
    wchar_t number[16];
    swprintf(number, 16, L" %04d", i + 1);
    std::wstring title = t.request.title + number;
    HWND h = CreateWindowExW(
        0, kPlainClass, title.c_str(), WS_OVERLAPPEDWINDOW, t.request.place.left + (i % 40) * 8,
        t.request.place.top + (i % 25) * 8, 300, 200, nullptr, nullptr, instance, nullptr);
    if (!h) {
      t.error = "window " + std::to_string(i + 1) + " not created (error " +
                std::to_string(GetLastError()) + ")";
      return false;
    }
    ShowWindow(h, SW_SHOWNOACTIVATE);
    t.many.push_back(h);
  }
  t.hwnd = t.many.front();
  return true;
}

DWORD WINAPI TargetThread(void* param) {
  auto& t = *static_cast<Target*>(param);
  // Make sure the thread has a message queue before anyone posts to it.
  MSG msg;
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  bool ok = t.count > 1 ? CreateManyWindows(t) : CreateTargetWindows(t);
  SetEvent(t.ready);
  if (!ok) return 1;
  unsigned spin = 0;
  for (;;) {
    if (t.request.kind == Kind::kTitleSpin) {
      // A new title about every millisecond, while every message is still handled at once.
      if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT) == WAIT_TIMEOUT &&
          IsWindow(t.hwnd)) {
        std::wstring title = t.request.title + L" " + std::to_wstring(++spin);
        SetWindowTextW(t.hwnd, title.c_str());
      }
      // Every round asks for a message, as a program that handles its messages does: a thread
      // that has asked for none for 5 seconds and is not waiting for one counts as hung, to the
      // system and to Pemka, and this one is busy with its title between its waits.
      if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
      if (msg.message == WM_QUIT) break;
    } else if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      break;
    }
    if (msg.message == kHangMessage && msg.hwnd == nullptr) {
      // The hang: the sender waits for the event, then this thread sleeps without pumping.
      SetEvent(reinterpret_cast<HANDLE>(msg.lParam));
      Sleep(static_cast<DWORD>(msg.wParam));
      continue;
    }
    if (t.request.kind == Kind::kDialog && IsDialogMessageW(t.hwnd, &msg)) continue;
    if (t.request.kind == Kind::kMdi && TranslateMDISysAccel(t.mdiClient, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

Target* FindTarget(HWND hwnd) {
  std::lock_guard lock(g_targetsMutex);
  for (auto& t : g_targets) {
    if (t->hwnd == hwnd || t->child == hwnd) return t.get();
    for (HWND h : t->many)
      if (h == hwnd) return t.get();
  }
  return nullptr;
}

bool ThreadRunning(const Target& t) { return WaitForSingleObject(t.thread, 0) == WAIT_TIMEOUT; }

// Splits off the next word; returns an empty view when there is none.
std::string_view NextWord(std::string_view& rest) {
  size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  size_t end = rest.find(' ');
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return word;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view word) {
  T value{};
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || ptr != word.data() + word.size() || word.empty()) return std::nullopt;
  return value;
}

std::optional<HWND> ParseHwnd(std::string_view word) {
  auto n = ParseNumber<std::uintptr_t>(word);
  if (!n) return std::nullopt;
  return reinterpret_cast<HWND>(*n);
}

std::string HwndText(HWND hwnd) { return std::to_string(reinterpret_cast<std::uintptr_t>(hwnd)); }

std::string Hex(LONG_PTR value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "0x%08lx",
                static_cast<unsigned long>(static_cast<DWORD>(value)));
  return buffer;
}

std::string StartTarget(OpenRequest r, int count);

std::string Open(std::string_view rest) {
  OpenRequest r;
  std::string_view kindWord = NextWord(rest);
  bool known = false;
  for (const auto& k : kKinds) {
    if (k.name == kindWord) {
      r.kind = k.kind;
      known = true;
    }
  }
  if (!known) return "err unknown kind '" + std::string(kindWord) + "'";
  if (r.kind == Kind::kLayered) {
    auto alpha = ParseNumber<int>(NextWord(rest));
    if (!alpha || *alpha < 0 || *alpha > 255) return "err layered needs an alpha of 0..255";
    r.alpha = static_cast<BYTE>(*alpha);
  }
  int n = g_opened++;
  r.place = {60 + 40 * (n % 10), 60 + 30 * (n % 10), 400, 300};
  // "at x y w h" places the window; a title that merely starts with "at" stays a title.
  std::string_view probe = rest;
  if (NextWord(probe) == "at") {
    int values[4];
    bool placed = true;
    for (int& v : values) {
      auto parsed = ParseNumber<int>(NextWord(probe));
      placed = placed && parsed.has_value();
      v = parsed.value_or(0);
    }
    if (placed) {
      r.place = {values[0], values[1], values[2], values[3]};
      rest = probe;
    }
  }
  size_t start = rest.find_first_not_of(' ');
  std::string_view title =
      start == std::string_view::npos ? std::string_view{} : rest.substr(start);
  if (r.kind != Kind::kUntitled) r.title = Widen(title);

  return StartTarget(std::move(r), 1);
}

// Starts the thread that opens the window(s) and waits until they exist.
std::string StartTarget(OpenRequest r, int count) {
  auto target = std::make_unique<Target>();
  target->request = std::move(r);
  target->count = count;
  target->ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Target* t = target.get();
  {
    std::lock_guard lock(g_targetsMutex);
    g_targets.push_back(std::move(target));
  }
  t->thread = CreateThread(nullptr, 0, TargetThread, t, 0, &t->threadId);
  if (!t->thread) return "err thread not started";
  HANDLE waits[] = {t->ready, t->thread};
  WaitForMultipleObjects(2, waits, FALSE, INFINITE);
  if (!t->error.empty()) return "err " + t->error;
  std::string reply = "ok hwnd=" + HwndText(t->hwnd);
  if (t->child) reply += " child=" + HwndText(t->child);
  if (count > 1) {
    reply += " count=" + std::to_string(t->many.size()) + " hwnds=";
    for (size_t i = 0; i < t->many.size(); ++i) reply += (i ? "," : "") + HwndText(t->many[i]);
  }
  return reply;
}

std::string Many(std::string_view rest) {
  auto n = ParseNumber<int>(NextWord(rest));
  if (!n || *n < 2 || *n > 5000) return "err many needs a count of 2..5000";
  OpenRequest r;
  r.place = {20, 20, 300, 200};
  size_t start = rest.find_first_not_of(' ');
  r.title = Widen(start == std::string_view::npos ? std::string_view{} : rest.substr(start));
  return StartTarget(std::move(r), *n);
}

std::string State(std::string_view rest) {
  auto hwnd = ParseHwnd(NextWord(rest));
  if (!hwnd) return "err state needs a window handle";
  if (!IsWindow(*hwnd)) return "ok alive=0";
  RECT rc{};
  GetWindowRect(*hwnd, &rc);
  LONG_PTR exStyle = GetWindowLongPtrW(*hwnd, GWL_EXSTYLE);
  int alpha = -1;
  BYTE a = 0;
  DWORD flags = 0;
  if ((exStyle & WS_EX_LAYERED) && GetLayeredWindowAttributes(*hwnd, nullptr, &a, &flags) &&
      (flags & LWA_ALPHA)) {
    alpha = a;
  }
  // InternalGetWindowText sends no message, so it answers for a hung window too.
  wchar_t title[512];
  int len = InternalGetWindowText(*hwnd, title, 512);
  const Target* t = FindTarget(*hwnd);
  std::string reply = "ok alive=1";
  reply += " visible=" + std::to_string(IsWindowVisible(*hwnd) ? 1 : 0);
  reply += " rect=" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," +
           std::to_string(rc.right) + "," + std::to_string(rc.bottom);
  reply += " style=" + Hex(GetWindowLongPtrW(*hwnd, GWL_STYLE));
  reply += " exstyle=" + Hex(exStyle);
  reply += " zoomed=" + std::to_string(IsZoomed(*hwnd) ? 1 : 0);
  reply += " iconic=" + std::to_string(IsIconic(*hwnd) ? 1 : 0);
  reply += " alpha=" + std::to_string(alpha);
  reply += " thread=" + std::to_string(t && ThreadRunning(*t) ? 1 : 0);
  reply += " blocking=" + std::to_string(t && t->blocking ? 1 : 0);
  reply += " clicks=" + std::to_string(reinterpret_cast<UINT_PTR>(GetPropW(*hwnd, L"PemkaClicks")));
  reply += " title=" + Narrow(std::wstring_view(title, len > 0 ? static_cast<size_t>(len) : 0));
  return reply;
}

std::string Hang(std::string_view rest) {
  auto hwnd = ParseHwnd(NextWord(rest));
  auto ms = ParseNumber<DWORD>(NextWord(rest));
  if (!hwnd || !ms) return "err hang needs a window handle and milliseconds";
  Target* t = FindTarget(*hwnd);
  if (!t || !ThreadRunning(*t)) return "err not a window of a running target thread";
  HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!PostThreadMessageW(t->threadId, kHangMessage, *ms, reinterpret_cast<LPARAM>(started))) {
    CloseHandle(started);
    return "err could not post to the window's thread";
  }
  HANDLE waits[] = {started, t->thread};
  DWORD r = WaitForMultipleObjects(2, waits, FALSE, kCloseWaitMs);
  // The event stays alive until the thread has used it: it is set before the sleep.
  CloseHandle(started);
  return r == WAIT_OBJECT_0 ? "ok" : "err the window's thread did not take the hang";
}

std::string Arm(std::string_view rest) {
  auto hwnd = ParseHwnd(NextWord(rest));
  if (!hwnd) return "err arm needs a window handle";
  Target* t = FindTarget(*hwnd);
  if (!t || t->request.kind < Kind::kBlockMinMax) return "err not a window that can be armed";
  if (t->request.kind == Kind::kStopAfterProbe) {
    // Its own Unix id comes from the caller: under Wine, /proc/self opened by this program would
    // be opened by the Wine server, and name that.
    auto pid = ParseNumber<long>(NextWord(rest));
    if (!pid || *pid <= 0) return "err arm of stopafterprobe needs its Unix process id";
    t->unixPid = *pid;
  }
  ResetEvent(t->wake);
  t->armed = true;
  return "ok";
}

std::string Wake(std::string_view rest) {
  auto hwnd = ParseHwnd(NextWord(rest));
  if (!hwnd) return "err wake needs a window handle";
  Target* t = FindTarget(*hwnd);
  if (!t) return "err not a target window";
  t->armed = false;
  SetEvent(t->wake);
  return "ok";
}

std::string Close(std::string_view rest) {
  auto hwnd = ParseHwnd(NextWord(rest));
  if (!hwnd) return "err close needs a window handle";
  if (!IsWindow(*hwnd)) return "ok closed=1";
  PostMessageW(*hwnd, WM_CLOSE, 0, 0);
  DWORD start = GetTickCount();
  while (IsWindow(*hwnd) && GetTickCount() - start < kCloseWaitMs) Sleep(5);
  return IsWindow(*hwnd) ? "ok closed=0" : "ok closed=1";
}

BOOL CALLBACK CountOwnWindow(HWND hwnd, LPARAM param) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId()) ++*reinterpret_cast<int*>(param);
  return TRUE;
}

// The top-level windows of this program, hidden ones too.
int OwnWindows() {
  int count = 0;
  EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Closes every window and ends every window's thread: a hung thread ends once its hang is over,
// an armed one is woken and no longer blocks. A thread that has not ended after waitMs in all
// keeps its target (its window procedure still reads it). Empty when every thread ended and no
// window is left; else what stayed.
std::string CloseAll(DWORD waitMs) {
  std::lock_guard lock(g_targetsMutex);
  for (auto& t : g_targets) {
    t->armed = false;
    SetEvent(t->wake);
    if (t->hwnd && IsWindow(t->hwnd)) PostMessageW(t->hwnd, WM_CLOSE, 0, 0);
    for (HWND h : t->many)
      if (IsWindow(h)) PostMessageW(h, WM_CLOSE, 0, 0);
    // Also ends the loop of a thread whose window is already gone, and takes along the windows
    // a thread opened by itself (the splash's main window).
    PostThreadMessageW(t->threadId, WM_QUIT, 0, 0);
  }
  const DWORD start = GetTickCount();
  auto left = [&] {
    const DWORD spent = GetTickCount() - start;
    return spent < waitMs ? waitMs - spent : 0;
  };
  std::vector<std::unique_ptr<Target>> running;
  for (auto& t : g_targets) {
    if (t->thread && WaitForSingleObject(t->thread, left()) != WAIT_OBJECT_0) {
      running.push_back(std::move(t));
      continue;
    }
    if (t->thread) CloseHandle(t->thread);
    CloseHandle(t->ready);
    CloseHandle(t->wake);
  }
  g_targets = std::move(running);
  g_opened = 0;
  // The windows of an ended thread go with it; the wait covers the system's own pace.
  while (OwnWindows() > 0 && left() > 0) Sleep(5);
  std::string stayed;
  if (!g_targets.empty()) stayed = std::to_string(g_targets.size()) + " window threads did not end";
  if (const int windows = OwnWindows())
    stayed += (stayed.empty() ? "" : ", ") + std::to_string(windows) + " windows stayed";
  return stayed;
}

std::string Execute(std::string_view line) {
  std::string_view rest = line;
  std::string_view command = NextWord(rest);
  if (command == "open") return Open(rest);
  if (command == "state") return State(rest);
  if (command == "hang") return Hang(rest);
  if (command == "arm") return Arm(rest);
  if (command == "wake") return Wake(rest);
  if (command == "many") return Many(rest);
  if (command == "close") return Close(rest);
  if (command == "ping") return "ok";
  if (command == "closeall") {
    const std::string stayed = CloseAll(kCloseAllWaitMs);
    return stayed.empty() ? "ok" : "err " + stayed;
  }
  return "err unknown command '" + std::string(command) + "'";
}

// Reads stdin a line at a time; false at its end.
bool ReadLine(std::string& line) {
  static std::string pending;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  for (;;) {
    size_t eol = pending.find('\n');
    if (eol != std::string::npos) {
      line = pending.substr(0, eol);
      pending.erase(0, eol + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    char buffer[512];
    DWORD got = 0;
    if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr) || got == 0) return false;
    pending.append(buffer, got);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  RegisterClasses();
  std::string line;
  while (ReadLine(line)) {
    if (line.empty()) continue;
    if (line == "quit") {
      // A hung thread may not come back in time; the program ends anyway.
      CloseAll(kCloseWaitMs);
      Reply("ok");
      return 0;
    }
    Reply(Execute(line));
  }
  CloseAll(kCloseWaitMs);
  return 0;
}
