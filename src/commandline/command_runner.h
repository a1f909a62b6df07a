// The command line's runner: finds the windows a request names and applies it to them as the
// execute button does, then says what happened and decides the exit code.
#pragma once

#include <string>
#include <vector>

#include "commandline/command_request.h"
#include "foundation/change_journal.h"
#include "presets/preset_file.h"
#include "foundation/title_pattern.h"
#include "foundation/window_system.h"

namespace pemka {

// Where the runner's lines go: the console the command runs in.
class CommandOutput {
 public:
  virtual ~CommandOutput() = default;
  virtual void Line(const std::string& utf8) = 0;
};

// The windows that match, topmost first: among the windows the window list offers (shown,
// resizable, titled top-level windows of other programs), or the one window a handle or the
// foreground names, whatever it is but the shell's or Pemka's own. Only the topmost unless
// request.all.
std::vector<WindowHandle> MatchingWindows(const CommandRequest& request, WindowSystem& windows);

// Runs the request and returns the exit code (CommandExit). No settings are read or written;
// besides the windows and the output, a change of a window's Z band, translucency or
// click-through is written to `journal` first (where there is one), as the running Pemka writes
// its own, so that its reset gives it back.
// `presets` is the presets file's content, needed by a request that names a preset.
int RunCommand(const CommandRequest& request, WindowSystem& windows, CommandOutput& out,
               const PresetBook* presets = nullptr, ChangeJournal* journal = nullptr);

}  // namespace pemka
