// frmMain: the program's one main window.
#pragma once

#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/window_system.h"

namespace pemka {

inline constexpr int kMainClientWidth = 717;
inline constexpr int kMainClientHeight = 429;

class MainForm {
 public:
  MainForm(ProgramState& state, OptionFile& options, WindowSystem& windows,
           formkit::FormBackend& backend);

  formkit::Form& form() { return form_; }

  // The load sequence; `self` is the main window's own handle.
  void Load(WindowHandle self);
  // The closing sequence (the window is asked to close; it never refuses).
  void QueryUnload();

 private:
  ProgramState& state_;
  OptionFile& options_;
  WindowSystem& windows_;
  formkit::Form form_;
  WindowHandle self_ = 0;
};

}  // namespace pemka
