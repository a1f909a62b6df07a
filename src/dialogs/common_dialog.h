// cCommonDlg: the system's colour chooser behind properties. A window sets the owner, the flags
// and the starting colour, calls ShowColor and reads the result back. Each use takes a fresh
// object; nothing is kept between openings.
#pragma once

#include <cstdint>

#include "formkit/form.h"

namespace pemka {

inline constexpr std::uint32_t kCcRgbInit = 0x1;  // the chooser starts on Color

class cCommonDlg {
 public:
  virtual ~cCommonDlg() = default;

  // The chooser is modal to this form's window.
  formkit::Form* Form = nullptr;
  // Handed unchanged to the system's chooser.
  std::uint32_t flags = 0;
  // 0x00BBGGRR: the starting colour before ShowColor, the chosen one after it.
  std::uint32_t Color = 0;
  // Not consulted by ShowColor.
  bool CancelError = false;

  // True when the chooser returned without a colour (cancelled, or the dialog failed).
  bool CancelButton() const { return cancelButton_; }
  // After a ShowColor that returned without a colour: the system's extended error (0 when the
  // user simply cancelled).
  std::uint32_t ErrNumber() const { return errNumber_; }

  // Runs the chooser modally, with 16 white custom colours at every opening.
  virtual void ShowColor() = 0;

 protected:
  bool cancelButton_ = false;
  std::uint32_t errNumber_ = 0;
};

}  // namespace pemka
