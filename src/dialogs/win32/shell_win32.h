// The shell's "open" on the system: ShellExecuteW with the target as UTF-16, so paths in any
// script work; and COM on the user-interface thread, which the shell's handlers need.
#pragma once

#include "dialogs/shell.h"

namespace pemka {

class Win32Shell final : public Shell {
 public:
  std::intptr_t Open(const std::string& target, WindowHandle owner) override;
};

// COM entered on the calling thread for as long as this lives: apartment-threaded, with OLE1's
// DDE off, as the shell asks of a thread that opens files and addresses (the verb and protocol
// handlers of browsers and mail programs are COM objects). Made at start, before anything can
// reach the shell; left at the end. A thread that already is in another kind of apartment, or a
// system without COM, leaves it as it is.
class ShellApartment {
 public:
  ShellApartment();
  ~ShellApartment();
  ShellApartment(const ShellApartment&) = delete;
  ShellApartment& operator=(const ShellApartment&) = delete;
  // Whether this object entered COM (and leaves it again).
  bool entered() const { return entered_; }

 private:
  bool entered_ = false;
};

}  // namespace pemka
