// frmExtensions: every switch of what Pemka does beyond its main window, options and about
// dialogs as they always were — what a typed size measures on the target (the size basis), which
// monitor's work area the moves and the desktop patterns measure, the ratio the ratio box keeps,
// how many steps the undo keeps, the marks of the list and the panel, the main window's two more
// boxes (the next monitor, click-through) and the drop on a window's content. Opened from the
// system menu. It reads everything from option.ini at each opening; Set writes a key only where
// the file names it or another than its default is chosen, so a file that never named one keeps
// not naming it.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/window_system.h"

namespace pemka {

inline constexpr int kExtensionsClientWidth = 585;
inline constexpr int kExtensionsClientHeight = 325;

std::span<const formkit::LayoutRow> ExtensionsDialogControls();

// The messages of Set.
extern const char* const kUndoDepthNotNumber;
extern const char* const kUndoDepthOutOfRange;

struct ExtensionsContext {
  ProgramState& program;
  OptionFile& options;
  WindowSystem& windows;
  WindowHandle mainWindow = 0;
  // Run once Set has stored the choices and put them into program: the main window follows them
  // (the undo's depth, the marks, the two more boxes, the ratio box's caption).
  std::function<void()> applied;
};

class ExtensionsDialog {
 public:
  ExtensionsDialog(const ExtensionsContext& context, formkit::FormBackend& backend);
  ExtensionsDialog(const ExtensionsDialog&) = delete;
  ExtensionsDialog& operator=(const ExtensionsDialog&) = delete;

  formkit::Form& form() { return form_; }

  // Fills the controls from option.ini.
  void Load();
  // cmdSet: validates the undo's depth, writes, applies and closes; stays open with a message
  // on bad input.
  void SetClick();
  // cmdCancel, Esc, the close box: nothing is written.
  void CancelClick();

 private:
  struct Controls {
    formkit::ControlArray<formkit::OptionButton, 3> optSizeBasis;  // by SizeBasis
    formkit::ControlArray<formkit::OptionButton, 2> optWorkArea;   // by WorkAreaOf
    formkit::ListControl& cmbRatio;                                // by AspectRatio
    formkit::TextBox& txtUndoDepth;
    formkit::CheckBox& chkStyleMarks;
    formkit::CheckBox& chkMoreSwitches;
    formkit::CheckBox& chkDropOnContent;
    formkit::Button& cmdSet;
    formkit::Button& cmdCancel;
  };
  static Controls Bind(const formkit::Form& form);
  void Wire();
  SizeBasis ChosenSizeBasis() const;

  ExtensionsContext context_;
  formkit::Form form_;
  Controls c_;
};

// Opens the dialog modally over the main window (out of the always-on-top band meanwhile).
void ShowExtensionsDialog(const ExtensionsContext& context, formkit::FormBackend& backend,
                          formkit::Form* owner);

}  // namespace pemka
