// The history of changes the undo walks back through: each step holds what every window it
// changed had before (one window for the execute button, a drop or a hotkey; several for a change
// made to several windows at once), most recent last, with the steps undone ready to be made
// again. Bounded: the oldest step goes once the history holds its depth of steps (at most
// kMaxUndoSteps).
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "adjustment/undo_info.h"
#include "foundation/app.h"

namespace pemka {

inline constexpr std::size_t kMaxUndoSteps = kMaxUndoDepth;

// One step: the records of the windows it changed, put back together.
using UndoStep = std::vector<UndoInfo>;

class UndoHistory {
 public:
  // Keeps up to `depth` steps (1 to kMaxUndoSteps).
  explicit UndoHistory(std::size_t depth = kMaxUndoSteps) { SetDepth(depth); }

  // The steps kept from now on; the oldest go when there are more.
  void SetDepth(std::size_t depth);
  std::size_t depth() const { return depth_; }

  // A new change: the newest step; the steps undone before it can no longer be made again. An
  // empty step is not kept.
  void Record(UndoStep step);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  std::size_t UndoCount() const { return undo_.size(); }
  std::size_t RedoCount() const { return redo_.size(); }
  // The step the next undo (redo) puts back; empty when there is none.
  UndoStep NextUndo() const { return undo_.empty() ? UndoStep{} : undo_.back(); }
  UndoStep NextRedo() const { return redo_.empty() ? UndoStep{} : redo_.back(); }

  // The next undo step was put back: `left` holds its records not put back yet (kept as the next
  // undo), `after` what the windows put back had just before (the redo of this step).
  void Undone(UndoStep left, UndoStep after);
  // The next redo step was made again: `left` its records not made yet (kept as the next redo),
  // `before` what its windows had just before (the undo of it again).
  void Redone(UndoStep left, UndoStep before);

  void Clear();
  friend bool operator==(const UndoHistory&, const UndoHistory&) = default;

 private:
  void PushUndo(UndoStep step);

  std::deque<UndoStep> undo_;   // oldest first
  std::vector<UndoStep> redo_;  // the next redo last
  std::size_t depth_ = kMaxUndoSteps;
};

}  // namespace pemka
