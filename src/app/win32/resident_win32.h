// The part of the program that lives beside the main window: the presets file, the global
// hotkeys on the foreground window, and (when the presets file asks for it and a hotkey is set)
// the icon in the notification area that keeps the program running once the main window closes.
// It waits on the system's messages only: WM_HOTKEY, the icon's mouse messages, TaskbarCreated;
// while a layout has rules, the system's reports on new windows (WindowEventHook) with a one-shot
// timer for the window waited for first; while a layout asks for it, the displays' changes.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/app.h"
#include "foundation/window_system.h"
#include "mainwindow/main_form.h"
#include "presets/hotkey_actions.h"
#include "presets/preset_store.h"
#include "presets/win32/hotkeys_win32.h"
#include "presets/win32/notify_icon_win32.h"
#include "presets/win32/window_events_win32.h"
#include "presets/window_rules.h"

namespace pemka {

struct ResidentHost {
  std::function<MainForm*()> main;               // the main window, or nullptr while it is closed
  std::function<void()> openMain;                // shows the main window again
  std::function<void()> closeMain;               // closes the main window as its close box does
  std::function<void()> releaseMain;             // frees the closed main window's objects
  std::function<void(bool)> quitWithLastWindow;  // whether closing the last form ends the program
};

class Resident {
 public:
  Resident(HINSTANCE instance, ProgramState& program, WindowSystem& windows, ResidentHost host);
  Resident(const Resident&) = delete;
  Resident& operator=(const Resident&) = delete;
  ~Resident();

  // Once the main window is shown: reads the presets file and registers the hotkeys; a damaged
  // file and keys other programs hold are reported.
  void Start(const std::string& folder);
  // From the main window's closing: with the icon, the program goes on without the window.
  void MainClosing();
  // After the main window was shown again: the change last made by a hotkey is its undo.
  void MainOpened();

  // The presets file (once started).
  PresetStore* store() { return store_.get(); }
  // While the presets dialog is open the program's hotkeys are taken away, so its hotkey fields
  // get every key pressed; they are registered again when it closes.
  void SetDialogOpen(bool open);
  // Whether another program holds the key now.
  bool HeldElsewhere(Hotkey key);
  // What the presets dialog wrote takes effect: the presets, their hotkeys, closing to the
  // notification area.
  void Adopt(const PresetBook& book);
  // Puts the layout back on the windows open now, as one undo step of the main window; the
  // windows not found or not placed are said in a notice and in the log.
  void RestoreLayoutNow(const WindowLayout& layout);
  // What the rules and layouts did, for the presets dialog.
  const RuleLog& ruleLog() const { return log_; }
  // Gives every window changed back what it had (the journal's reset) and says what came of it.
  void ResetAll();
  // The journal could not be written: told once (the journal runs this at its first failed
  // write), after the change in hand.
  void JournalNotWritten();
  // Where the reset can be reached now besides the system menu.
  ResetReach ReachOfReset() const;
  // After a start that found windows changed by a run that did not end normally: a notice that
  // names the reset, once; nothing waits on it.
  void OfferReset(std::size_t windows);

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Register(bool report);
  void OnHotkey(int id, WindowHandle target);
  void Tell(const std::string& title, const std::string& text, bool warning);
  void ShowMenu();
  // The menu's quit: the icon goes, the program ends.
  void Quit();
  bool UsesTray() const { return window_ && book_.closeToTray && book_.AnyHotkey(); }
  // The rules of the layouts in force: the event hook is there only while a layout has one.
  void WatchRules();
  // A report of the system's joins the queue; TakeWindowEvents gives the queue to the watcher.
  void OnWindowEvent(WindowEvent event, HWND hwnd);
  void TakeWindowEvents();
  // Sets the one-shot timer for the next window due, or takes it away.
  void ArmRuleTimer();
  // A display change: the layouts that ask for it are put back once the displays have settled.
  void DisplaysChanged();
  // A change's records into the history: the main window's, or the one kept while it is closed.
  void RecordStep(UndoStep records);

  HINSTANCE instance_;
  ProgramState& program_;
  WindowSystem& windows_;
  ResidentHost host_;
  HWND window_ = nullptr;
  std::unique_ptr<PresetStore> store_;
  PresetBook book_;
  HotkeyRunner runner_;
  std::unique_ptr<HotkeyRegistration> keys_;
  std::unique_ptr<NotifyIcon> icon_;
  UndoHistory parkedHistory_;  // the undo history while the main window is closed
  RuleLog log_;
  RuleWatcher watcher_;
  std::unique_ptr<WindowEventHook> hook_;
  struct QueuedEvent {
    WindowEvent event;
    WindowHandle h;
    Millis at;
  };
  std::deque<QueuedEvent> events_;
  bool takePosted_ = false;         // the message that takes the queue is on its way
  bool watching_ = false;           // the watcher is at work: never entered again meanwhile
  std::optional<Millis> armedFor_;  // when the rule timer fires; none while it is not set
  bool sessionNotices_ = false;     // registered for WM_WTSSESSION_CHANGE
  bool paused_ = false;
  bool dialogOpen_ = false;
};

}  // namespace pemka
