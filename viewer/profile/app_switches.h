// CAppSwitches: the application object's switches that windows below the
// main window read and set: the login's configuration lock and the
// settings file's PT-server choice. CLyskorApp carries them as a base, so
// the login and the tiles reach them without knowing the application.
// Main thread only.
#pragma once

#include "platform/mfc.h"

class CAppSwitches {
 public:
  virtual ~CAppSwitches() = default;

  // The running application's switches; null when the application object
  // carries none (a test's own application).
  static CAppSwitches* Current() { return dynamic_cast<CAppSwitches*>(AfxGetApp()); }

  int m_bPtServerUse = 0;   // a double click on a zoomed tile starts the PTZ client
  int m_bConfigLocked = 0;  // the site setup and new profiles are refused
};
