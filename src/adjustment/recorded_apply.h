// The one entry through which every way of changing a window (the execute button, a drop, a
// preset by hotkey, menu or command line, a layout, a rule, the command line's own request)
// applies its change: the undo record of the target's state, the journal, then the change itself
// through AdjustWindow, within its bound. The askers' questions come before it; what comes back
// is never left out.
#pragma once

#include <optional>

#include "adjustment/undo_info.h"
#include "adjustment/window_adjustment.h"
#include "foundation/change_journal.h"
#include "foundation/window_system.h"

namespace pemka {

struct ChangeRequest {
  WindowHandle target = 0;
  Adjustment adjustment;  // from BuildAdjustment
  // Restored when minimised and brought to the foreground first (the window list's 実行, the
  // command line).
  bool activate = false;
  // Where a change of the Z band, translucency or click-through is written first (none: not
  // written, as in tests that do not look at it).
  ChangeJournal* journal = nullptr;
};

struct ChangeMade {
  ApplyOutcome outcome;
  // What the window had (translucency, Z band and show state before, its rectangle once it was
  // restored): the undo of this change. None when the window did not answer (nothing was
  // changed); a window that had gone gets its all-zero record, whose undo says so.
  std::optional<UndoInfo> record;
};

// Whether the target is translucent already and the system cannot read its level back: then the
// undo cannot give the level back, which the execute button asks about before ApplyChange.
bool TranslucencyUnreadable(WindowSystem& windows, WindowHandle h);

// Writes the target to the journal (where the change touches its Z band, translucency or
// click-through), applies the change (AdjustWindow), marks the journal done once something was
// made, and gives the record for the undo.
ChangeMade ApplyChange(WindowSystem& windows, const ChangeRequest& request);

}  // namespace pemka
