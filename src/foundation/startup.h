// The start routine: composes the application title, decides whether layered windows exist,
// and either hands over to the running instance or shows the main window.
#pragma once

#include <string>

#include "foundation/app.h"
#include "foundation/window_system.h"

namespace pemka {

// What the start routine needs besides the window system.
class StartupHost {
 public:
  virtual ~StartupHost() = default;
  virtual std::string LoadResourceString(int id) = 0;
  // True when another instance already runs; the first caller keeps the claim for its lifetime.
  virtual bool AnotherInstanceRunning() = 0;
  // Shows the hourglass over the program's windows (busy) or each window's own pointer again.
  virtual void SetBusy(bool busy) = 0;
  // Lets the pending window messages run once.
  virtual void DoEvents() = 0;
  // Loads the main window and shows it modeless; its load ends with the default pointer.
  virtual void ShowMainWindow() = 0;
};

// Returns true when this instance showed its main window, false when it handed over to the
// running one and must end.
bool Main(ProgramState& state, WindowSystem& windows, StartupHost& host);

}  // namespace pemka
