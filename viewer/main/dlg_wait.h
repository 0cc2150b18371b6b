// CDlgWait: the small "Wait..." window (template 146) the main window
// shows while it reconnects a profile. Window thread.
#pragma once

#include "platform/mfc.h"

class CDlgWait : public CDialog {
 public:
  CDlgWait();
  // Creates the window hidden.
  BOOL Create(CWnd* parent);
  // Sets the text of static 1029; a hidden window is shown and updated at
  // once.
  void SetText(const char* text);
  void Hide();
};
