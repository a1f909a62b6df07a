// Layouts: the places of several programs' windows kept under a name, and put back on the
// windows open now (a layout never starts a program).
//
// Each window of a layout is known by its program's file name and its title (exact, or a pattern
// with * and ?), and keeps its visible frame, the monitor it was on, its show state, always on
// top and translucency. Putting a layout back pairs each of its windows with one open window:
// the entries with an exact title first, then those with a pattern, each in the layout's order,
// and each takes the first window not yet taken that matches, in the order of the window handles
// (a window keeps its handle while it is open, so the same windows pair alike every time; a
// capture writes several windows of one program in that order too). What finds no window is
// said, never skipped in silence.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "adjustment/asked_change.h"
#include "adjustment/undo.h"
#include "adjustment/window_adjustment.h"
#include "foundation/change_journal.h"
#include "foundation/window_system.h"
#include "presets/preset.h"

namespace pemka {

enum class LayoutShow { Normal, Minimized, Maximized };

struct LayoutWindow {
  std::string program;  // the file name of its program ("notepad.exe")
  std::string title;    // the exact title, or a pattern: * any run of characters, ? one
  Rect frame;           // the visible frame (the window rectangle where the system has none)
  Rect monitor;         // the whole area of the monitor it was on
  Rect work;            // that monitor's work area
  LayoutShow show = LayoutShow::Normal;
  bool topmost = false;
  int alpha = 255;  // 10..254: translucent at that level; 255: left as the window has it
  // A rule: the entry is put on a window of the program (and title) when one appears, once it
  // has settled (stopped moving and sizing itself) within settleTimeoutMs.
  bool rule = false;
  // With a rule: a window that moves itself away again is put back, a few times at most, until
  // the user moves it.
  bool keep = false;
  int settleTimeoutMs = 5000;
  KeptKeys kept;
  friend bool operator==(const LayoutWindow&, const LayoutWindow&) = default;
};

struct WindowLayout {
  std::string name;
  Hotkey hotkey;
  bool onDisplayChange = false;  // put back once the displays have changed and settled
  std::vector<LayoutWindow> windows;
  KeptKeys kept;
  friend bool operator==(const WindowLayout&, const WindowLayout&) = default;
};

// The bounds of a rule's wait for its window to settle.
inline constexpr int kLeastSettleTimeoutMs = 100;
inline constexpr int kLongestSettleTimeoutMs = 60000;

// The windows a layout is captured from and put back on: those the window list offers (shown,
// resizable, titled, of other programs) but tool windows, in the order of their handles.
std::vector<WindowHandle> LayoutCandidates(WindowSystem& windows);

// A window as a layout keeps it.
LayoutWindow CaptureLayoutWindow(WindowSystem& windows, WindowHandle h);
WindowLayout CaptureLayout(WindowSystem& windows, const std::string& name,
                           const std::vector<WindowHandle>& handles);

// Whether the window is of the entry's program and title.
bool EntryMatches(WindowSystem& windows, const LayoutWindow& entry, WindowHandle h);
// Whether a title is the entry's: the same, or taken by its pattern.
bool TitleFits(const LayoutWindow& entry, const std::string& title);

struct LayoutMatch {
  std::vector<std::pair<std::size_t, WindowHandle>> pairs;  // entry index, window
  std::vector<std::size_t> unmatched;                       // entry indexes, in layout order
};
// Pairs the layout's entries with the candidates (LayoutCandidates), as described above.
LayoutMatch MatchLayout(WindowSystem& windows, const WindowLayout& layout,
                        const std::vector<WindowHandle>& candidates);

// Where the entry's frame goes on the monitors of now: where it was while its monitor is there
// as it was; carried to that monitor's new work area when its resolution or scale changed; and
// when its monitor is gone, carried to the monitor that now covers most of the old one's place
// (else the nearest), keeping its place and size relative to the work area.
Rect MappedFrame(const LayoutWindow& entry, const std::vector<Monitor>& monitors);

// What puts the entry's frame at `frame` with its Z band and translucency (the show state comes
// after, see PlaceLayoutWindow); BuildAdjustment makes the change of the window from it.
AskedChange LayoutChange(const LayoutWindow& entry, const Rect& frame);

// Why a window of a layout or a rule was not put in place, as the log and the command line say
// it; empty when it was.
enum class PlaceProblem { None, Gone, NotAnswering, HigherRights, SizeNotTaken, NotTaken };
const char* PlaceProblemText(PlaceProblem problem);

struct PlaceResult {
  PlaceProblem problem = PlaceProblem::None;
  std::optional<UndoInfo> undo;  // what the window was, once something was changed
};
// Puts one entry on one window (on the monitors of now), within the bounds of AdjustWindow: the
// frame, Z band and translucency, then the show state. A change of the Z band or translucency is
// written to `journal` first, as the execute button's are.
PlaceResult PlaceLayoutWindow(WindowSystem& windows, const LayoutWindow& entry, WindowHandle h,
                              ChangeJournal* journal = nullptr);

struct LayoutRestore {
  std::vector<UndoInfo> undo;                                  // one step: every window changed
  std::vector<std::pair<std::size_t, PlaceProblem>> problems;  // entry index, what happened
  std::vector<std::size_t> unmatched;                          // entry indexes
};
// Puts the layout back on the windows open now.
LayoutRestore RestoreLayout(WindowSystem& windows, const WindowLayout& layout,
                            ChangeJournal* journal = nullptr);

// "notepad.exe「無題 - メモ帳」"
std::string DescribeEntry(const LayoutWindow& entry);

}  // namespace pemka
