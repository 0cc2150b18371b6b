// MessageBeep: the system's warning sounds, as a short tone on the
// wave-out device. The beep is queued on a wave-out handle the process
// keeps open and returns at once; a beep asked for while the last one
// still plays is not queued again (it still counts). Any thread.
#pragma once

#include "platform/base/wintypes.h"

// TRUE when the tone was queued or one still plays; FALSE without a
// wave-out device.
BOOL MessageBeep(UINT type);

namespace dvr::sound {
// Beeps asked for since the process started (tests).
int MessageBeepCount();
}  // namespace dvr::sound
