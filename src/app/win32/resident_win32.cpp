#include "app/win32/resident_win32.h"

#include <algorithm>

#include "adjustment/change_reset.h"
#include "foundation/change_journal.h"
#include "foundation/win32/wide_text.h"
#include "foundation/win32/system_function.h"
#include "foundation/win_constants.h"

namespace pemka {

namespace {

constexpr wchar_t kClass[] = L"PemkaResident";
constexpr UINT kIconMessage = WM_APP + 1;
constexpr UINT kReleaseMain = WM_APP + 2;
constexpr UINT kOpenMain = WM_APP + 3;
// The journal could not be written: told once the change in hand is over.
constexpr UINT kTellJournal = WM_APP + 4;
// The system's reports on windows wait in a queue for this message.
constexpr UINT kTakeWindowEvents = WM_APP + 5;
// Without its hidden window the resident part has no hotkeys, no icon and no rules.
constexpr char kNoResidentWindow[] =
    "ホットキー、通知領域のアイコンとレイアウトの自動適用を使えません"
    "（非表示のウィンドウを作成できませんでした）。";
// Hotkey ids: the actions from 1, the presets from 100 in their order.
constexpr int kActionId = 1;
constexpr int kPresetId = 100;
constexpr int kLayoutId = 900;
constexpr int kProbeId = 99;
// Timers: the window a rule waits for first; the displays settling after a change.
constexpr UINT_PTR kRuleTimer = 1, kDisplayTimer = 2;
// How long the displays must stay unchanged before the layouts go back on them.
constexpr UINT kDisplaySettleMs = 1500;
// The icon menu's commands.
constexpr UINT kMenuOpen = 1, kMenuPause = 2, kMenuQuit = 3, kMenuReset = 4, kMenuPreset = 1000,
               kMenuLayout = 2000;

}  // namespace

Resident::Resident(HINSTANCE instance, ProgramState& program, WindowSystem& windows,
                   ResidentHost host)
    : instance_(instance),
      program_(program),
      windows_(windows),
      host_(std::move(host)),
      runner_(windows, program),
      // The journal starts before the main window, which makes the resident part.
      watcher_(windows, log_, program.journal) {
  log_.clockText = [] {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char text[16];
    wsprintfA(text, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
    return std::string(text);
  };
  WNDCLASSW wc{};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.lpszClassName = kClass;
  // The class is there already when a resident part was made before in this run.
  const bool registered = RegisterClassW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  // A hidden top-level window: it gets WM_HOTKEY and the task bar's broadcast, which a
  // message-only window would not.
  // It is minimised, so that while it carries the program's title (the main window closed) a
  // second start's hand-over, which opens the window of that title, asks it to open
  // (WM_QUERYOPEN): it refuses and shows the main window instead.
  if (registered)
    window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClass, L"", WS_POPUP | WS_MINIMIZE, 0, 0, 0, 0,
                              nullptr, nullptr, instance, this);
  // No hotkeys and no icon on a window that is not there: Start says so.
  if (window_) {
    keys_ = std::make_unique<HotkeyRegistration>(window_);
    icon_ = std::make_unique<NotifyIcon>(window_, kIconMessage,
                                         LoadIconW(instance, MAKEINTRESOURCEW(kIdiProgram)),
                                         program.appTitle);
  }
  runner_.record = [this](UndoStep step) { RecordStep(std::move(step)); };
  runner_.resetAll = [this] { ResetAll(); };
  runner_.undo = [this] {
    if (MainForm* main = host_.main()) {
      // As the undo button.
      main->undo().Click();
      return;
    }
    const UndoWalk walk = UndoNextStep(windows_, parkedHistory_);
    if (walk == UndoWalk::Gone) {
      Tell(program_.appTitle, kUndoNotFound, true);
    } else if (walk == UndoWalk::NotAnswering) {
      // Kept for a later try, as the undo button keeps it.
      Tell(program_.appTitle, kUndoNotAnswering, true);
    }
  };
}

Resident::~Resident() {
  hook_.reset();
  if (sessionNotices_) {
    if (auto unregister = win32::Late<win32::kWTSUnRegisterSessionNotification>())
      unregister(window_);
  }
  keys_.reset();
  icon_.reset();
  if (window_) DestroyWindow(window_);
}

void Resident::Start(const std::string& folder) {
  store_ = std::make_unique<PresetStore>(SystemFiles(), folder);
  PresetLoad load = store_->Load();
  book_ = std::move(load.book);
  if (!load.notice.empty()) Tell(program_.appTitle, load.notice, true);
  if (!window_) Tell(program_.appTitle, kNoResidentWindow, true);
  Register(true);
  WatchRules();
  host_.quitWithLastWindow(!UsesTray());
}

void Resident::Register(bool report) {
  std::vector<HotkeyBinding> bindings;
  if (!paused_ && !dialogOpen_) {
    for (std::size_t i = 0; i < kHotkeyActionCount; ++i)
      bindings.push_back({kActionId + static_cast<int>(i), book_.actionKeys[i],
                          HotkeyActionName(static_cast<HotkeyAction>(i))});
    for (std::size_t i = 0; i < book_.presets.size() && i < 800; ++i)
      bindings.push_back({kPresetId + static_cast<int>(i), book_.presets[i].hotkey,
                          "プリセット「" + book_.presets[i].name + "」"});
    for (std::size_t i = 0; i < book_.layouts.size() && i < 800; ++i)
      bindings.push_back({kLayoutId + static_cast<int>(i), book_.layouts[i].hotkey,
                          "レイアウト「" + book_.layouts[i].name + "」"});
  }
  if (!keys_) return;
  const std::string report_ = HotkeyClashReport(keys_->Register(bindings));
  if (report && !report_.empty()) Tell(program_.appTitle, report_, true);
}

void Resident::SetDialogOpen(bool open) {
  dialogOpen_ = open;
  Register(false);
}

bool Resident::HeldElsewhere(Hotkey key) {
  return window_ && HotkeyHeldElsewhere(window_, kProbeId, key);
}

void Resident::JournalNotWritten() {
  if (window_)
    PostMessageW(window_, kTellJournal, 0, 0);
  else
    Tell(program_.appTitle, kJournalNotWritten, true);
}

void Resident::Adopt(const PresetBook& book) {
  book_ = book;
  Register(false);
  WatchRules();
  host_.quitWithLastWindow(!UsesTray());
}

void Resident::Tell(const std::string& title, const std::string& text, bool warning) {
  if (icon_ && icon_->shown()) {
    icon_->ShowBalloon(title, text, warning);
    return;
  }
  if (MainForm* main = host_.main()) {
    main->form().ShowNotice(main->controls().settings.cmdUndo, title, text);
    return;
  }
  MessageBoxW(nullptr, Wide(text).c_str(), Wide(program_.appTitle).c_str(),
              MB_OK | (warning ? MB_ICONWARNING : MB_ICONINFORMATION));
}

void Resident::WatchRules() {
  // A session connected again counts as a change of the displays, for the layouts that ask.
  const bool displays = std::any_of(book_.layouts.begin(), book_.layouts.end(),
                                    [](const WindowLayout& l) { return l.onDisplayChange; });
  if (displays && !sessionNotices_) {
    auto notify = win32::Late<win32::kWTSRegisterSessionNotification>();
    sessionNotices_ = notify && notify(window_, NOTIFY_FOR_THIS_SESSION);
  }
  watcher_.SetRules(book_.layouts);
  // Without its window nothing would take the timer of the window waited for.
  if (!watcher_.HasRules() || !window_) {
    hook_.reset();
  } else if (!hook_) {
    hook_ = std::make_unique<WindowEventHook>(
        [this](WindowEvent event, HWND hwnd) { OnWindowEvent(event, hwnd); });
    if (!hook_->installed())
      log_.Add("ウィンドウの出現を監視できません / the system refused the window events");
  }
  ArmRuleTimer();
}

void Resident::OnWindowEvent(WindowEvent event, HWND hwnd) {
  // The report may come while a window is being placed (a bounded wait lets the system's sent
  // messages run): it only joins the queue, which the watcher takes on the resident's own posted
  // message, never in the middle of a placement.
  events_.push_back({event, reinterpret_cast<WindowHandle>(hwnd), GetTickCount64()});
  if (!takePosted_) takePosted_ = PostMessageW(window_, kTakeWindowEvents, 0, 0) != FALSE;
}

void Resident::TakeWindowEvents() {
  if (watching_) return;  // the watcher is busy: the queue is taken once it is done
  watching_ = true;
  while (!events_.empty()) {
    const QueuedEvent e = events_.front();
    events_.pop_front();
    switch (e.event) {
      case WindowEvent::Created:
      case WindowEvent::Shown:
        watcher_.Shown(e.h, e.at);
        break;
      case WindowEvent::Moved:
        watcher_.Moved(e.h, e.at);
        break;
      case WindowEvent::Destroyed:
        watcher_.Gone(e.h);
        break;
      case WindowEvent::UserMoveStarted:
        watcher_.UserMoveStarted(e.h);
        break;
    }
  }
  watching_ = false;
  ArmRuleTimer();
}

void Resident::ArmRuleTimer() {
  const std::optional<Millis> due = watcher_.NextDue();
  // Most reports are of windows no rule waits for: the timer stays as it is.
  if (due == armedFor_) return;
  armedFor_ = due;
  if (!due) {
    KillTimer(window_, kRuleTimer);
    return;
  }
  const Millis now = GetTickCount64();
  // The system's timers take at least USER_TIMER_MINIMUM (10 ms).
  const Millis wait = *due > now ? *due - now : 0;
  SetTimer(window_, kRuleTimer, static_cast<UINT>(std::max<Millis>(wait, USER_TIMER_MINIMUM)),
           nullptr);
}

void Resident::RecordStep(UndoStep records) {
  if (records.empty()) return;
  if (MainForm* main = host_.main()) {
    main->undo().Record(std::move(records));
  } else {
    parkedHistory_.Record(std::move(records));
  }
}

void Resident::RestoreLayoutNow(const WindowLayout& layout) {
  const LayoutRestore restore = RestoreLayout(windows_, layout, program_.journal);
  RecordStep(restore.undo);
  std::string said;
  for (const auto& [e, problem] : restore.problems)
    said += DescribeEntry(layout.windows[e]) + ": " + PlaceProblemText(problem) + "\r\n";
  for (std::size_t e : restore.unmatched)
    said += DescribeEntry(layout.windows[e]) + ": 見つかりません / not found\r\n";
  log_.Add("「" + layout.name + "」 " + std::to_string(restore.undo.size()) +
           " 個のウィンドウを戻しました / windows put back");
  if (said.empty()) return;
  for (std::size_t at = 0; at < said.size();) {
    const std::size_t end = said.find("\r\n", at);
    log_.Add("「" + layout.name + "」 " + said.substr(at, end - at));
    at = end + 2;
  }
  Tell("レイアウト「" + layout.name + "」", said, true);
}

void Resident::DisplaysChanged() {
  for (const WindowLayout& layout : book_.layouts) {
    if (!layout.onDisplayChange) continue;
    // Re-armed by every further change: the layouts go back once the changes have stopped.
    SetTimer(window_, kDisplayTimer, kDisplaySettleMs, nullptr);
    return;
  }
}

void Resident::OnHotkey(int id, WindowHandle target) {
  HotkeyResult result;
  if (id >= kLayoutId && static_cast<std::size_t>(id - kLayoutId) < book_.layouts.size()) {
    const WindowLayout layout = book_.layouts[static_cast<std::size_t>(id - kLayoutId)];
    RestoreLayoutNow(layout);
    return;
  }
  if (id >= kPresetId && static_cast<std::size_t>(id - kPresetId) < book_.presets.size()) {
    result = runner_.ApplyPreset(book_.presets[static_cast<std::size_t>(id - kPresetId)], target);
  } else if (id >= kActionId && id < kActionId + static_cast<int>(kHotkeyActionCount)) {
    result = runner_.Run(static_cast<HotkeyAction>(id - kActionId), target);
  } else {
    return;
  }
  if (!result.text.empty()) Tell(result.title, result.text, !result.changed);
}

void Resident::MainClosing() {
  if (!UsesTray()) return;
  MainForm* main = host_.main();
  if (main) parkedHistory_ = main->undo().TakeHistory();
  icon_->Add();
  SetWindowTextW(window_, Wide(program_.appTitle).c_str());
  // The main window's objects go once its window is gone.
  PostMessageW(window_, kReleaseMain, 0, 0);
}

void Resident::MainOpened() {
  if (!icon_) return;
  icon_->Remove();
  SetWindowTextW(window_, L"");
  MainForm* main = host_.main();
  if (main && (parkedHistory_.CanUndo() || parkedHistory_.CanRedo()))
    main->undo().Adopt(parkedHistory_);
  parkedHistory_.Clear();
}

void Resident::ShowMenu() {
  // The presets apply to the window that was in front before the menu took the foreground.
  const WindowHandle before = windows_.GetForegroundWindow();
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kMenuOpen, Wide(program_.productName + " を開く(&O)").c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (std::size_t i = 0; i < book_.presets.size() && i < 800; ++i) {
    std::string row = book_.presets[i].name;
    if (!book_.presets[i].hotkey.empty()) row += "\t" + HotkeyText(book_.presets[i].hotkey);
    AppendMenuW(menu, MF_STRING, kMenuPreset + i, Wide(row).c_str());
  }
  if (!book_.presets.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  for (std::size_t i = 0; i < book_.layouts.size() && i < 800; ++i) {
    std::string row = "レイアウト: " + book_.layouts[i].name;
    if (!book_.layouts[i].hotkey.empty()) row += "\t" + HotkeyText(book_.layouts[i].hotkey);
    AppendMenuW(menu, MF_STRING, kMenuLayout + i, Wide(row).c_str());
  }
  if (!book_.layouts.empty()) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kMenuReset, Wide(std::string(kResetCommandName) + "(&Z)").c_str());
  AppendMenuW(menu, MF_STRING | (paused_ ? MF_CHECKED : 0), kMenuPause,
              L"ホットキーを一時停止(&P)");
  AppendMenuW(menu, MF_STRING, kMenuQuit, L"終了(&X)");
  POINT at{};
  GetCursorPos(&at);
  SetForegroundWindow(window_);
  const UINT chosen = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
  PostMessageW(window_, WM_NULL, 0, 0);
  DestroyMenu(menu);
  if (chosen == kMenuOpen) {
    host_.openMain();
  } else if (chosen == kMenuPause) {
    paused_ = !paused_;
    Register(!paused_);
  } else if (chosen == kMenuQuit) {
    Quit();
  } else if (chosen >= kMenuLayout && chosen - kMenuLayout < book_.layouts.size()) {
    const WindowLayout layout = book_.layouts[chosen - kMenuLayout];
    RestoreLayoutNow(layout);
  } else if (chosen == kMenuReset) {
    ResetAll();
  } else if (chosen >= kMenuPreset && chosen - kMenuPreset < book_.presets.size()) {
    HotkeyResult result = runner_.ApplyPreset(book_.presets[chosen - kMenuPreset], before);
    if (!result.text.empty()) Tell(result.title, result.text, !result.changed);
  }
}

ResetReach Resident::ReachOfReset() const {
  return {.notificationMenu = UsesTray(), .hotkey = HotkeyText(book_.key(HotkeyAction::ResetAll))};
}

void Resident::ResetAll() {
  if (!program_.journal) return;
  const ResetOutcome outcome = ResetChangedWindows(windows_, *program_.journal);
  Tell(kResetCommandName, ResetReport(outcome), outcome.notAnswering > 0);
}

void Resident::OfferReset(std::size_t windows) {
  Tell(program_.appTitle, UncleanEndNotice(windows), true);
}

void Resident::Quit() {
  if (icon_) icon_->Remove();
  PostQuitMessage(0);
}

LRESULT CALLBACK Resident::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Resident*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Resident*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && self->window_ == hwnd) return self->Handle(message, wParam, lParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Resident::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == NotifyIcon::TaskbarCreatedMessage()) {
    icon_->TaskbarCreated();
    return 0;
  }
  switch (message) {
    case WM_HOTKEY:
      OnHotkey(static_cast<int>(wParam), windows_.GetForegroundWindow());
      return 0;
    case kIconMessage:
      if (lParam == WM_LBUTTONDBLCLK) host_.openMain();
      if (lParam == WM_RBUTTONUP || lParam == WM_CONTEXTMENU) ShowMenu();
      return 0;
    case kReleaseMain:
      host_.releaseMain();
      return 0;
    case kTellJournal:
      Tell(program_.appTitle, kJournalNotWritten, true);
      return 0;
    case kTakeWindowEvents:
      takePosted_ = false;
      TakeWindowEvents();
      return 0;
    case WM_TIMER:
      KillTimer(window_, wParam);
      if (wParam == kRuleTimer) {
        armedFor_.reset();
        // Never entered again: a placement in hand ends first, and the timer comes once more.
        if (watching_) {
          ArmRuleTimer();
          return 0;
        }
        watching_ = true;
        watcher_.Due(GetTickCount64());
        watching_ = false;
        // What came in meanwhile, then the next window due.
        TakeWindowEvents();
      } else if (wParam == kDisplayTimer) {
        const std::vector<WindowLayout> layouts = book_.layouts;
        for (const WindowLayout& layout : layouts)
          if (layout.onDisplayChange) RestoreLayoutNow(layout);
      }
      return 0;
    case WM_DISPLAYCHANGE:
      DisplaysChanged();
      break;
    case WM_WTSSESSION_CHANGE:
      if (wParam == WTS_CONSOLE_CONNECT || wParam == WTS_REMOTE_CONNECT) DisplaysChanged();
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETWORKAREA) DisplaysChanged();
      break;
    case kOpenMain:
      // The hand-over's OpenIcon may have shown this window although it refused to open: it is
      // hidden again, so only the main window carries the program's title on the screen.
      if (IsWindowVisible(window_)) ShowWindow(window_, SW_HIDE);
      host_.openMain();
      return 0;
    case WM_QUERYOPEN:
      PostMessageW(window_, kOpenMain, 0, 0);
      return FALSE;
    case WM_CLOSE:
      // Closing the hidden window closes the program: the main window as its close box does,
      // or, once it is closed, as the menu's quit.
      if (host_.main())
        host_.closeMain();
      else
        Quit();
      return 0;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace pemka
