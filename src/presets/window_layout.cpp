/*
 * Captures where open windows are into layout entries and puts a layout back on the windows open
 * now. Candidates come from a walk of the desktop's child windows, filtered and sorted by handle,
 * and CaptureLayout reads its handles in that same order. RestoreLayout pairs entries with fresh
 * candidates through MatchLayout, then PlaceLayoutWindow maps each kept frame to the monitors of
 * now, makes it an AskedChange, and applies it, followed by a second change for the show state.
 */
#include "presets/window_layout.h"

#include <algorithm>

#include "adjustment/recorded_apply.h"
#include "adjustment/size_basis.h"
#include "foundation/monitors.h"
#include "foundation/title_pattern.h"
#include "foundation/win_constants.h"
#include "selection/window_list.h"

namespace pemka {

std::vector<WindowHandle> LayoutCandidates(WindowSystem& windows) {
  std::vector<WindowHandle> found;
  // Bounded: a Z order that changes while it is walked cannot keep the walk going.
  WindowHandle h = windows.GetWindow(windows.GetDesktopWindow(), win::kGwChild);
  // The walk stops after 100000 windows even if the sibling chain never ends.
  for (int i = 0; h && i < 100000; ++i, h = windows.GetWindow(h, win::kGwHwndNext)) {
    const auto exStyle =
        static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlExStyle));
    if (IsOfferedWindow(windows, h) && !(exStyle & win::kWsExToolWindow) &&
        !windows.GetWindowTextUtf8(h).empty())
      found.push_back(h);
  }
  // Handle order makes pairing repeatable while the same windows stay open.
  std::sort(found.begin(), found.end());
  return found;
}

LayoutWindow CaptureLayoutWindow(WindowSystem& windows, WindowHandle h) {
  LayoutWindow w;
  w.program = windows.GetProcessImageName(h);
  w.title = windows.GetWindowTextUtf8(h);
  // A window with no readable frame keeps a default Rect.
  w.frame = BasisRect(windows, h, SizeBasis::VisibleFrame).value_or(Rect{});
  if (std::optional<Monitor> m = windows.MonitorOfWindow(h)) {
    w.monitor = m->area;
    w.work = m->work;
  }
  // Minimised is tested first, so a window that reports both counts as minimised.
  w.show = windows.IsIconic(h)   ? LayoutShow::Minimized
           : windows.IsZoomed(h) ? LayoutShow::Maximized
                                 : LayoutShow::Normal;
  const auto exStyle = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlExStyle));
  w.topmost = (exStyle & win::kWsExTopmost) != 0;
  if (exStyle & win::kWsExLayered) {
    const std::optional<LayeredAttributes> level = windows.GetLayeredWindowAttributes(h);
    // The level is kept only for a layered window using an alpha value, raised to at least 10: a
    // kept alpha of 3 becomes 10. Otherwise alpha stays 255.
    if (level && (level->flags & win::kLwaAlpha)) w.alpha = std::max<int>(level->alpha, 10);
  }
  return w;
}

WindowLayout CaptureLayout(WindowSystem& windows, const std::string& name,
                           const std::vector<WindowHandle>& handles) {
  WindowLayout layout;
  layout.name = name;
  std::vector<WindowHandle> ordered = handles;
  // Sorted like LayoutCandidates, so several windows of one program are written in the order they
  // are paired back.
  std::sort(ordered.begin(), ordered.end());
  for (WindowHandle h : ordered)
    if (windows.IsWindow(h)) layout.windows.push_back(CaptureLayoutWindow(windows, h));
  return layout;
}

bool TitleFits(const LayoutWindow& entry, const std::string& title) {
  return IsTitlePattern(entry.title) ? TitleMatches(entry.title, title) : title == entry.title;
}

bool EntryMatches(WindowSystem& windows, const LayoutWindow& entry, WindowHandle h) {
  if (!SameProgramName(entry.program, windows.GetProcessImageName(h))) return false;
  return TitleFits(entry, windows.GetWindowTextUtf8(h));
}

LayoutMatch MatchLayout(WindowSystem& windows, const WindowLayout& layout,
                        const std::vector<WindowHandle>& candidates) {
  LayoutMatch match;
  std::vector<bool> taken(candidates.size(), false);
  std::vector<bool> paired(layout.windows.size(), false);
  // Exact titles pair first, so a pattern cannot take the window an exact entry needs: with
  // entries "*" and "Doc1", "Doc1" gets its window and "*" takes another.
  for (const bool patterns : {false, true}) {
    for (std::size_t e = 0; e < layout.windows.size(); ++e) {
      const LayoutWindow& entry = layout.windows[e];
      if (IsTitlePattern(entry.title) != patterns) continue;
      for (std::size_t c = 0; c < candidates.size(); ++c) {
        // The first candidate in handle order that no earlier entry has taken.
        if (taken[c] || !EntryMatches(windows, entry, candidates[c])) continue;
        taken[c] = true;
        paired[e] = true;
        match.pairs.emplace_back(e, candidates[c]);
        break;
      }
    }
  }
  // Sorted by entry index, so windows are placed in the layout's order.
  std::sort(match.pairs.begin(), match.pairs.end());
  for (std::size_t e = 0; e < layout.windows.size(); ++e)
    if (!paired[e]) match.unmatched.push_back(e);
  return match;
}

Rect MappedFrame(const LayoutWindow& entry, const std::vector<Monitor>& monitors) {
  // A layout written without its monitor keeps its frame as it is.
  if (monitors.empty() || entry.work.Width() <= 0 || entry.work.Height() <= 0) return entry.frame;
  for (const Monitor& m : monitors) {
    if (m.area != entry.monitor) continue;
    // Same monitor: the frame is unchanged when the work area is too, and carried to the new work
    // area when only that changed.
    return m.work == entry.work ? entry.frame : CarriedRect(entry.frame, entry.work, m.work);
  }
  // The monitor there now in the old one's place: a monitor of another resolution or scale keeps
  // its top-left corner, and a monitor that is gone leaves its windows to the one nearest.
  for (const Monitor& m : monitors) {
    // A monitor at the old corner is taken as the old one with another resolution or scale.
    if (m.area.left == entry.monitor.left && m.area.top == entry.monitor.top)
      return CarriedRect(entry.frame, entry.work, m.work);
  }
  const std::optional<Monitor> nearest = MonitorOfRect(entry.monitor, monitors);
  return CarriedRect(entry.frame, entry.work, nearest->work);
}

AskedChange LayoutChange(const LayoutWindow& entry, const Rect& frame) {
  AskedChange a;
  a.basis = SizeBasis::VisibleFrame;
  a.size = SizeFrom::Typed;
  // Width and height are kept within the window size limits before they are asked.
  a.width = WindowSizeWithinLimits(frame.Width());
  a.height = WindowSizeWithinLimits(frame.Height());
  a.placement = Placement::At;
  a.at = {frame.left, frame.top};
  // Always on top is set or cleared to match the entry.
  a.zOrder = entry.topmost ? ZOrderChange::Topmost : ZOrderChange::NoTopmost;
  // An opaque entry leaves the window's translucency alone: a program may draw its window
  // layered itself, and taking that style away would break its drawing.
  if (entry.alpha < 255) a.alpha = static_cast<std::uint8_t>(std::clamp(entry.alpha, 10, 255));
  return a;
}

const char* PlaceProblemText(PlaceProblem problem) {
  switch (problem) {
    case PlaceProblem::None:
      break;
    case PlaceProblem::Gone:
      return "ウィンドウがなくなりました / the window is gone";
    case PlaceProblem::NotAnswering:
      return "応答していません / not answering";
    case PlaceProblem::HigherRights:
      return "管理者権限で実行されています / runs with higher rights";
    case PlaceProblem::SizeNotTaken:
      return "サイズを受け付けませんでした / did not take the size";
    case PlaceProblem::NotTaken:
      return "変更の一部を受け付けませんでした / did not take part of the change";
  }
  // None, and any value outside the cases, gives an empty text.
  return "";
}

PlaceResult PlaceLayoutWindow(WindowSystem& windows, const LayoutWindow& entry, WindowHandle h,
                              ChangeJournal* journal) {
  PlaceResult result;
  if (!windows.IsWindow(h)) return {PlaceProblem::Gone, std::nullopt};
  // Windows of higher rights are refused before any change is built.
  if (windows.IsOfHigherIntegrity(h)) return {PlaceProblem::HigherRights, std::nullopt};
  AskedChange asked = LayoutChange(entry, MappedFrame(entry, windows.GetMonitors()));
  // A window kept minimised has no place of its own to take: it is only minimised.
  if (entry.show == LayoutShow::Minimized) {
    // The kept size and place are not applied to a minimised entry.
    asked.size = SizeFrom::Keep;
    asked.placement = Placement::Keep;
  }
  // The frame is placed where it was kept: no work area is measured.
  const ChangeMade made = ApplyChange(
      windows, {.target = h,
                .adjustment = BuildAdjustment(windows, h, asked, WorkAreaOf::Primary).adjustment,
                .journal = journal});
  const ApplyOutcome& outcome = made.outcome;
  // The undo is kept whenever the window still existed, even if the change was only partly taken.
  if (outcome.reach != ApplyReach::Gone) result.undo = made.record;
  switch (outcome.reach) {
    case ApplyReach::Gone:
      result.problem = PlaceProblem::Gone;
      return result;
    case ApplyReach::NotAnswering:
    // A partly applied change is reported as not answering, and the show state is not attempted.
    case ApplyReach::Partly:
      result.problem = PlaceProblem::NotAnswering;
      return result;
    case ApplyReach::Done:
      break;
  }
  // A size the window refused outranks other refused effects.
  if (outcome.notTaken & kEffectSize)
    result.problem = PlaceProblem::SizeNotTaken;
  else if (outcome.notTaken)
    result.problem = PlaceProblem::NotTaken;
  // A normal entry needs no second change.
  if (entry.show == LayoutShow::Normal) return result;
  AskedChange show;
  // The second change asks only the show state, after the frame was placed.
  show.show = entry.show == LayoutShow::Maximized ? ShowChange::Maximize : ShowChange::Minimize;
  const ApplyOutcome shown =
      ApplyChange(windows,
                  {.target = h,
                   .adjustment = BuildAdjustment(windows, h, show, WorkAreaOf::Primary).adjustment,
                   .journal = journal})
          .outcome;
  // A show change that did not finish replaces an earlier problem; a refused part is reported only
  // when nothing else was.
  if (shown.reach != ApplyReach::Done)
    result.problem = PlaceProblem::NotAnswering;
  else if (shown.notTaken && result.problem == PlaceProblem::None)
    result.problem = PlaceProblem::NotTaken;
  return result;
}

LayoutRestore RestoreLayout(WindowSystem& windows, const WindowLayout& layout,
                            ChangeJournal* journal) {
  LayoutRestore restore;
  // Candidates are gathered again at each restore, so windows opened since count.
  const LayoutMatch match = MatchLayout(windows, layout, LayoutCandidates(windows));
  restore.unmatched = match.unmatched;
  for (const auto& [e, h] : match.pairs) {
    PlaceResult placed = PlaceLayoutWindow(windows, layout.windows[e], h, journal);
    // Only windows that were really changed add an undo record, together forming one step.
    if (placed.undo) restore.undo.push_back(*placed.undo);
    if (placed.problem != PlaceProblem::None) restore.problems.emplace_back(e, placed.problem);
  }
  return restore;
}

std::string DescribeEntry(const LayoutWindow& entry) {
  // Program file name, then the title in corner brackets.
  return entry.program + "「" + entry.title + "」";
}

}  // namespace pemka
