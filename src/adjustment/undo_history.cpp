/*
 * Keeps steps on two sides, undo oldest first and redo with the next one last, both bounded by the
 * depth. Record adds a new change and drops the redo side, while Undone and Redone move the step
 * just walked to the other side.
 */
#include "adjustment/undo_history.h"

#include <utility>

namespace pemka {

void UndoHistory::SetDepth(std::size_t depth) {
  // Clamped, so 0 becomes 1 and anything above kMaxUndoSteps becomes kMaxUndoSteps.
  depth_ = depth < 1 ? 1 : depth > kMaxUndoSteps ? kMaxUndoSteps : depth;
  while (undo_.size() > depth_) undo_.pop_front();
  while (redo_.size() > depth_) redo_.erase(redo_.begin());
}

void UndoHistory::PushUndo(UndoStep step) {
  if (step.empty()) return;
  undo_.push_back(std::move(step));
  while (undo_.size() > depth_) undo_.pop_front();
}

void UndoHistory::Record(UndoStep step) {
  if (step.empty()) return;
  redo_.clear();
  PushUndo(std::move(step));
}

void UndoHistory::Undone(UndoStep left, UndoStep after) {
  if (undo_.empty()) return;
  undo_.pop_back();
  // Records whose windows did not answer stay as the next undo.
  if (!left.empty()) undo_.push_back(std::move(left));
  if (!after.empty()) redo_.push_back(std::move(after));
}

void UndoHistory::Redone(UndoStep left, UndoStep before) {
  if (redo_.empty()) return;
  redo_.pop_back();
  if (!left.empty()) redo_.push_back(std::move(left));
  // Goes through PushUndo, so the redo side is kept.
  PushUndo(std::move(before));
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace pemka
