// The part of the program that lives beside the main window: the presets file, the global
// hotkeys on the foreground window, and (when the presets file asks for it and a hotkey is set)
// the icon in the notification area that keeps the program running once the main window closes.
// It waits on the system's messages only: WM_HOTKEY, the icon's mouse messages, TaskbarCreated.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/app.h"
#include "foundation/window_system.h"
#include "mainwindow/main_form.h"
#include "presets/hotkey_actions.h"
#include "presets/preset_store.h"
#include "presets/win32/hotkeys_win32.h"
#include "presets/win32/notify_icon_win32.h"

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
  // Gives every window changed back what it had (the journal's reset) and says what came of it.
  void ResetAll();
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
  bool UsesTray() const { return book_.closeToTray && book_.AnyHotkey(); }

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
  UndoInfo parked_;            // where a hotkey records its change while the main window is closed
  UndoHistory parkedHistory_;  // the undo history while the main window is closed
  bool paused_ = false;
  bool dialogOpen_ = false;
};

}  // namespace pemka
