// Internal: what the window layer keeps for each dialog it built.
#pragma once

#include <memory>

#include "platform/gdi/gdi_types.h"
#include "platform/ui/dialog/dialog.h"

namespace dvr::ui {

struct DialogState {
  HFONT font = nullptr;
  bool ownsFont = false;  // made from the template; deleted with the dialog
  SIZE baseUnits{};
  int defId = 0;          // DM_SETDEFID; 0: none set
  HWND savedFocus;        // the control that had the focus when the dialog went inactive
  bool modal = false;
  HWND disabledOwner;     // the owner a modal run disabled and EndDialog enables
  bool ended = false;
  INT_PTR result = 0;
};

// The state of a dialog built here, or null. Any thread.
std::shared_ptr<DialogState> FindDialogState(HWND dialog);
std::shared_ptr<DialogState> AddDialogState(HWND dialog);
void RemoveDialogState(HWND dialog);

// The class of dialogs, registered on first use.
void RegisterDialogClass();

// The top-level window of a window (itself for a top-level one).
HWND TopLevelOf(HWND hwnd);

}  // namespace dvr::ui
