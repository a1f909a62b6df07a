// The part of the execute button's apply that comes after its questions: the undo record of the
// target's state, then the change itself. The main window and a preset's hotkey both run it, so a
// change made either way is recorded and made alike.
#pragma once

#include <functional>

#include "adjustment/undo.h"
#include "adjustment/window_adjustment.h"
#include "foundation/window_system.h"

namespace pemka {

// Records the target's state in `record` and applies `a`: a maximised window is restored first
// (and, with `activate`, a minimised one opened and brought to the foreground), the rectangle is
// read once it is restored, then ApplyAdjustment runs. `confirmTranslucency` is asked when the
// target is already translucent and the system cannot read its level back; when it answers false
// nothing is recorded or changed and false comes back. `recorded` runs once the record is taken,
// before the target is touched (the main window enables its undo button there).
bool RecordAndApply(WindowSystem& windows, WindowHandle h, const Adjustment& a, bool activate,
                    UndoInfo& record, const std::function<bool()>& confirmTranslucency,
                    const std::function<void()>& recorded);

}  // namespace pemka
