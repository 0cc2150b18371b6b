/*
 * Converts between affinity masks, where bit n stands for CPU n, and the scheduler's CPU sets.
 * Handles are resolved to a pid first; setting then walks the process's threads under /proc, while
 * reading asks the scheduler once, for the main thread. Errors from the system calls become
 * Windows error codes through ErrorOf.
 */
#include "platform/kernel/process_affinity.h"

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/base/errors.h"
#include "platform/kernel/process.h"

namespace {

constexpr int kMaskBits = 64;

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

DWORD ErrorOf(int err) {
  if (err == EPERM) return ERROR_ACCESS_DENIED;
  if (err == ESRCH) return ERROR_INVALID_HANDLE;
  return ERROR_INVALID_PARAMETER;
}

// The process behind the handle; 0 when it is none.
pid_t PidOf(HANDLE process) {
  // The current process is denoted by the constant -1, which is no registered handle, so it is
  // compared before any lookup.
  if (process == GetCurrentProcess()) return getpid();
  return static_cast<pid_t>(GetProcessId(process));
}

// One bit per configured CPU: 4 CPUs give (1 << 4) - 1 = 0xF. From 64 on, the shift would be
// undefined, so the full mask is returned directly.
DWORD_PTR SystemMask() {
  long count = sysconf(_SC_NPROCESSORS_CONF);
  if (count <= 0) count = 1;
  if (count >= kMaskBits) return ~DWORD_PTR{0};
  return (DWORD_PTR{1} << count) - 1;
}

cpu_set_t SetOf(DWORD_PTR mask) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int cpu = 0; cpu < kMaskBits; ++cpu) {
    if (mask & (DWORD_PTR{1} << cpu)) CPU_SET(cpu, &set);
  }
  return set;
}

}  // namespace

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

BOOL SetProcessAffinityMask(HANDLE process, DWORD_PTR processAffinityMask) {
  const pid_t pid = PidOf(process);
  if (pid <= 0) return Fail(ERROR_INVALID_HANDLE);
  // An empty mask would leave the process nowhere to run, and bits beyond the system mask name
  // CPUs that don't exist: with 4 CPUs, 0x10 is refused.
  if (processAffinityMask == 0 || (processAffinityMask & ~SystemMask()) != 0) return Fail(ERROR_INVALID_PARAMETER);
  const cpu_set_t set = SetOf(processAffinityMask);
  // The system keeps the mask per thread: give it to each thread there is.
  std::error_code ec;
  std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", ec);
  if (ec) return Fail(ERROR_INVALID_HANDLE);
  int applied = 0;
  for (const auto& task : tasks) {
    // Each entry of the task folder is named after a thread id.
    const pid_t tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
    if (sched_setaffinity(tid, sizeof set, &set) == 0) {
      ++applied;
    } else if (errno != ESRCH) {  // a thread that just ended needs nothing
      return Fail(ErrorOf(errno));
    }
  }
  // If no thread took the mask, they had all ended, so the process is gone.
  return applied > 0 ? TRUE : Fail(ERROR_INVALID_HANDLE);
}

BOOL GetProcessAffinityMask(HANDLE process, PDWORD_PTR processAffinityMask, PDWORD_PTR systemAffinityMask) {
  if (!processAffinityMask || !systemAffinityMask) return Fail(ERROR_INVALID_PARAMETER);
  const pid_t pid = PidOf(process);
  if (pid <= 0) return Fail(ERROR_INVALID_HANDLE);
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(pid, sizeof set, &set) != 0) return Fail(ErrorOf(errno));
  DWORD_PTR mask = 0;
  // CPUs from 64 up have no bit in the mask and are left out.
  for (int cpu = 0; cpu < kMaskBits; ++cpu) {
    if (CPU_ISSET(cpu, &set)) mask |= DWORD_PTR{1} << cpu;
  }
  *processAffinityMask = mask;
  *systemAffinityMask = SystemMask();
  return TRUE;
}
