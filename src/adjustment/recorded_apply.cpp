#include "adjustment/recorded_apply.h"

#include "foundation/win_constants.h"

namespace pemka {

bool TranslucencyUnreadable(WindowSystem& windows, WindowHandle h) {
  const auto exStyle = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlExStyle));
  if (!(exStyle & win::kWsExLayered)) return false;
  // Asked as the record will ask, so a system that cannot read it says so now.
  windows.GetLayeredWindowAttributes(h);
  return !windows.CanReadTranslucency();
}

ChangeMade ApplyChange(WindowSystem& windows, const ChangeRequest& request) {
  const WindowHandle h = request.target;
  const Adjustment& a = request.adjustment;
  // Translucency already present: its level is kept for the undo where it can be read.
  UndoInfo taken;
  auto exStyle = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlExStyle));
  if (exStyle & win::kWsExLayered) {
    auto level = windows.GetLayeredWindowAttributes(h);
    taken.flgWasLayered = true;
    taken.intAlpha = level ? level->alpha : 0;
  }

  // The rest of the state. The rectangle is read once the window is restored: the undo puts it
  // back before showing the window maximised or minimised again, and the maximised or icon
  // rectangle put there would become the window's restored one.
  taken.hWnd = h;
  taken.flgWasTopMost = (exStyle & win::kWsExTopmost) != 0;
  taken.flgWasClickThrough = (exStyle & win::kWsExTransparent) != 0;
  taken.lngShowState = windows.IsZoomed(h) ? 2 : windows.IsIconic(h) ? 1 : 0;
  auto takeRect = [&] {
    Rect r = windows.GetWindowRect(h);
    taken.lngTop = r.top;
    taken.lngLeft = r.left;
    taken.lngHeight = r.Height();
    taken.lngWidth = r.Width();
  };
  // What the window had goes to the journal before its styles change, so that it can be given
  // back whatever becomes of Pemka.
  std::optional<JournalWindow> journaled;
  ChangeJournal* journal = request.journal;
  const bool styles =
      (a.show == ShowChange::Keep && a.zOrder != ZOrderChange::Raise) || a.alpha || a.opaque;
  if (journal && styles && (journaled = IdentifyWindow(windows, h))) {
    journal->Before({.window = *journaled,
                     .topmost = taken.flgWasTopMost,
                     .layered = taken.flgWasLayered,
                     .alpha = static_cast<std::uint8_t>(taken.intAlpha),
                     .clickThrough = taken.flgWasClickThrough});
  }
  ChangeMade made;
  made.outcome = AdjustWindow(windows, h, a, request.activate, takeRect);
  if (journaled && made.outcome.Changed()) journal->Done(*journaled);
  if (made.outcome.reach == ApplyReach::NotAnswering) return made;
  if (made.outcome.reach == ApplyReach::Gone) takeRect();
  made.record = taken;
  return made;
}

}  // namespace pemka
