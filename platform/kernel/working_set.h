// SetProcessWorkingSetSize: a program asks to give memory back to the
// system. Linux has no working-set limits; the allocator's free memory is
// returned (malloc_trim) and the sizes are not kept. Only the current
// process can be trimmed; any other handle answers FALSE with
// ERROR_INVALID_HANDLE. Thread-safe.
#pragma once

#include "platform/base/wintypes.h"

BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T minimumSize, SIZE_T maximumSize);
