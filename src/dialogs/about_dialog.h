// frmAbout: the product's name and version, a banner that opens the web site, an author credit
// that starts a mail, and the button that opens README.TXT.
#pragma once

#include <span>
#include <string>

#include "dialogs/shell.h"
#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/window_system.h"

namespace pemka {

inline constexpr int kAboutClientWidth = 366;
inline constexpr int kAboutClientHeight = 133;

std::span<const formkit::LayoutRow> AboutDialogControls();

// "Version 2.00": minor and revision stand side by side, as in the application title.
std::string VersionText(ProgramVersion version);

// What the dialog and the README routine work with.
struct AboutContext {
  const ProgramState& program;
  WindowSystem& windows;
  Shell& shell;
  WindowHandle mainWindow = 0;
  std::string mainCaption;    // the main window's caption as it is now
  std::string programFolder;  // the folder of Pemka.exe, as the system reports it
  std::string mailAddress;    // resource string 102
  std::string webAddress;     // resource string 103
};

class AboutDialog {
 public:
  AboutDialog(const AboutContext& context, formkit::FormBackend& backend);
  AboutDialog(const AboutDialog&) = delete;
  AboutDialog& operator=(const AboutDialog&) = delete;

  formkit::Form& form() { return form_; }
  void Load();

 private:
  void RestoreTopMost();

  struct Controls {
    formkit::Picture& Image1;
    formkit::ControlArray<formkit::Label, 2> lblApp;
    formkit::Picture& lblURL;
    formkit::Label& Label1;
    formkit::Label& lblMail;
    formkit::Button& cmdReadme;
    formkit::Button& cmdClose;
  };
  static Controls Bind(const formkit::Form& form);

  AboutContext context_;
  formkit::Form form_;
  Controls c_;
};

// Opens the about dialog modally over the main window, which is not topmost meanwhile.
void ShowAboutDialog(const AboutContext& context, formkit::FormBackend& backend,
                     formkit::Form* owner);
// Opens README.TXT from the program's folder; a failure is reported.
void ShowReadme(const AboutContext& context, formkit::FormServices& ui);

}  // namespace pemka
