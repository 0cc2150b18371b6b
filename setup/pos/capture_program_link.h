// Telling the programs that read the text capture configuration that it
// changed, after the POS page stored its port records.
//
// With `restartCapture` (port settings were taken from the page's
// controls) and a top-level window titled "Ulvane" present: the text
// capture program is sent WM_CLOSE, and once no window of that title is
// left it is started again from "<current directory>\Ulvane.exe" (with
// SW_SHOW) when that file exists. The wait pumps the calling thread's
// messages for at most kCaptureCloseWaitMs; a capture program still there
// after it is not started a second time, since a second one could not
// open the ports the first still holds. A capture program that is not
// running is never started.
// Then, in every case, the recorder's window titled "DVR" (when present) is
// sent kCaptureSettingsChanged (wParam 0, lParam 0).
//
// Runs on the GUI thread; blocks it for the wait.
#pragma once

#include "platform/base/wintypes.h"

inline constexpr UINT kCaptureSettingsChanged = 0x22AC;
inline constexpr DWORD kCaptureCloseWaitMs = 5000;

void NotifyCapturePrograms(BOOL restartCapture);
