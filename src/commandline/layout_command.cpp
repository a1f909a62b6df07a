/*
 * Runs the two layout commands. RunLayoutCommand finds the named layout, then follows one of two
 * branches. With a dry run it only matches the layout's entries to the candidate windows and
 * prints each pair. Otherwise it restores the layout, prints one line per entry and keeps the
 * highest exit code among the problems. In both branches, entries with no window are listed
 * afterwards. RunSaveLayoutCommand captures the candidate windows into its own copy of the book
 * and writes that copy through the store.
 */
#include "commandline/layout_command.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "presets/window_layout.h"

namespace pemka {

namespace {

int Code(CommandExit exit) { return static_cast<int>(exit); }

// Maps a placement problem to the exit code a single window would give for the same failure; None
// falls through to Done.
CommandExit ExitOf(PlaceProblem problem) {
  switch (problem) {
    case PlaceProblem::None:
      break;
    case PlaceProblem::Gone:
      return CommandExit::NoWindow;
    case PlaceProblem::NotAnswering:
      return CommandExit::NotAnswering;
    case PlaceProblem::HigherRights:
      return CommandExit::HigherRights;
    case PlaceProblem::SizeNotTaken:
      return CommandExit::SizeNotTaken;
    case PlaceProblem::NotTaken:
      return CommandExit::NotTaken;
  }
  return CommandExit::Done;
}

// Which window an entry takes, told apart from others of the same title: its handle (as
// --handle takes it) and where it is now.
std::string WindowNamed(WindowSystem& windows, WindowHandle h) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  // Builds upper-case hex without padding, from the low nibble up, and runs at least once: 0x2A3
  // builds 3, then A3, then 2A3, and a zero handle gives 0.
  for (auto v = static_cast<std::uint64_t>(h); v != 0 || hex.empty(); v >>= 4)
    hex.insert(hex.begin(), kHex[v & 0xF]);
  const Rect r = windows.GetWindowRect(h);
  return windows.GetWindowTextUtf8(h) + ", 0x" + hex + ", " + std::to_string(r.left) + "," +
         std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

}  // namespace

int RunLayoutCommand(const CommandRequest& r, WindowSystem& windows, CommandOutput& out,
                     const PresetBook& book, ChangeJournal* journal) {
  const WindowLayout* layout = book.FindLayout(r.layout);
  if (!layout) {
    out.Line("レイアウトがありません / No such layout: " + r.layout);
    return Code(CommandExit::BadArguments);
  }
  int code = Code(CommandExit::Done);
  std::vector<std::size_t> unmatched;
  if (r.dryRun) {
    const LayoutMatch match = MatchLayout(windows, *layout, LayoutCandidates(windows));
    for (const auto& [e, h] : match.pairs)
      out.Line("予定 / would place: " + DescribeEntry(layout->windows[e]) + " (" +
               WindowNamed(windows, h) + ")");
    unmatched = match.unmatched;
  } else {
    const LayoutRestore restore = RestoreLayout(windows, *layout, journal);
    // Problems arrive as entry-index pairs. Spreading them over one slot per entry lets the loop
    // below print entries in layout order, with None where an entry had no problem.
    std::vector<PlaceProblem> problems(layout->windows.size(), PlaceProblem::None);
    for (const auto& [e, problem] : restore.problems) problems[e] = problem;
    for (std::size_t e = 0; e < layout->windows.size(); ++e) {
      // Unmatched entries are reported after the branch as not found, so they are not also printed
      // as done.
      if (std::count(restore.unmatched.begin(), restore.unmatched.end(), e)) continue;
      const std::string who = DescribeEntry(layout->windows[e]);
      if (problems[e] == PlaceProblem::None) {
        out.Line("完了 / done: " + who);
      } else {
        out.Line(std::string(PlaceProblemText(problems[e])) + ": " + who);
        code = std::max(code, Code(ExitOf(problems[e])));
      }
    }
    unmatched = restore.unmatched;
    if (!windows.LeaveNoChangeBehind())
      out.Line(
          "応答しなかったウィンドウへの変更が、応答を再開したときに反映されることがあります / A "
          "change to a window that did not answer may still arrive when it answers again");
  }
  for (std::size_t e : unmatched)
    out.Line("見つかりません / not found: " + DescribeEntry(layout->windows[e]));
  // Missing entries raise the code to SomeNotFound (8), or to NoWindow (3) when every entry of a
  // non-empty layout is missing. For example, one problem of 7 plus one missing entry gives 8.
  if (!unmatched.empty())
    code =
        std::max(code, Code(unmatched.size() == layout->windows.size() && !layout->windows.empty()
                                ? CommandExit::NoWindow
                                : CommandExit::SomeNotFound));
  return code;
}

int RunSaveLayoutCommand(const CommandRequest& r, WindowSystem& windows, CommandOutput& out,
                         PresetStore& store, PresetBook book) {
  WindowLayout captured = CaptureLayout(windows, r.saveLayout, LayoutCandidates(windows));
  if (captured.windows.empty()) {
    out.Line("一致するウィンドウがありません / No window matches");
    return Code(CommandExit::NoWindow);
  }
  // book is taken by value, so this edit reaches the file only through Save below and is lost if
  // Save fails.
  if (WindowLayout* existing = book.FindLayout(r.saveLayout))
    existing->windows = std::move(captured.windows);
  else
    book.layouts.push_back(std::move(captured));
  if (!store.Save(book)) {
    out.Line("保存できませんでした / Could not write " + store.path());
    return Code(CommandExit::NotSaved);
  }
  for (const LayoutWindow& w : book.FindLayout(r.saveLayout)->windows)
    out.Line("保存 / saved: " + DescribeEntry(w));
  return Code(CommandExit::Done);
}

}  // namespace pemka
