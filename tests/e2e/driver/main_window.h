// Pemka's main window seen from the test process: its controls found by their names in the
// layout table (src/mainwindow/main_layout.cpp), read with the messages the system carries
// across processes, and used with the pointer and the keyboard as a user would.
//
// The Win32 form kit gives the controls of a form the ids 100, 101, ... in the order of its
// layout table. A control is found by that id and accepted only when its window class is the
// one of its kind (and, for buttons, its caption the table's), so a change of that numbering
// shows up as "no control named ..." rather than as input given to the wrong window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <span>

#include "driver/input.h"
#include "driver/wait.h"
#include "formkit/form.h"
#include "mainwindow/main_layout.h"

namespace pemka::e2e {

class MainWindow {
 public:
  explicit MainWindow(HWND hwnd) : MainWindow(hwnd, MainWindowControls()) {}
  // Another form of Pemka's (a dialog), found by its own layout table.
  MainWindow(HWND hwnd, std::span<const formkit::LayoutRow> table) : hwnd_(hwnd), table_(table) {}

  HWND hwnd() const { return hwnd_; }

  // The control's window; nullptr when the table has no such name or the window found does
  // not look like it.
  HWND Control(std::string_view name) const;
  // The system tab control that switches the two ways of picking.
  HWND TabControl() const;
  // The chosen tab (0: drag and drop, 1: the window list); -1 without a tab control.
  int SelectedTab() const;

  // The window with the keyboard focus in the main window's thread; nullptr when none has it.
  HWND Focus() const;

  // State read from the control's window (UTF-8 texts).
  std::string Text(std::string_view name) const;
  // The caption of a captioned control that the program changes while it runs (the ratio box):
  // found by its place in the table and its kind alone.
  std::string Caption(std::string_view name) const;
  bool Checked(std::string_view name) const;
  bool Enabled(std::string_view name) const;
  bool Visible(std::string_view name) const;
  // A list box's rows and its selected row (-1: none).
  std::vector<std::string> Rows(std::string_view name) const;
  int SelectedRow(std::string_view name) const;
  // The window list's row that shows the window: the first row with its title (the tests give
  // their windows titles of their own); -1 when there is none.
  int RowOf(HWND target) const;

  // Brings the main window to the front: the next input goes to it.
  bool Activate() const;
  // Clicks the middle of the control (the main window brought to the front first).
  bool Click(std::string_view name, MouseButton button = MouseButton::kLeft) const;
  // Clicks a box until it shows the asked state; true when it does.
  bool SetChecked(std::string_view name, bool checked) const;
  // Clicks or double-clicks a list box's row (scrolled into view first).
  bool ClickRow(std::string_view name, int row, MouseButton button = MouseButton::kLeft) const;
  bool DoubleClickRow(std::string_view name, int row) const;
  // Clicks into a text box, replaces its text by typing and waits until it shows the text.
  bool TypeInto(std::string_view name, const std::wstring& text) const;
  // RowOf(target) once the list shows it; -1 after the timeout.
  int WaitForListed(HWND target, Millis timeout = kActionTimeout) const;

  // Why the last input that failed did so.
  const std::string& Error() const { return error_; }

 private:
  // The control's window by its place in the table and its kind; `entry` gets its table row.
  HWND ControlOfKind(std::string_view name, const formkit::LayoutRow** entry) const;
  POINT RowPoint(HWND list, int row) const;
  bool ClickOn(HWND control, POINT at, MouseButton button, bool twice) const;
  bool Fail(std::string why) const {
    error_ = std::move(why);
    return false;
  }

  HWND hwnd_;
  std::span<const formkit::LayoutRow> table_;
  mutable std::string error_;
};

// A message box of the process with this exact caption, once one is shown; nullptr after the
// timeout.
HWND WaitForMessageBox(DWORD pid, const std::wstring& caption, Millis timeout = kActionTimeout);
// A message box of the process, whatever its caption, shown now; nullptr when there is none.
HWND ShownMessageBox(DWORD pid);
// The texts of the box's static controls, joined by new lines (UTF-8).
std::string MessageBoxText(HWND box);
// Clicks the box's button with this id (IDYES, IDNO, ...) and waits until the box is gone.
bool AnswerMessageBox(HWND box, int buttonId);

// The pop-up menu of the process (window class "#32768"), once it is shown; nullptr after the
// timeout.
HWND WaitForPopupMenu(DWORD pid, Millis timeout = kActionTimeout);

}  // namespace pemka::e2e
