// What one start of the program with arguments asks for: which window (or windows), and what to
// do to it, in the order the execute button does it. The parser builds it from the arguments;
// the runner finds the windows and applies it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/app.h"
#include "foundation/window_system.h"

namespace pemka {

// How the window is chosen.
enum class TargetBy {
  Title,         // the exact title
  TitlePattern,  // a title pattern: * any run of characters, ? one character
  Process,       // the image name of its process ("notepad.exe"), in any letter case
  Handle,        // the window handle
  Foreground,    // the foreground window
};

// NextMonitor: to the next monitor, keeping the place and size relative to the work area.
enum class MoveTo { None, Corner, Centre, NextMonitor };

struct CommandRequest {
  // Which window. With several matches the topmost in Z order, or every one with `all`.
  TargetBy by = TargetBy::Foreground;
  std::string target;  // the title, pattern or image name (UTF-8); empty for the others
  WindowHandle handle = 0;
  bool all = false;

  // What to do, in the execute button's order. At most one source of a size: typed, a row of the
  // resolution table (0 "VGA" ... 4 "UXGA") or a desktop pattern (0 half the width, 1 half the
  // height, 2 a quarter, 3 the whole work area).
  std::optional<std::int32_t> width, height;
  std::optional<int> resolutionRow;
  std::optional<int> patternRow;
  SizeBasis basis = SizeBasis::Window;
  bool maximize = false;
  bool minimize = false;
  MoveTo move = MoveTo::None;
  // The work area of a desktop pattern and of the corner and the centre.
  WorkAreaOf workArea = WorkAreaOf::Primary;
  std::optional<bool> topmost;        // always on top on or off; unset: raised only
  std::optional<std::uint8_t> alpha;  // translucency level 10..255
  bool opaque = false;                // translucency off

  // A preset of the presets file by its name, in place of the operations above.
  std::string preset;
  // A layout of the presets file put back on the windows open now, or the windows the window
  // list offers saved as a layout of that name; each in place of a target and operations.
  std::string layout;
  std::string saveLayout;

  bool dryRun = false;
  bool help = false;
};

// The exit codes of a start with arguments. With --all the code is the highest of the windows'.
enum class CommandExit : int {
  Done = 0,          // every window changed (or, with --dry-run, found)
  BadArguments = 2,  // the arguments were not understood; nothing was done
  NoWindow = 3,      // no window matched
  NotAnswering = 4,  // the window did not answer
  HigherRights = 5,  // the window's process runs with higher rights
  SizeNotTaken = 6,  // the window did not take the size asked for
  NotTaken = 7,      // it did not take another part: maximise, minimise, always on top,
                     // translucency or the move
  SomeNotFound = 8,  // a layout was put back, but some of its windows were not found (named)
  NotSaved = 9,      // the presets file could not be written
};

// The outcome of parsing: a request, or the message for bad arguments.
struct ParsedCommand {
  std::optional<CommandRequest> request;
  std::string error;  // UTF-8, one line, Japanese then English; empty with a request
};

// Equal but for the case of Latin letters: option words, values, program file names.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace pemka
