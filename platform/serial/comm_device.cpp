/*
 * Carries out serial port calls on a non-blocking Linux terminal descriptor. Reads and event waits
 * are first tried on the caller's thread; what cannot finish there is parked in read_ or wait_,
 * and the watcher thread is woken to complete it. Writes run to their end on the caller's thread.
 * One mutex guards the parked operations, timeouts, mask and hang-up flag, and functions ending in
 * Locked work on that shared state. Completion goes through the OVERLAPPED, its event and done_,
 * which is where OverlappedResult waits.
 */
#include "platform/serial/comm_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/base/thread_fault_stack.h"
#include "platform/kernel/event.h"
#include "platform/serial/termios_map.h"

namespace dvr::serial {
namespace {

// A monotonic clock, so setting the system time neither shortens nor stretches a timeout.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// EWOULDBLOCK has the same value as EAGAIN on Linux and would map to ERROR_ACCESS_DENIED, so Write
// deals with EAGAIN before it comes here.
DWORD ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENXIO:
    case ENODEV: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK: return ERROR_ACCESS_DENIED;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_DEVICE_NOT_CONNECTED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    default: return ERROR_GEN_FAILURE;
  }
}

// Unix 98 pseudo-terminal slaves have majors 136 to 143.
bool IsPseudoTerminal(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned major = ::major(st.st_rdev);
  return major >= 136 && major <= 143;
}

// Supplies the members termios has no place for, such as the XON and XOFF limits. The constructor
// then lays the line's real settings over it.
DCB DefaultDcb() {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  dcb.fBinary = 1;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.XonLim = 2048;
  dcb.XoffLim = 512;
  dcb.ByteSize = 8;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  return dcb;
}

}  // namespace

std::shared_ptr<CommDevice> CommDevice::Open(const std::string& hostPath) {
  // O_NONBLOCK keeps open from waiting for a carrier and makes later reads and writes return
  // EAGAIN. O_NOCTTY keeps the port from becoming the controlling terminal. O_CLOEXEC stops an
  // executed program from inheriting the descriptor and, with it, the lock.
  const int fd = ::open(hostPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(ErrorOfErrno(errno));
    return nullptr;
  }
  // The error code is worked out before the call, so close cannot change the errno it came from.
  auto fail = [fd](DWORD error) -> std::shared_ptr<CommDevice> {
    ::close(fd);
    SetLastError(error);
    return nullptr;
  };
  termios tio{};
  if (!::isatty(fd) || ::tcgetattr(fd, &tio) != 0) return fail(ERROR_FILE_NOT_FOUND);
  // Locked before any setting changes, so a refused opener leaves the holder's line as it was. The
  // lock belongs to this open of the file: a second Open conflicts even within the same process,
  // and closing the descriptor releases it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(ERROR_ACCESS_DENIED);
  MakeRaw(&tio);
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) return fail(ErrorOfErrno(errno));
  return std::shared_ptr<CommDevice>(new CommDevice(fd, IsPseudoTerminal(fd)));
}

CommDevice::CommDevice(int fd, bool pseudoTerminal)
    : fd_(fd), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), pseudoTerminal_(pseudoTerminal) {
  termios tio{};
  dcb_ = DefaultDcb();
  if (::tcgetattr(fd_, &tio) == 0) dcb_ = DcbOf(tio, dcb_, false);
  // Started last, when dcb_ is filled in and the other members have their initial values, because
  // Watch may use them immediately.
  watcher_ = std::thread([this] {
    dvr::PrepareThreadForFaults();
    Watch();
  });
}

// The order matters: stop_ is set under the lock, the wake-up brings the watcher out of poll, and
// only after the join are the descriptors it polls closed.
CommDevice::~CommDevice() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  Wake();
  watcher_.join();
  done_.notify_all();
  ::close(wake_);
  ::close(fd_);
}

// The eventfd keeps its count until read, so a wake-up sent just before the watcher enters poll is
// not lost, and several merge into one. If the counter is full the write fails, but the descriptor
// is then readable anyway.
void CommDevice::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
}

// Also used for ERROR_IO_PENDING, where FALSE means started rather than failed. It touches no
// members, so the argument checks may call it before locking.
BOOL CommDevice::FailLocked(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The flag is never cleared: after a hang-up the handle stays dead. Polling for no events with a
// zero timeout still reports POLLHUP, POLLERR and POLLNVAL.
bool CommDevice::HungUpLocked() {
  if (hungUp_) return true;
  pollfd p{fd_, 0, 0};
  if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp_ = true;
  return hungUp_;
}

bool CommDevice::InQueueLocked(DWORD* count) {
  int n = 0;
  if (::ioctl(fd_, TIOCINQ, &n) != 0) {
    if (errno == EIO) hungUp_ = true;
    *count = 0;
    return false;
  }
  *count = static_cast<DWORD>(std::max(n, 0));
  return true;
}

// The result fields are stored before the event is set, so a thread woken by it finds them filled
// in. Changing Internal away from STATUS_PENDING is what OverlappedResult waits for; done_ serves
// reads and waits alike, hence notify_all.
void CommDevice::CompleteLocked(OVERLAPPED* overlapped, DWORD error, DWORD transferred) {
  overlapped->Internal = error;
  overlapped->InternalHigh = transferred;
  if (overlapped->hEvent) ::SetEvent(overlapped->hEvent);
  done_.notify_all();
}

// The event mask is written before the completion is announced, so the pointer passed to WaitEvent
// must stay valid until then.
void CommDevice::CompleteWaitLocked(DWORD error, DWORD events) {
  waitActive_ = false;
  if (wait_.eventMask) *wait_.eventMask = events;
  CompleteLocked(wait_.overlapped, error, 0);
}

// Takes the available bytes first and looks at the timeouts afterwards, so input that arrived
// before a late check still counts. A timeout is not an error: the read succeeds with the bytes it
// has, possibly none.
bool CommDevice::AdvanceReadLocked(PendingRead& read, std::int64_t nowMs, DWORD* error) {
  *error = ERROR_SUCCESS;
  while (read.got < read.wanted) {
    const ssize_t n = ::read(fd_, read.buffer + read.got, read.wanted - read.got);
    if (n > 0) {
      read.got += static_cast<DWORD>(n);
      read.lastByteMs = nowMs;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    // End of file or EIO: in raw mode a terminal reads so only after a hang-up.
    if (n == 0 && !HungUpLocked()) break;
    hungUp_ = true;
    // Bytes received before the hang-up are delivered as a success; the next call reports the lost
    // device.
    if (read.got == 0) *error = ERROR_DEVICE_NOT_CONNECTED;
    return true;
  }
  if (read.got == read.wanted) return true;
  const COMMTIMEOUTS& t = timeouts_;
  if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
    return true;
  }
  // In this mode the first bytes end the read. With none, it runs until the deadline, which Read
  // sets from the constant alone.
  if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD && read.got > 0) return true;
  if (read.deadlineMs >= 0 && nowMs >= read.deadlineMs) return true;
  // The gap counts only once a byte has come. With an interval of 30 and the last byte at 1000,
  // the read ends from 1030 on; before the first byte only the total deadline applies.
  const bool interval = t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD;
  return interval && read.lastByteMs >= 0 && nowMs - read.lastByteMs >= t.ReadIntervalTimeout;
}

// Gives the time until the earlier of deadline and interval end, matching the tests in
// AdvanceReadLocked. With deadline 1500, last byte 1000, interval 30 and now 1010 the result is
// 20. A time already past gives 0, since poll would take a negative number as no limit.
std::int64_t CommDevice::ReadWaitMsLocked(std::int64_t nowMs) const {
  std::int64_t until = read_.deadlineMs;
  const COMMTIMEOUTS& t = timeouts_;
  if (t.ReadIntervalTimeout != 0 && t.ReadIntervalTimeout != MAXDWORD && read_.lastByteMs >= 0) {
    const std::int64_t intervalEnd = read_.lastByteMs + t.ReadIntervalTimeout;
    until = until < 0 ? intervalEnd : std::min(until, intervalEnd);
  }
  return until < 0 ? -1 : std::max<std::int64_t>(until - nowMs, 0);
}

// Each round completes what can be completed under the lock, then sleeps in poll without it so
// that calls can get in. Whatever changed meanwhile is picked up in the next round.
void CommDevice::Watch() {
  std::unique_lock lock(mu_);
  while (!stop_) {
    const std::int64_t now = NowMs();
    if (waitActive_) {
      DWORD queued = 0;
      // hungUp_ is tested again in the last branch because InQueueLocked may have just set it.
      if (hungUp_) CompleteWaitLocked(ERROR_DEVICE_NOT_CONNECTED, 0);
      else if ((mask_ & EV_RXCHAR) && InQueueLocked(&queued) && queued > 0) CompleteWaitLocked(ERROR_SUCCESS, EV_RXCHAR);
      else if (hungUp_) CompleteWaitLocked(ERROR_DEVICE_NOT_CONNECTED, 0);
    }
    if (readActive_) {
      DWORD error = ERROR_SUCCESS;
      if (AdvanceReadLocked(read_, now, &error)) {
        readActive_ = false;
        CompleteLocked(read_.overlapped, error, read_.got);
      }
    }
    // With nothing pending only the eventfd is polled; a line that has hung up would otherwise end
    // every poll at once and keep the loop spinning.
    const bool watch = waitActive_ || readActive_;
    // Input is asked for only when an operation can use it, since unread bytes would also make
    // poll return immediately.
    const bool wantInput = readActive_ || (waitActive_ && (mask_ & EV_RXCHAR));
    // The cap keeps the value within int. A longer wait merely goes round the loop again, and -1
    // passes through as no limit.
    const int timeout = readActive_ ? static_cast<int>(std::min<std::int64_t>(ReadWaitMsLocked(now), 1 << 30)) : -1;
    lock.unlock();
    pollfd fds[2] = {{wake_, POLLIN, 0}, {fd_, static_cast<short>(wantInput ? POLLIN : 0), 0}};
    ::poll(fds, watch ? 2 : 1, timeout);
    if (fds[0].revents & POLLIN) {
      std::uint64_t drained = 0;
      [[maybe_unused]] ssize_t n = ::read(wake_, &drained, sizeof drained);
    }
    lock.lock();
    if (watch && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp_ = true;
  }
}

// `start` takes mu_ itself, so the caller must not hold it. The local OVERLAPPED has no event; its
// completion is seen through done_.
template <typename Start>
BOOL CommDevice::RunSynchronously(Start start, DWORD* transferred) {
  OVERLAPPED own{};
  if (start(&own)) {
    if (transferred) *transferred = static_cast<DWORD>(own.InternalHigh);
    return TRUE;
  }
  if (GetLastError() != ERROR_IO_PENDING) return FALSE;
  return OverlappedResult(&own, transferred, TRUE);
}

BOOL CommDevice::Read(LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  if (read) *read = 0;
  if (!overlapped) {
    return RunSynchronously([&](OVERLAPPED* own) { return Read(buffer, toRead, nullptr, own); }, read);
  }
  if (!buffer && toRead) return FailLocked(ERROR_INVALID_PARAMETER);
  std::lock_guard lock(mu_);
  if (HungUpLocked()) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
  if (readActive_) return FailLocked(ERROR_INVALID_PARAMETER);
  // Reset before the read is attempted, so a signal left from an earlier operation is not mistaken
  // for this one.
  if (overlapped->hEvent) ::ResetEvent(overlapped->hEvent);
  const std::int64_t now = NowMs();
  PendingRead pending;
  pending.overlapped = overlapped;
  pending.buffer = static_cast<char*>(buffer);
  pending.wanted = toRead;
  const COMMTIMEOUTS& t = timeouts_;
  // With both members at MAXDWORD the constant alone sets the deadline. Otherwise multiplier 2,
  // constant 100 and 50 bytes give 200 ms. If both are zero, deadlineMs stays -1.
  if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD) {
    pending.deadlineMs = now + t.ReadTotalTimeoutConstant;
  } else if (t.ReadTotalTimeoutMultiplier || t.ReadTotalTimeoutConstant) {
    pending.deadlineMs = now + static_cast<std::int64_t>(t.ReadTotalTimeoutMultiplier) * toRead +
                         t.ReadTotalTimeoutConstant;
  }
  DWORD error = ERROR_SUCCESS;
  if (AdvanceReadLocked(pending, now, &error)) {
    CompleteLocked(overlapped, error, pending.got);
    if (error) return FailLocked(error);
    if (read) *read = pending.got;
    return TRUE;
  }
  overlapped->Internal = STATUS_PENDING;
  overlapped->InternalHigh = 0;
  // Carries over the bytes already taken. The watcher writes into the caller's buffer from here
  // on, so buffer and OVERLAPPED must outlive the read.
  read_ = pending;
  readActive_ = true;
  // The watcher may be asleep without a time limit, not looking at the line at all.
  Wake();
  return FailLocked(ERROR_IO_PENDING);
}

// Finishes before returning even when given an OVERLAPPED, so it never reports ERROR_IO_PENDING.
// Running out of time is a success with a short count.
BOOL CommDevice::Write(LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  if (!buffer && toWrite) return FailLocked(ERROR_INVALID_PARAMETER);
  std::int64_t deadline = -1;
  {
    std::lock_guard lock(mu_);
    if (HungUpLocked()) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
    if (overlapped && overlapped->hEvent) ::ResetEvent(overlapped->hEvent);
    const COMMTIMEOUTS& t = timeouts_;
    if (t.WriteTotalTimeoutMultiplier || t.WriteTotalTimeoutConstant) {
      deadline = NowMs() + static_cast<std::int64_t>(t.WriteTotalTimeoutMultiplier) * toWrite +
                 t.WriteTotalTimeoutConstant;
    }
  }
  // Done here, outside the lock, so a full output queue does not hold up
  // the watcher; the write ends when everything went or the time ran out.
  DWORD done = 0;
  DWORD error = ERROR_SUCCESS;
  while (done < toWrite) {
    const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, toWrite - done);
    if (n > 0) {
      done += static_cast<DWORD>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      error = ErrorOfErrno(errno);
      break;
    }
    // No deadline gives -1, which makes the poll below wait until the line takes more output.
    const std::int64_t left = deadline < 0 ? -1 : deadline - NowMs();
    if (deadline >= 0 && left <= 0) break;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left, 1 << 30)));
  }
  std::lock_guard lock(mu_);
  // Fills in the OVERLAPPED and sets its event, so callers that go on to wait for the result work
  // as with a read.
  if (overlapped) CompleteLocked(overlapped, error, done);
  if (error) return FailLocked(error);
  if (written) *written = done;
  return TRUE;
}

BOOL CommDevice::GetState(DCB* dcb) {
  std::lock_guard lock(mu_);
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return FailLocked(ErrorOfErrno(errno));
  *dcb = DcbOf(tio, dcb_, pseudoTerminal_);
  return TRUE;
}

// Starts from the line's present settings and lets ApplyDcb change them in a copy, so a refused
// DCB never reaches the line. dcb_ is replaced only after the earlier steps succeed.
BOOL CommDevice::SetState(const DCB& dcb) {
  std::lock_guard lock(mu_);
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return FailLocked(ErrorOfErrno(errno));
  if (!ApplyDcb(dcb, &tio)) return FailLocked(ERROR_INVALID_PARAMETER);
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return FailLocked(ErrorOfErrno(errno));
  // Other RTS modes leave the modem line as it is.
  if (dcb.fRtsControl == RTS_CONTROL_ENABLE || dcb.fRtsControl == RTS_CONTROL_DISABLE) {
    int bits = TIOCM_RTS;
    const bool raise = dcb.fRtsControl == RTS_CONTROL_ENABLE;
    // A pseudo-terminal has no modem lines and refuses the call.
    if (::ioctl(fd_, raise ? TIOCMBIS : TIOCMBIC, &bits) != 0 && !pseudoTerminal_) {
      return FailLocked(ErrorOfErrno(errno));
    }
  }
  dcb_ = dcb;
  dcb_.DCBlength = sizeof(DCB);
  return TRUE;
}

BOOL CommDevice::GetTimeouts(COMMTIMEOUTS* timeouts) {
  std::lock_guard lock(mu_);
  if (HungUpLocked()) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
  *timeouts = timeouts_;
  return TRUE;
}

BOOL CommDevice::SetTimeouts(const COMMTIMEOUTS& timeouts) {
  std::lock_guard lock(mu_);
  if (HungUpLocked()) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
  timeouts_ = timeouts;
  return TRUE;
}

// A wait begun under the old mask ends as a success with no events, even if the new mask equals
// the old one.
BOOL CommDevice::SetMask(DWORD mask) {
  std::lock_guard lock(mu_);
  if (HungUpLocked()) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
  mask_ = mask;
  if (waitActive_) CompleteWaitLocked(ERROR_SUCCESS, 0);
  Wake();
  return TRUE;
}

BOOL CommDevice::GetMask(DWORD* mask) {
  std::lock_guard lock(mu_);
  if (HungUpLocked()) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
  *mask = mask_;
  return TRUE;
}

BOOL CommDevice::Purge(DWORD flags) {
  std::lock_guard lock(mu_);
  // Comes before the hang-up check, so a pending read is ended even on a dead line. Bytes it had
  // already taken are reported in InternalHigh.
  if ((flags & PURGE_RXABORT) && readActive_) {
    readActive_ = false;
    CompleteLocked(read_.overlapped, ERROR_OPERATION_ABORTED, read_.got);
  }
  if (HungUpLocked()) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
  const bool in = flags & PURGE_RXCLEAR;
  const bool out = flags & PURGE_TXCLEAR;
  if ((in || out) && ::tcflush(fd_, in && out ? TCIOFLUSH : in ? TCIFLUSH : TCOFLUSH) != 0) {
    return FailLocked(ErrorOfErrno(errno));
  }
  Wake();
  return TRUE;
}

BOOL CommDevice::ClearError(DWORD* errors, COMSTAT* stat) {
  std::lock_guard lock(mu_);
  // Outputs are cleared first, so a failing call leaves zeros behind. No line errors are reported
  // through `errors`.
  if (errors) *errors = 0;
  if (stat) *stat = COMSTAT{};
  DWORD in = 0;
  int out = 0;
  if (!InQueueLocked(&in) || ::ioctl(fd_, TIOCOUTQ, &out) != 0) {
    return FailLocked(hungUp_ ? ERROR_DEVICE_NOT_CONNECTED : ErrorOfErrno(errno));
  }
  if (stat) {
    stat->cbInQue = in;
    stat->cbOutQue = static_cast<DWORD>(std::max(out, 0));
  }
  return TRUE;
}

BOOL CommDevice::WaitEvent(DWORD* eventMask, OVERLAPPED* overlapped) {
  if (!overlapped) {
    return RunSynchronously([&](OVERLAPPED* own) { return WaitEvent(eventMask, own); }, nullptr);
  }
  std::lock_guard lock(mu_);
  if (HungUpLocked()) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
  // An empty mask has no event that could end the wait, and there is room for only one parked
  // wait.
  if (mask_ == 0 || waitActive_) return FailLocked(ERROR_INVALID_PARAMETER);
  if (overlapped->hEvent) ::ResetEvent(overlapped->hEvent);
  DWORD queued = 0;
  if ((mask_ & EV_RXCHAR) && InQueueLocked(&queued) && queued > 0) {
    if (eventMask) *eventMask = EV_RXCHAR;
    CompleteLocked(overlapped, ERROR_SUCCESS, 0);
    return TRUE;
  }
  // InQueueLocked may have found the hang-up only now; parking the wait would just delay the
  // error.
  if (hungUp_) return FailLocked(ERROR_DEVICE_NOT_CONNECTED);
  overlapped->Internal = STATUS_PENDING;
  overlapped->InternalHigh = 0;
  wait_ = PendingWait{overlapped, eventMask};
  waitActive_ = true;
  Wake();
  return FailLocked(ERROR_IO_PENDING);
}

BOOL CommDevice::OverlappedResult(OVERLAPPED* overlapped, DWORD* transferred, BOOL wait) {
  std::unique_lock lock(mu_);
  if (overlapped->Internal == STATUS_PENDING) {
    if (!wait) return FailLocked(ERROR_IO_INCOMPLETE);
    // Waiting releases mu_, which the watcher needs to complete the operation.
    done_.wait(lock, [&] { return overlapped->Internal != STATUS_PENDING || stop_; });
  }
  // The count is handed out for failed operations too, such as an aborted read that had received
  // some bytes.
  if (transferred) *transferred = static_cast<DWORD>(overlapped->InternalHigh);
  if (overlapped->Internal != ERROR_SUCCESS) return FailLocked(static_cast<DWORD>(overlapped->Internal));
  return TRUE;
}

}  // namespace dvr::serial
