// The program's forms opened as the program opens them, on the Win32 backend, from empty
// settings: the main window (loaded, with its tab strip), the options dialog, the extensions
// dialog, the about dialog and the presets dialog. The windows go with the object.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/about_dialog.h"
#include "dialogs/extensions_dialog.h"
#include "dialogs/options_dialog.h"
#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/win32/window_system_win32.h"
#include "mainwindow/main_form.h"
#include "mainwindow/win32/tab_strip_win32.h"
#include "presets/presets_dialog.h"

namespace pemka::win32_test {

// Settings with nothing stored: every form starts from its defaults.
class NoOptions final : public OptionFile {
 public:
  std::string ReadOptionValue(std::string_view, std::string_view) override { return {}; }
  void WriteOptionValue(std::string_view, std::string_view, std::string_view) override {}
};

class ProgramForms {
 public:
  explicit ProgramForms(formkit::Win32Backend& backend) : backend_(backend) {}
  ProgramForms(const ProgramForms&) = delete;
  ProgramForms& operator=(const ProgramForms&) = delete;
  ~ProgramForms() {
    for (HWND h : windows_)
      if (IsWindow(h)) DestroyWindow(h);
  }

  HWND Open(formkit::Form& form, DWORD style) {
    HWND h = backend_.CreateFormWindow(form, style, 0);
    if (h) windows_.push_back(h);
    return h;
  }

  // The main window, loaded; its tab strip in tabs() once it is made.
  formkit::Form& MainWindow() {
    main_ = std::make_unique<MainForm>(program, options_, desktop_, backend_, [this] {
      auto strip = std::make_unique<Win32TabStrip>(
          [this](const formkit::Control& c) { return backend_.WindowOf(c); });
      tabs_ = strip.get();
      return strip;
    });
    main_->form().caption = program.appTitle;
    HWND h = Open(main_->form(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_NE(h, nullptr);
    if (h) {
      main_->twipsPerPixel = 1440 / backend_.DpiOf(main_->form());
      main_->Load(reinterpret_cast<WindowHandle>(h));
    }
    return main_->form();
  }
  Win32TabStrip* tabs() const { return tabs_; }
  // The main window's form logic, once MainWindow() made it.
  MainForm& main() const { return *main_; }

  formkit::Form& OptionsDialog() {
    options_dialog_ = std::make_unique<pemka::OptionsDialog>(
        OptionsContext{.program = program, .options = options_, .windows = desktop_}, backend_);
    options_dialog_->Load();
    EXPECT_NE(Open(options_dialog_->form(), kDialogStyle), nullptr);
    return options_dialog_->form();
  }

  formkit::Form& ExtensionsDialog() {
    extensions_ = std::make_unique<pemka::ExtensionsDialog>(
        ExtensionsContext{.program = program, .options = options_, .windows = desktop_}, backend_);
    extensions_->Load();
    EXPECT_NE(Open(extensions_->form(), kDialogStyle), nullptr);
    return extensions_->form();
  }

  formkit::Form& AboutDialog() {
    about_ = std::make_unique<pemka::AboutDialog>(
        AboutContext{.program = program, .windows = desktop_, .shell = shell_}, backend_);
    about_->Load();
    EXPECT_NE(Open(about_->form(), kDialogStyle), nullptr);
    return about_->form();
  }

  // The presets dialog over the main window's panel (made first when it is not), with one preset
  // saved from the panel and chosen, so its summary shows.
  formkit::Form& PresetsDialog() {
    if (!main_) MainWindow();
    presets_ = std::make_unique<pemka::PresetsDialog>(
        PresetsContext{
            .program = program, .windows = desktop_, .panel = &main_->controls().settings},
        backend_);
    presets_->Load();
    presets_->form().textBox("txtName").UserSetText("録画 1920×1080 クライアント領域");
    presets_->AddClick();
    EXPECT_NE(Open(presets_->form(), kDialogStyle), nullptr);
    return presets_->form();
  }

  ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00", .flgLayered = true};

 private:
  static constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  struct NoShell final : Shell {
    std::intptr_t Open(const std::string&, WindowHandle) override { return 42; }
  };

  formkit::Win32Backend& backend_;
  NoOptions options_;
  Win32WindowSystem desktop_;
  NoShell shell_;
  std::vector<HWND> windows_;
  std::unique_ptr<MainForm> main_;
  Win32TabStrip* tabs_ = nullptr;
  std::unique_ptr<pemka::OptionsDialog> options_dialog_;
  std::unique_ptr<pemka::ExtensionsDialog> extensions_;
  std::unique_ptr<pemka::AboutDialog> about_;
  std::unique_ptr<pemka::PresetsDialog> presets_;
};

// The program's forms laid out at the DPI the test is given (96, 144), as on such a monitor.
class ProgramFormsAtDpi : public ::testing::TestWithParam<int> {
 protected:
  formkit::Win32Backend backend{GetModuleHandleW(nullptr)};
  ProgramForms forms{backend};

  void SetUp() override {
    backend.SetQuitOnLastWindow(false);
    backend.SetDpiOverride(GetParam());
  }
};

}  // namespace pemka::win32_test
