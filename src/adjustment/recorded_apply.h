// The part of the execute button's apply that comes after its questions: the undo record of the
// target's state, then the change itself through AdjustWindow. The main window and a preset's
// hotkey both run it, so a change made either way is recorded and made alike.
#pragma once

#include <functional>
#include <optional>

#include "adjustment/undo.h"
#include "adjustment/window_adjustment.h"
#include "foundation/change_journal.h"
#include "foundation/window_system.h"

namespace pemka {

// Applies `a` (AdjustWindow) and records the target's state in `record`: its translucency, Z band
// and show state before, its rectangle once it is restored. A window that does not answer keeps
// `record` as it was (nothing was changed); any other outcome replaces it and runs `recorded`.
// `confirmTranslucency` is asked when the target is already translucent and the system cannot
// read its level back; when it answers false nothing is recorded or changed and nullopt comes
// back. A change of the Z band, translucency or click-through writes the window to `journal`
// first (where there is one) and marks it done once made.
std::optional<ApplyOutcome> RecordAndApply(WindowSystem& windows, WindowHandle h,
                                           const Adjustment& a, bool activate, UndoInfo& record,
                                           const std::function<bool()>& confirmTranslucency,
                                           const std::function<void()>& recorded,
                                           ChangeJournal* journal = nullptr);

}  // namespace pemka
