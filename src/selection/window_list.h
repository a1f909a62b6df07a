// The window list: the visible, resizable top-level windows by title in Z order, with a hidden
// parallel list of their handles, re-selection by title across rebuilds, and the two commands of
// its pop-up menu (bring to front, force close).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/window_system.h"
#include "selection/info_panel.h"
#include "selection/target_rules.h"

namespace pemka {

// The style rules that make a window resizable in the program's sense: at least one bit of
// WS_CAPTION and all of WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX and WS_MAXIMIZEBOX.
bool HasResizableStyle(std::uint32_t style);
// A window the list offers: shown, resizable, not kept out of view, and one that can be a
// target at all (neither the shell's nor Pemka's own). `verdicts`, when given, remembers the
// last of these across calls.
bool IsOfferedWindow(WindowSystem& windows, WindowHandle h, WindowVerdicts* verdicts = nullptr);

// The controls of the list page that the list works with.
struct WindowListControls {
  formkit::ListControl& lstWindows;
  formkit::ListControl& lstHWND;  // hidden: the handle of each row of lstWindows
  formkit::Button& cmdExec;
  formkit::Menu& mPopup;
  formkit::MenuEntry& mSetForeground;
  formkit::MenuEntry& mCloseWindow;
  InfoPanel panel;
};

class WindowList {
 public:
  // The rows and the panel carry the marks while program.extensions says so.
  WindowList(const WindowListControls& controls, formkit::FormServices& ui, WindowSystem& windows,
             const ProgramState& program);

  // The main window's own handle, never listed.
  void SetSelf(WindowHandle self) { self_ = self; }
  // Sets the handlers of the list, its menu and the double-click/Enter road to cmdExec.
  void Wire();

  // Rebuilds both lists and selects the first entry titled exactly `select`, or the first entry
  // when `select` is empty.
  void ReloadWindowList(const std::string& select);
  // The reload button's and the refresh box's rebuild: the window selected before stays selected
  // by its handle, whatever its title says now; once it has gone nothing is selected, even when
  // another window has its title (a window the user never chose must not become the next
  // target). With nothing selected before, the first entry is.
  void ReloadKeepingSelection();
  // The periodic refresh: as ReloadKeepingSelection, but it keeps "nothing selected" once the
  // selected window has gone, until the user selects again.
  void Refresh();
  // The selected window turned out to be gone (実行 found it so): its row goes, nothing is
  // selected and the panel is emptied.
  void DropGoneSelection();
  // The list's click: shows the selected window in the panel.
  void ListClick();
  // The handle of the selected entry; 0 when none is selected.
  WindowHandle SelectedHandle() const;
  // The title of the selected entry; empty when none is selected.
  std::string SelectedTitle() const;

  // The pop-up menu's commands on the selected entry.
  void BringToFront();
  void ForceClose();

  // Runs the apply of cmdExec (double click, Enter while the list has the focus).
  std::function<void()> execClick;

 private:
  // Which row a rebuild selects: the first one titled so (an empty title: the first row), the
  // one of a window, or none.
  struct Selection {
    std::optional<std::string> title;
    WindowHandle window = 0;
  };
  bool IsCandidate(WindowHandle h);
  void Rebuild(const Selection& select);

  WindowListControls c_;
  formkit::FormServices& ui_;
  WindowSystem& windows_;
  const ProgramState& program_;
  WindowHandle self_ = 0;
  WindowVerdicts verdicts_;  // of the windows the last rebuild looked at
};

}  // namespace pemka
