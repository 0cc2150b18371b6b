/*
 * Holds one snapshot to swap with the live text: Before takes a candidate, After keeps it only if
 * the text changed, and a typed character that follows on from the last leaves the older snapshot
 * standing.
 */
#include "platform/ui/controls/edit_undo.h"

namespace dvr::ctl {

void EditUndo::Before(const EditText& model, bool typed) {
  const bool joins = typed && step_ && !model.hasSelection() && model.caret() == typingEnd_;
  pending_.reset();
  if (!joins) pending_ = Take(model);
}

void EditUndo::After(const EditText& model, bool changed, bool typed) {
  if (changed && pending_) step_ = std::move(pending_);
  pending_.reset();
  if (changed) typingEnd_ = typed ? model.caret() : EditText::npos;
}

bool EditUndo::Undo(EditText& model) {
  if (!step_) return false;
  // Taken first, since SetText and Select overwrite this state.
  Snapshot now = Take(model);
  model.SetText(step_->text);
  model.Select(static_cast<long>(step_->anchor), static_cast<long>(step_->caret));
  step_ = std::move(now);
  typingEnd_ = EditText::npos;
  return true;
}

void EditUndo::Clear() {
  step_.reset();
  pending_.reset();
  typingEnd_ = EditText::npos;
}

}  // namespace dvr::ctl
