// Running a sibling program to its end while the calling window stays
// alive, and ending every running copy of one by its module name.
//
// Threads: the GUI thread (RunAndWait dispatches the thread's messages).
#pragma once

#include <functional>

#include "platform/base/wintypes.h"

namespace corvane::system {

// Starts `path` with `parameters` ("open", shown normally) and waits until
// it has ended: each round dispatches every waiting message of the thread,
// then pauses 100 ms. Whatever the dispatched messages do (a window
// destroyed, a dialog ended) cannot stop the wait, except `keepWaiting`,
// asked each round when given: false ends the wait at once, the program
// left running; so does a WM_QUIT, which is posted again for the outer
// loop. FALSE when the program did not start (nothing is waited
// for), else TRUE.
BOOL RunAndWait(const char* path, const char* parameters, const std::function<bool()>& keepWaiting = {});

// Ends (exit code 0) every running process of this machine (the system
// root) one of whose modules is named exactly `moduleName` (case counts);
// processes whose modules cannot be read (another user's) are passed over.
// The number ended.
int EndProcessesWithModule(const char* moduleName);

}  // namespace corvane::system
