// The shell's "open" on the system: ShellExecuteW with the target as UTF-16, so paths in any
// script work.
#pragma once

#include "dialogs/shell.h"

namespace pemka {

class Win32Shell final : public Shell {
 public:
  std::intptr_t Open(const std::string& target, WindowHandle owner) override;
};

}  // namespace pemka
