// The command line's layouts: --layout puts a layout of the presets file back on the windows open
// now, --save-layout saves the windows the window list offers as a layout.
#pragma once

#include "commandline/command_request.h"
#include "commandline/command_runner.h"
#include "foundation/window_system.h"
#include "presets/preset_store.h"

namespace pemka {

// Puts the layout back (with request.dryRun only says which window each entry would take).
// Done when every window was put in place; SomeNotFound naming each window not found; NoWindow
// when none was; else the highest code of the windows, as with --all.
// A change of a window's Z band or translucency is written to `journal` first, as RunCommand's.
int RunLayoutCommand(const CommandRequest& request, WindowSystem& windows, CommandOutput& out,
                     const PresetBook& book, ChangeJournal* journal = nullptr);

// Saves the windows offered now as the layout of that name: a layout of that name keeps its
// hotkey and its switches and takes the new windows. NotSaved when the file may not or could not
// be written.
int RunSaveLayoutCommand(const CommandRequest& request, WindowSystem& windows, CommandOutput& out,
                         PresetStore& store, PresetBook book);

}  // namespace pemka
