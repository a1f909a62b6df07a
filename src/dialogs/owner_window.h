// What the program's modal dialogs do to the main window that owns them: it is an ordinary,
// restored window while a dialog is open, and on top again afterwards when the program says so.
#pragma once

#include "foundation/app.h"
#include "foundation/window_system.h"

namespace pemka {

// Before the dialog shows: out of the always-on-top band (when it is in it) and restored from
// the task bar.
void PrepareOwnerForDialog(const ProgramState& program, WindowSystem& windows, WindowHandle main);
// When the dialog closes (other than by the options' Set): on top again if flgTopMost says so.
void RestoreOwnerTopMost(const ProgramState& program, WindowSystem& windows, WindowHandle main);

}  // namespace pemka
