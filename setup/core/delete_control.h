// Deleting a control (or a hosted page) that a window owns.
//
// While the owning window is being destroyed, the control's window goes
// with it and cannot be destroyed on its own first; the object then lets
// go of the window, so no message of the ending window reaches a deleted
// object. Outside a destruction the control's window is destroyed first.
#pragma once

#include "platform/mfc.h"

namespace corvane {

template <class Control>
void DeleteControl(Control*& control) {
  if (!control) return;
  if (control->GetSafeHwnd()) {
    control->DestroyWindow();
    if (control->GetSafeHwnd()) {
      control->UnsubclassWindow();
      control->Detach();
    }
  }
  delete control;
  control = nullptr;
}

}  // namespace corvane
