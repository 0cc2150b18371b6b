/*
 * Puts a pid behind a waitable handle and finds out by polling whether the process has ended.
 * Waits, exit code queries and termination all go through RefreshLocked, which asks waitpid for a
 * child and a pidfd or /proc for any other process, and wakes the waiters once the end is seen. A
 * child's status can be collected only once, so RegisterChildProcess records the child's object in
 * a map and OpenProcess shares it instead of making a second one. The methods ending in Locked,
 * and the map, need KernelLock held.
 */
#include "platform/kernel/process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "platform/base/errors.h"
#include "platform/base/thread_fault_stack.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"

namespace dvr {
namespace {

// A pidfd stays tied to its process even if the pid is reused later. With -1 the object falls back
// to reading /proc.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

bool IsZombieOrGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The command name stands in parentheses and may itself contain spaces or ")", so the last ")"
  // is the one to find. In "42 (a) b) S 1" it is at index 8 and the state letter at 10.
  auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z' ||
         line[close + 2] == 'X';
}

class ProcessObject : public WaitableObject {
 public:
  // A child needs no pidfd: until it is reaped, its pid can't be reused.
  ProcessObject(pid_t pid, bool child) : pid_(pid), child_(child), pidfd_(child ? -1 : OpenPidFd(pid)) {}

  ~ProcessObject() override {
    if (pidfd_ >= 0) close(pidfd_);
    if (child_ && !ended_) {
      // Nobody holds a handle any more; reap the child when it ends so it
      // does not linger as a zombie.
      pid_t pid = pid_;
      // The thread gets a copy of the pid, because this object is gone by the time the child ends.
      std::thread([pid] {
        dvr::PrepareThreadForFaults();
        waitpid(pid, nullptr, 0);
      }).detach();
    }
  }

  // Acquiring takes nothing away: an ended process stays signalled and satisfies each wait on it.
  bool TryAcquireLocked(DWORD, bool* abandoned) override {
    *abandoned = false;
    RefreshLocked();
    return ended_;
  }
  std::uint32_t PollIntervalMs() const override { return 5; }

  void RefreshLocked() {
    if (ended_) return;
    if (child_) {
      int status = 0;
      // WNOHANG keeps KernelLock from being held while the child runs; the result is then 0 and no
      // branch below applies.
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        ended_ = true;
        // A child that exited by itself before the kill took effect keeps its own code. A
        // terminated one gets the code passed to TerminateProcess instead of 128 + 9, and another
        // signal, such as SIGSEGV (11), gives 139.
        if (WIFEXITED(status)) exitCode_ = static_cast<DWORD>(WEXITSTATUS(status));
        else if (terminated_) exitCode_ = terminateCode_;
        else if (WIFSIGNALED(status)) exitCode_ = 128 + static_cast<DWORD>(WTERMSIG(status));
      } else if (r < 0 && errno == ECHILD) {
        ended_ = true;  // reaped elsewhere; the exit code is lost
      }
    } else if (pidfd_ >= 0) {
      pollfd p{pidfd_, POLLIN, 0};
      // A pidfd becomes readable when its process ends; the zero timeout only looks.
      ended_ = poll(&p, 1, 0) > 0;
    } else {
      ended_ = IsZombieOrGone(pid_);
    }
    if (ended_) WakeWaitersLocked();
  }

  DWORD ExitCodeLocked() {
    RefreshLocked();
    return ended_ ? exitCode_ : STILL_ACTIVE;
  }

  bool TerminateLocked(UINT code) {
    // Notices an end that has already happened, so that the signal isn't sent to a reaped pid that
    // may belong to another process by now.
    RefreshLocked();
    if (ended_) return true;
    if (kill(pid_, SIGKILL) != 0) return false;
    // ended_ stays false until a later refresh sees the process gone, so the exit code can still
    // read STILL_ACTIVE right after a successful call.
    terminated_ = true;
    terminateCode_ = code;
    return true;
  }

  pid_t pid() const { return pid_; }

 private:
  const pid_t pid_;
  const bool child_;
  const int pidfd_;
  bool ended_ = false;
  bool terminated_ = false;
  DWORD exitCode_ = 0;
  DWORD terminateCode_ = 0;
};

// Children of this process by pid, so that OpenProcess on one shares the
// object that reaps it. Under KernelLock.
std::map<pid_t, std::weak_ptr<ProcessObject>>& Children() {
  // Never destroyed, so threads still running during program exit can use it. The weak pointers
  // don't keep an object alive once its handles are closed.
  static auto* children = new std::map<pid_t, std::weak_ptr<ProcessObject>>;
  return *children;
}

}  // namespace

HANDLE RegisterChildProcess(pid_t pid) {
  auto object = std::make_shared<ProcessObject>(pid, true);
  {
    std::lock_guard lock(KernelLock());
    // Drops the entries of closed children, which would otherwise pile up with every process
    // started.
    std::erase_if(Children(), [](const auto& entry) { return entry.second.expired(); });
    Children()[pid] = object;
  }
  return RegisterHandle(std::move(object));
}

}  // namespace dvr

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  using namespace dvr;
  auto pid = static_cast<pid_t>(processId);
  std::shared_ptr<ProcessObject> object;
  {
    std::lock_guard lock(KernelLock());
    auto it = Children().find(pid);
    if (it != Children().end()) object = it->second.lock();
  }
  if (!object) {
    // Signal 0 only tests for existence, and EPERM still means that the process exists. Zero and
    // negative values are refused first, because kill would take them as process groups.
    if (pid <= 0 || (kill(pid, 0) != 0 && errno == ESRCH)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    object = std::make_shared<ProcessObject>(pid, false);
  }
  return RegisterHandle(std::move(object));
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
  auto object = dvr::LookupHandleAs<dvr::ProcessObject>(process);
  if (!object) return FALSE;
  if (!exitCode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(dvr::KernelLock());
  *exitCode = object->ExitCodeLocked();
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  auto object = dvr::LookupHandleAs<dvr::ProcessObject>(process);
  if (!object) return FALSE;
  std::lock_guard lock(dvr::KernelLock());
  if (!object->TerminateLocked(exitCode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

DWORD GetProcessId(HANDLE process) {
  auto object = dvr::LookupHandleAs<dvr::ProcessObject>(process);
  return object ? static_cast<DWORD>(object->pid()) : 0;
}
