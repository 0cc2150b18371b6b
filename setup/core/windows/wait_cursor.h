// The wait cursor while a slow step runs on the GUI thread: set on
// construction, the previous cursor back on destruction.
#pragma once

#include "platform/mfc.h"

namespace corvane {

class WaitCursor {
 public:
  WaitCursor() : m_hPrevious(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { ::SetCursor(m_hPrevious); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR m_hPrevious;
};

}  // namespace corvane
