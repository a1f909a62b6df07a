// Opening a file, a web address or a mail address with the program the system associates with
// it, and telling the user when that failed.
#pragma once

#include <cstdint>
#include <string>

#include "formkit/form.h"
#include "foundation/window_system.h"

namespace pemka {

class Shell {
 public:
  virtual ~Shell() = default;
  // The shell's "open" on target with the window shown normally; the shell's result as a
  // pointer-sized integer (above 32: accepted).
  virtual std::intptr_t Open(const std::string& target, WindowHandle owner) = 0;
};

// The message for a result of 32 or below.
std::string ShellErrorText(std::intptr_t result);

// Opens target; a failure is reported in a message box titled "エラー".
void ShellOpen(Shell& shell, formkit::FormServices& ui, const std::string& target,
               WindowHandle owner);

}  // namespace pemka
