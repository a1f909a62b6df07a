// The colour chooser on the system's ChooseColorW, modal to the window of cCommonDlg::Form.
#pragma once

#include "dialogs/common_dialog.h"
#include "formkit/win32/win32_backend.h"

namespace pemka {

class Win32CommonDlg final : public cCommonDlg {
 public:
  // backend finds the window of Form.
  explicit Win32CommonDlg(formkit::Win32Backend& backend) : backend_(backend) {}

  void ShowColor() override;

 private:
  formkit::Win32Backend& backend_;
};

}  // namespace pemka
