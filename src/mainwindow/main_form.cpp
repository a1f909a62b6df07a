#include "mainwindow/main_form.h"

namespace pemka {

MainForm::MainForm(ProgramState& state, OptionFile& options, WindowSystem& windows,
                   formkit::FormBackend& backend)
    : state_(state), options_(options), windows_(windows), form_("frmMain", backend) {
  form_.clientArea = {0, 0, kMainClientWidth, kMainClientHeight};
  form_.onQueryUnload = [this] { QueryUnload(); };
}

void MainForm::Load(WindowHandle self) {
  self_ = self;
  form_.caption = state_.appTitle;
  // The start routine set the hourglass; the load ends with the default pointer.
  form_.SetAppPointer(formkit::Pointer::Default);
}

void MainForm::QueryUnload() {}

}  // namespace pemka
