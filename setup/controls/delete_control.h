// Deleting a control (or a hosted page) that a window owns, and forgetting
// it. The window layer lets a deleted object's window go even while the
// owning window is being destroyed, so this is safe from OnDestroy too.
#pragma once

namespace corvane::controls {

template <class Control>
void DeleteControl(Control*& control) {
  delete control;
  control = nullptr;
}

}  // namespace corvane::controls
