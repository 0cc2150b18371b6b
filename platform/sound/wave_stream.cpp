/*
 * Moves audio between a queue of caller-owned headers and a device stream, on one thread per open
 * handle. Callers change the queue and the flags under m_lock and signal m_changed; the thread
 * takes the front header, drops the lock for the device transfer and keeps m_busy set meanwhile.
 * Whoever wants the headers back during a transfer raises m_cancel and waits for m_busy to clear.
 * A finished header leaves the queue before its message is posted, and closing needs an empty
 * queue.
 */
#include "platform/sound/wave_stream.h"

#include "platform/base/thread_fault_stack.h"
#include "platform/ui/queue/message_queue.h"

namespace dvr::sound {

WaveStream::WaveStream(Direction direction, std::unique_ptr<PcmStream> stream, DWORD flags, DWORD_PTR callback,
                       UINT_PTR handle)
    : m_direction(direction), m_stream(std::move(stream)), m_flags(flags), m_callback(callback), m_handle(handle) {
  // Started in the constructor's body, when the members Run uses are all initialised.
  m_thread = std::thread([this] {
    dvr::PrepareThreadForFaults();
    Run();
  });
}

WaveStream::~WaveStream() {
  {
    std::lock_guard lock(m_lock);
    m_quit = true;
    m_cancel = true;
  }
  m_changed.notify_all();
  // After a successful Close the thread is already joined and this does nothing. Otherwise the
  // join waits for a running transfer, which is why m_cancel was raised too.
  if (m_thread.joinable()) m_thread.join();
}

void WaveStream::AnnounceOpen() {
  std::lock_guard lock(m_lock);
  Announce(m_direction == Direction::kIn ? MM_WIM_OPEN : MM_WOM_OPEN, nullptr);
}

// Messages are posted, not sent: posting does not wait for the receiver, so this can run with
// m_lock held even if the receiver then calls back into the stream.
void WaveStream::Announce(UINT message, LPWAVEHDR header) {
  auto lParam = reinterpret_cast<LPARAM>(header);
  switch (m_flags & CALLBACK_TYPEMASK) {
    case CALLBACK_THREAD: PostThreadMessage(static_cast<DWORD>(m_callback), message, m_handle, lParam); break;
    case CALLBACK_WINDOW:
      PostMessage(HWND(static_cast<std::uint32_t>(m_callback)), message, m_handle, lParam);
      break;
    default: break;
  }
}

MMRESULT WaveStream::Queue(LPWAVEHDR header) {
  {
    std::lock_guard lock(m_lock);
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    // The count is also the offset at which RunOnce goes on recording; a reused buffer would
    // otherwise start behind its old data.
    if (m_direction == Direction::kIn) header->dwBytesRecorded = 0;
    m_queue.push_back(header);
  }
  m_changed.notify_all();
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Start() {
  {
    std::lock_guard lock(m_lock);
    m_started = true;
  }
  m_changed.notify_all();
  return MMSYSERR_NOERROR;
}

// m_cancel both asks the device to return early and keeps RunOnce from starting the next transfer.
// The wait releases the lock so that the thread can finish and clear m_busy; on return the lock is
// held again.
void WaveStream::Interrupt(std::unique_lock<std::mutex>& lock) {
  m_cancel = true;
  m_changed.wait(lock, [&] { return !m_busy; });
  m_cancel = false;
  m_changed.notify_all();
}

MMRESULT WaveStream::Stop() {
  std::unique_lock lock(m_lock);
  if (m_direction == Direction::kOut) return MMSYSERR_NOERROR;
  m_started = false;
  Interrupt(lock);
  // Only a partly filled buffer is handed back. With three buffers queued and 1000 bytes in the
  // first, that one is returned with its 1000 bytes and the other two wait for the next Start.
  if (!m_queue.empty() && m_queue.front()->dwBytesRecorded > 0) FinishFront();
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Reset() {
  std::unique_lock lock(m_lock);
  m_started = false;
  Interrupt(lock);
  while (!m_queue.empty()) FinishFront();
  return MMSYSERR_NOERROR;
}

MMRESULT WaveStream::Close() {
  {
    std::lock_guard lock(m_lock);
    if (!m_queue.empty()) return WAVERR_STILLPLAYING;
    m_quit = true;
    m_cancel = true;
  }
  m_changed.notify_all();
  // Joined without the lock, because the thread needs it to leave RunOnce. The close message
  // follows the join, so no data message can come after it.
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard lock(m_lock);
  Announce(m_direction == Direction::kIn ? MM_WIM_CLOSE : MM_WOM_CLOSE, nullptr);
  return MMSYSERR_NOERROR;
}

bool WaveStream::IsQueued(const WAVEHDR* header) {
  std::lock_guard lock(m_lock);
  for (LPWAVEHDR h : m_queue)
    if (h == header) return true;
  return false;
}

// Needs m_lock held and a queue that is not empty.
void WaveStream::FinishFront() {
  LPWAVEHDR h = m_queue.front();
  m_queue.pop_front();
  h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  Announce(m_direction == Direction::kIn ? MM_WIM_DATA : MM_WOM_DONE, h);
}

void WaveStream::Run() {
  std::unique_lock lock(m_lock);
  while (!m_quit) RunOnce(lock);
}

void WaveStream::RunOnce(std::unique_lock<std::mutex>& lock) {
  bool in = m_direction == Direction::kIn;
  // No new transfer starts while Stop or Reset interrupts: otherwise a
  // device that returns at once keeps the stream busy, and the interrupter
  // never sees it idle (and the same buffer is played again and again).
  m_changed.wait(lock, [&] { return m_quit || (!m_cancel && !m_queue.empty() && (!in || m_started)); });
  if (m_quit) return;
  LPWAVEHDR h = m_queue.front();
  auto* data = reinterpret_cast<BYTE*>(h->lpData);
  // Recording resumes after a stop or a short read: with 1000 of 4000 bytes recorded, it reads
  // 3000 more at offset 1000.
  std::size_t at = in ? h->dwBytesRecorded : 0;
  std::size_t want = h->dwBufferLength - at;
  m_busy = true;
  lock.unlock();
  std::size_t moved = in ? m_stream->Read(data + at, want, m_cancel) : m_stream->Write(data, want, m_cancel);
  lock.lock();
  m_busy = false;
  // Counted even when cancelled, so that Stop can tell whether the buffer holds data. A short read
  // that was not cancelled leaves the header in front, and the next round fills the rest.
  if (in) h->dwBytesRecorded += static_cast<DWORD>(moved);
  // A cancelled transfer leaves the header to Stop or Reset, which wait for
  // m_busy to clear before they hand it back.
  // A device that fails mid-buffer hands the buffer back as it is.
  if (!m_cancel && (moved == want || !in || moved == 0)) FinishFront();
  m_changed.notify_all();
}

}  // namespace dvr::sound
