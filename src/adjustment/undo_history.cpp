#include "adjustment/undo_history.h"

#include <utility>

namespace pemka {

void UndoHistory::PushUndo(UndoStep step) {
  if (step.empty()) return;
  undo_.push_back(std::move(step));
  while (undo_.size() > kMaxUndoSteps) undo_.pop_front();
}

void UndoHistory::Record(UndoStep step) {
  if (step.empty()) return;
  redo_.clear();
  PushUndo(std::move(step));
}

void UndoHistory::Undone(UndoStep left, UndoStep after) {
  if (undo_.empty()) return;
  undo_.pop_back();
  if (!left.empty()) undo_.push_back(std::move(left));
  if (!after.empty()) redo_.push_back(std::move(after));
}

void UndoHistory::Redone(UndoStep left, UndoStep before) {
  if (redo_.empty()) return;
  redo_.pop_back();
  if (!left.empty()) redo_.push_back(std::move(left));
  PushUndo(std::move(before));
}

void UndoHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

}  // namespace pemka
