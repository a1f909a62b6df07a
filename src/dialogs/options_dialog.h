// frmOption: the settings that belong to no single adjustment — the main window's own
// always-on-top state and translucency, the warnings to skip, the highlight frame's colour and
// thickness, and the list's refresh interval. It reads everything from option.ini at each opening
// and writes it back on Set. (What Pemka does beyond these is set in the extensions dialog.)
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "dialogs/common_dialog.h"
#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/window_system.h"

namespace pemka {

inline constexpr int kOptionsClientWidth = 585;
inline constexpr int kOptionsClientHeight = 254;

std::span<const formkit::LayoutRow> OptionsDialogControls();

// The messages of Set.
extern const char* const kLevelNotNumber;
extern const char* const kLevelOutOfRange;
extern const char* const kReloadNotNumber;
extern const char* const kReloadOutOfRange;

// What the dialog works on besides option.ini.
struct OptionsContext {
  ProgramState& program;
  OptionFile& options;
  WindowSystem& windows;
  WindowHandle mainWindow = 0;
  formkit::Timer* listTimer = nullptr;  // the main window's list refresh timer
  // A fresh colour chooser for each click of the colour button.
  std::function<std::unique_ptr<cCommonDlg>()> makeColorDialog;
};

class OptionsDialog {
 public:
  OptionsDialog(const OptionsContext& context, formkit::FormBackend& backend);
  OptionsDialog(const OptionsDialog&) = delete;
  OptionsDialog& operator=(const OptionsDialog&) = delete;

  formkit::Form& form() { return form_; }

  // Fills the controls from option.ini.
  void Load();
  // cmdSet: validates, writes, applies and closes; stays open with a message on bad input.
  void SetClick();
  // cmdCancel, Esc, the close box: nothing is written.
  void CancelClick();
  void ColorClick();

 private:
  struct Controls {
    formkit::CheckBox& chkAlwaysOnTop;
    formkit::CheckBox& chkTransparent;
    formkit::ScrollBar& hscLevel;
    formkit::TextBox& txtLevel;
    formkit::ControlArray<formkit::CheckBox, 3> chkNoExclamation;
    formkit::Label& lblColor;
    formkit::Button& cmdPicColor;
    formkit::Shape& shpBorder;
    formkit::ListControl& cmbBorder;
    formkit::TextBox& txtReloadSec;
    formkit::Button& cmdSet;
    formkit::Button& cmdCancel;
  };
  static Controls Bind(const formkit::Form& form);
  void Wire();
  void TransparentClick();
  void LevelChange();
  void LevelValidate();
  void ShowColor(std::uint32_t rgb);
  void RestoreTopMost();

  OptionsContext context_;
  formkit::Form form_;
  Controls c_;
  // The frame colour shown; none while option.ini held no colour and none was chosen.
  std::optional<std::uint32_t> color_;
};

// Opens the dialog modally over the main window (dropping its always-on-top state meanwhile) and
// re-applies the main window's opacity from option.ini once it has closed.
void ShowOptionsDialog(const OptionsContext& context, formkit::FormBackend& backend,
                       formkit::Form* owner);

// "&H" followed by the colour in upper-case hexadecimal without leading zeros.
std::string ColorText(std::uint32_t rgb);

}  // namespace pemka
