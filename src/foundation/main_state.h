// The main window's private flags, shared by the routines of its panels.
#pragma once

namespace pemka {

struct MainState {
  bool flgLoading = false;        // from the first load step until just before it shows
  bool restoreFailure = false;    // a load step failed; decides whether the size mode comes back
  bool flgNoShowUndoErr = false;  // the notice that translucency cannot be undone stays hidden
  bool flgMouseDown = false;      // a drag is running
  bool flgValidTarget = false;    // the window under the dragged icon is acceptable
  bool flgCompulsion = false;     // forced resize is on
  bool flgSettingWidth = false;   // the program is writing txtWidth
  bool flgSettingHeight = false;  // the program is writing txtHeight
};

}  // namespace pemka
