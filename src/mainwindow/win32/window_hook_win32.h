// The window hook: what Pemka's windows do with the messages that concern the whole program
// (the program becoming active or inactive, and the entries Pemka adds to the main window's
// system menu), and the entries themselves.
//
// The hook can be installed on any number of the program's windows at once. Each window is
// subclassed on its own (SetWindowSubclass with its own reference data), so each keeps its own
// previous procedure and gets it back when the hook is removed.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace pemka {

struct HookActions {
  // Runs on WM_ACTIVATEAPP, whether the program is being activated or deactivated.
  std::function<void()> activateApp;
  // Run when the command of the entry at kMenuOptionsPosition, kMenuAboutPosition,
  // kMenuReadmePosition, kMenuPresetsPosition, kMenuResetPosition or kMenuExtensionsPosition of
  // menuWindow's system menu arrives. The hook waits for them (they may show modal dialogs) and
  // then passes the message on.
  std::function<void()> showOptions;
  std::function<void()> showPresets;
  std::function<void()> showAbout;
  std::function<void()> showReadme;
  std::function<void()> resetAll;
  std::function<void()> showExtensions;
  // The window whose system menu holds the entries (the main window).
  HWND menuWindow = nullptr;
};

// Hooks window; installing again on the same window replaces its actions. Every message is
// passed on to the window's previous procedure after the hook has looked at it, and its result
// returned. False when the window could not be subclassed.
bool InstallHook(HWND window, const HookActions& actions);

// Gives window its previous procedure back. Nothing happens when the window is not hooked.
// Safe from inside an action: the hook then leaves when the message being handled is done.
// A window that is destroyed loses its hook by itself.
void RemoveHook(HWND window);

// Whether window carries the hook (and it has not been removed).
bool HasHook(HWND window);

// Puts the entries of SystemMenuEntries(productName) in front of the standard entries of
// mainWindow's system menu. Nothing happens when the window has no system menu.
void InsertSystemMenuEntries(HWND mainWindow, const std::string& productName);

}  // namespace pemka
