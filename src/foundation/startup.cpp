#include "foundation/startup.h"

namespace pemka {

bool Main(ProgramState& state, WindowSystem& windows, StartupHost& host) {
  state.productName = host.LoadResourceString(kIdsProductName);
  state.appTitle = ComposeAppTitle(state.productName, kProgramVersion);
  state.flgLayered = LayeredWindowsAvailable(windows.GetOsMajorVersion());

  if (host.AnotherInstanceRunning()) {
    // The running instance is found by its exact caption. Neither result is examined: a null
    // handle passes through and both calls do nothing.
    WindowHandle running = windows.FindWindowByTitle(state.appTitle);
    windows.OpenIcon(running);
    windows.SetForegroundWindow(running);
    return false;
  }

  host.SetBusy(true);
  host.DoEvents();
  host.ShowMainWindow();
  return true;
}

}  // namespace pemka
