// The handle object of an open serial port (internal to platform/serial;
// the contract is comm_api.h).
//
// The descriptor is non-blocking. A watcher thread of the handle finishes
// the pending wait and the pending read: it polls the descriptor (and a
// wake-up eventfd that the calls signal when they start or cancel an
// operation) and completes them under the handle's lock. The watcher keeps
// no reference to the object; the destructor stops and joins it before the
// descriptor closes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/files/device_object.h"
#include "platform/serial/comm_api.h"

namespace dvr::serial {

class CommDevice : public DeviceObject {
 public:
  // Opens and locks `hostPath` and puts the line in raw mode; null with the
  // last error set when it cannot.
  static std::shared_ptr<CommDevice> Open(const std::string& hostPath);
  ~CommDevice() override;

  BOOL Read(LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) override;
  BOOL Write(LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) override;

  BOOL GetState(DCB* dcb);
  BOOL SetState(const DCB& dcb);
  BOOL GetTimeouts(COMMTIMEOUTS* timeouts);
  BOOL SetTimeouts(const COMMTIMEOUTS& timeouts);
  BOOL SetMask(DWORD mask);
  BOOL GetMask(DWORD* mask);
  BOOL Purge(DWORD flags);
  BOOL ClearError(DWORD* errors, COMSTAT* stat);
  BOOL WaitEvent(DWORD* eventMask, OVERLAPPED* overlapped);
  BOOL OverlappedResult(OVERLAPPED* overlapped, DWORD* transferred, BOOL wait);

 private:
  struct PendingWait {
    OVERLAPPED* overlapped = nullptr;
    DWORD* eventMask = nullptr;
  };
  struct PendingRead {
    OVERLAPPED* overlapped = nullptr;
    char* buffer = nullptr;
    DWORD wanted = 0;
    DWORD got = 0;
    std::int64_t deadlineMs = -1;      // steady-clock ms; -1: none
    std::int64_t lastByteMs = -1;      // when the last byte came; -1: none yet
  };

  CommDevice(int fd, bool pseudoTerminal);
  void Watch();
  void Wake();
  // Under mu_.
  bool HungUpLocked();
  // TIOCINQ; false (and a hang-up noted on EIO) when the line refuses it.
  bool InQueueLocked(DWORD* count);
  BOOL FailLocked(DWORD error);
  void CompleteLocked(OVERLAPPED* overlapped, DWORD error, DWORD transferred);
  void CompleteWaitLocked(DWORD error, DWORD events);
  // Reads what is there into the pending read; true when it is complete.
  bool AdvanceReadLocked(PendingRead& read, std::int64_t nowMs, DWORD* error);
  std::int64_t ReadWaitMsLocked(std::int64_t nowMs) const;
  // Runs an operation that `start` began without an OVERLAPPED of the
  // caller's, waiting for its end.
  template <typename Start>
  BOOL RunSynchronously(Start start, DWORD* transferred);

  const int fd_;
  const int wake_;
  const bool pseudoTerminal_;
  std::mutex mu_;
  std::condition_variable done_;  // an operation completed
  bool stop_ = false;
  bool hungUp_ = false;
  DWORD mask_ = 0;
  COMMTIMEOUTS timeouts_{};
  DCB dcb_{};  // the last state set, for the members termios does not hold
  bool waitActive_ = false;
  PendingWait wait_;
  bool readActive_ = false;
  PendingRead read_;
  std::thread watcher_;
};

}  // namespace dvr::serial
