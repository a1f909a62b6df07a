#include "mainwindow/win32/window_hook_win32.h"

#include <commctrl.h>

#include <utility>

#include "foundation/utf16_text.h"
#include "mainwindow/system_menu.h"

namespace pemka {
namespace {

constexpr UINT_PTR kSubclassId = 0x9E4B;

// One per hooked window, handed to the subclass as its reference data. It lives until the hook
// leaves the window and no call of the hook on that window is still running (an action may
// remove the hook, or the window may be destroyed, while a modal dialog of the action runs).
struct HookState {
  HookActions actions;
  int running = 0;       // calls of HookProc on this state in progress
  bool leaving = false;  // removed or replaced: no more actions, free when no call runs
};

LRESULT CALLBACK HookProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// The state installed on a window is also kept in a property of that window, so that it can be
// found again from the window (MinGW's import library of comctl32 lacks GetWindowSubclass).
constexpr wchar_t kStateProperty[] = L"Pemka.WindowHook";

HookState* StateOf(HWND window) {
  return window ? static_cast<HookState*>(GetPropW(window, kStateProperty)) : nullptr;
}

void Detach(HWND window) {
  RemoveWindowSubclass(window, HookProc, kSubclassId);
  RemovePropW(window, kStateProperty);
}

// Takes the hook off the window if this state is still the one installed there, and frees the
// state unless a call on it is still running (that call frees it when it returns).
void Leave(HWND window, HookState* state) {
  if (StateOf(window) == state) Detach(window);
  state->leaving = true;
  if (state->running == 0) delete state;
}

// The command of the entry at position of the system menu, fetched now: the menu may have been
// changed since the last message. GetMenuItemID gives 0xFFFFFFFF for a missing entry, which no
// command equals.
bool IsEntryCommand(HWND menuWindow, unsigned position, WPARAM command) {
  HMENU menu = menuWindow ? GetSystemMenu(menuWindow, FALSE) : nullptr;
  if (!menu) return false;
  return GetMenuItemID(menu, static_cast<int>(position)) == static_cast<UINT>(command);
}

// Runs a copy of the action: the state (and the action in it) may be replaced or freed while
// the action runs.
void Run(const std::function<void()>& action) {
  if (!action) return;
  std::function<void()> copy = action;
  copy();
}

void Look(HookState& state, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_ACTIVATEAPP:
      Run(state.actions.activateApp);
      break;
    case WM_SYSCOMMAND: {
      // The system keeps the low four bits of a command to itself.
      WPARAM command = wParam & 0xFFF0;
      HWND menuWindow = state.actions.menuWindow;
      const std::pair<unsigned, const std::function<void()>*> entries[] = {
          {kMenuOptionsPosition, &state.actions.showOptions},
          {kMenuAboutPosition, &state.actions.showAbout},
          {kMenuReadmePosition, &state.actions.showReadme},
          {kMenuPresetsPosition, &state.actions.showPresets},
          {kMenuResetPosition, &state.actions.resetAll},
          {kMenuExtensionsPosition, &state.actions.showExtensions}};
      // The first entry whose command it is, in this order.
      for (const auto& [position, action] : entries) {
        if (!IsEntryCommand(menuWindow, position, command)) continue;
        Run(*action);
        break;
      }
      break;
    }
  }
}

LRESULT CALLBACK HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR ref) {
  auto* state = reinterpret_cast<HookState*>(ref);
  if (message == WM_NCDESTROY) {
    Leave(window, state);
    return DefSubclassProc(window, message, wParam, lParam);
  }
  ++state->running;
  if (!state->leaving) Look(*state, message, wParam);
  LRESULT result = DefSubclassProc(window, message, wParam, lParam);
  if (--state->running == 0 && state->leaving) {
    // Removed (or replaced) while this call ran. Leave did not free the state then.
    if (StateOf(window) == state) Detach(window);
    delete state;
  }
  return result;
}

}  // namespace

bool InstallHook(HWND window, const HookActions& actions) {
  if (!window || !IsWindow(window)) return false;
  HookState* previous = StateOf(window);
  auto* state = new HookState{actions};
  if (!SetPropW(window, kStateProperty, state)) {
    delete state;
    return false;
  }
  // With the same procedure and id, SetWindowSubclass swaps the reference data in place.
  if (!SetWindowSubclass(window, HookProc, kSubclassId, reinterpret_cast<DWORD_PTR>(state))) {
    if (previous) {
      SetPropW(window, kStateProperty, previous);
    } else {
      RemovePropW(window, kStateProperty);
    }
    delete state;
    return false;
  }
  if (previous) {
    previous->leaving = true;
    if (previous->running == 0) delete previous;
  }
  return true;
}

void RemoveHook(HWND window) {
  if (HookState* state = StateOf(window)) Leave(window, state);
}

bool HasHook(HWND window) {
  HookState* state = StateOf(window);
  return state && !state->leaving;
}

void InsertSystemMenuEntries(HWND mainWindow, const std::string& productName) {
  HMENU menu = mainWindow ? GetSystemMenu(mainWindow, FALSE) : nullptr;
  if (!menu) return;
  for (const SystemMenuEntry& entry : SystemMenuEntries(productName)) {
    std::u16string text = ToUtf16(entry.text);
    UINT flags = MF_BYPOSITION | (entry.separator ? MF_SEPARATOR : MF_STRING);
    InsertMenuW(menu, entry.position, flags, entry.id,
                entry.separator ? nullptr : reinterpret_cast<const wchar_t*>(text.c_str()));
  }
}

}  // namespace pemka
