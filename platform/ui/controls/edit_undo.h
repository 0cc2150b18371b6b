// The one step of undo an edit control keeps: the text and selection as
// they were before the last change the user (or EM_REPLACESEL with
// undo allowed) made. Characters typed one after another, each where the
// last one ended, make one step. Undoing swaps the text with the step, so
// a second undo redoes. Internal to the controls.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ui/controls/edit_text.h"

namespace dvr::ctl {

class EditUndo {
 public:
  // Around a change: `typed` is a character typed at the caret.
  void Before(const EditText& model, bool typed);
  void After(const EditText& model, bool changed, bool typed);
  // The caret moved by itself: the next typing starts a new step.
  void Interrupt() { typingEnd_ = EditText::npos; }
  bool CanUndo() const { return step_.has_value(); }
  // False when there is nothing to undo.
  bool Undo(EditText& model);
  void Clear();

 private:
  struct Snapshot {
    std::string text;
    std::size_t anchor = 0, caret = 0;
  };
  static Snapshot Take(const EditText& model) { return Snapshot{model.text(), model.anchor(), model.caret()}; }

  std::optional<Snapshot> step_;
  std::optional<Snapshot> pending_;  // taken before a change that may become the step
  std::size_t typingEnd_ = EditText::npos;
};

}  // namespace dvr::ctl
