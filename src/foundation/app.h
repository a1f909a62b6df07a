// The program's identity and the values that several windows read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/aspect_ratio.h"
#include "foundation/monitors.h"
#include "pemka_version.h"

namespace pemka {

struct ProgramVersion {
  int major = 2;
  int minor = 0;
  int revision = 0;
};

// From VERSION, through the generated pemka_version.h, as the version resource has it.
inline constexpr ProgramVersion kProgramVersion{PEMKA_VERSION_MAJOR, PEMKA_VERSION_MINOR,
                                                PEMKA_VERSION_REVISION};

// Resource ids shared by the .rc file and the code.
inline constexpr int kIdsProductName = 101;
inline constexpr int kIdsMailAddress = 102;
inline constexpr int kIdsWebAddress = 103;
inline constexpr int kIdcPick = 101;
inline constexpr int kIdcProhibited = 102;
inline constexpr int kIdcHand = 103;
inline constexpr int kIdiProgram = 1;         // the program icon
inline constexpr int kIdbDragBackdrop = 201;  // the 64 x 64 picture behind the drag icon
inline constexpr int kIdbBanner = 202;        // the 100 x 40 banner of the about dialog

// "<name> v<major>.<minor><revision>": minor and revision stand side by side, so 2.1.2 reads
// "v2.12". The running instance is found by this exact text.
std::string ComposeAppTitle(std::string_view productName, ProgramVersion version);

// Layered (translucent) windows exist from major version 5 on.
constexpr bool LayeredWindowsAvailable(std::int32_t osMajorVersion) { return osMajorVersion > 4; }

// What a typed size measures on the target: its whole window rectangle (the default, and what an
// absent setting means), the frame the user sees (without the invisible resize borders that
// today's desktops add around a window), or its client area. Stored as "0", "1" or "2".
enum class SizeBasis : std::int32_t { Window = 0, VisibleFrame = 1, ClientArea = 2 };
// The basis a stored text names; anything else is the default.
SizeBasis SizeBasisFromText(std::string_view text);
const char* SizeBasisText(SizeBasis basis);

// The switches of the extensions dialog. Each is off by default (the undo keeps one step), and
// with all of them off every window, text and key behaves as Pemka always did.
struct Extensions {
  int undoDepth = 1;  // steps the undo keeps: 1 to kMaxUndoDepth
  bool styleMarks = false;  // the list and the panel say "常に前面", "半透明", "クリック透過"
  bool moreSwitches = false;   // the next-monitor and click-through boxes on the main window
  bool dropOnContent = false;  // a drop on a window's content picks the window around it
  // A size basis is stored (APP/SIZE_BASIS, whichever): a size the target did not take is told
  // beside the undo button.
  bool sizeReport = false;
  friend bool operator==(const Extensions&, const Extensions&) = default;
};
inline constexpr int kMaxUndoDepth = 100;

// Program-wide values: written once at start-up or by the options, read by several windows.
class ChangeJournal;

struct ProgramState {
  std::string productName;  // resource string 101
  std::string appTitle;
  bool flgLayered = false;
  bool flgTopMost = false;
  std::int32_t lngBorderWidth = 2;
  std::int32_t lngBorderColor = 255;
  SizeBasis sizeBasis = SizeBasis::Window;
  WorkAreaOf workArea = WorkAreaOf::Primary;  // the moves' and the desktop patterns'
  AspectRatio ratio = AspectRatio::R4x3;      // the size group's ratio box
  Extensions extensions;
  // Where a window is written before its Z band, translucency or click-through is changed
  // (none: not written, as in the tests that do not look at it).
  ChangeJournal* journal = nullptr;
};

}  // namespace pemka
