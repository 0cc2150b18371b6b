/*
 * Answers a working-set request for the current process by having the allocator return free memory
 * to the system.
 */
#include "platform/kernel/working_set.h"

#include <malloc.h>

#include "platform/kernel/process_affinity.h"
#include "platform/base/errors.h"

BOOL SetProcessWorkingSetSize(HANDLE process, SIZE_T, SIZE_T) {
  if (process != GetCurrentProcess()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  malloc_trim(0);
  return TRUE;
}
