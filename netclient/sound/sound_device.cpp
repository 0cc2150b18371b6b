/*
 * Runs microphone and speaker streams through the Windows wave calls. Opening a direction first
 * starts a thread with a message queue, then opens the wave device with that thread's id, so
 * finished buffers arrive as messages and go to OnCaptured or OnPlayedBuffer. Both directions
 * append to one WAVE file, guarded by m_recordLock, while m_stop and m_outstanding coordinate
 * closing with the loops. The closing orders differ: capture ends its loop before the reset,
 * whereas playback keeps its loop running until the queued buffers are freed.
 */
#include "netclient/sound/sound_device.h"

#include <cstring>

#include "platform/base/handle_table.h"
#include "platform/base/clock.h"
#include "platform/kernel/event.h"
#include "platform/kernel/kernel_time.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/queue/pump.h"

// Keeps the header and its samples in one allocation, because the wave device holds pointers to
// both until it reports the buffer done. dwUser leads from the header back to this object for the
// delete.
struct CSoundDevice::PlayedBuffer {
  WAVEHDR header{};
  std::vector<BYTE> data;
};

namespace {

// Lives on the stack of StartLoop. That is enough because the thread reads the fields before it
// signals `ready`, and StartLoop waits for that signal.
struct LoopStart {
  CSoundDevice* self;
  bool capture;
  HANDLE ready;
};

}  // namespace

CSoundDevice::CSoundDevice(void* owner, CaptureHandler handler) : m_owner(owner), m_handler(handler) {}

// Inside a destructor these calls run this class's own versions, not a derived class's override.
// Closing twice does no harm: the steps check for handles that are already gone.
CSoundDevice::~CSoundDevice() {
  CloseCapture();
  ClosePlayback();
  StopRecording();
}

// 16 bits give a block of 2 bytes and 16,000 bytes a second; 8 bits give 1 and 8,000. Other depths
// are not refused here but by the wave open call.
void CSoundDevice::SetFormat(int bits) {
  m_format = {};
  m_format.wFormatTag = WAVE_FORMAT_PCM;
  m_format.nChannels = 1;
  m_format.nSamplesPerSec = 8000;
  m_format.wBitsPerSample = static_cast<WORD>(bits);
  m_format.nBlockAlign = static_cast<WORD>(bits / 8);
  m_format.nAvgBytesPerSec = 8000u * m_format.nBlockAlign;
}

DWORD CSoundDevice::LoopMain(LPVOID p) {
  auto* start = static_cast<LoopStart*>(p);
  start->self->RunLoop(start->capture, start->ready);
  return 0;
}

bool CSoundDevice::StartLoop(Loop* loop, bool capture) {
  HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  LoopStart start{this, capture, ready};
  loop->thread = CreateThread(nullptr, 0, LoopMain, &start, 0, &loop->id);
  // The wave device posts to the thread at once: its queue must exist first.
  bool ok = loop->thread && WaitForSingleObject(ready, INFINITE) == WAIT_OBJECT_0;
  // The thread's last use of the event is the SetEvent that ended the wait, so the handle can go
  // now.
  CloseHandle(ready);
  return ok;
}

// Must not be called from the loop's own thread, which would then wait for itself. After it
// returns, no callback method is running on that loop.
void CSoundDevice::StopLoop(Loop* loop) {
  if (!loop->thread) return;
  // Posting can fail while the thread is still alive, so it is retried every 10 ms; once the
  // thread has exited there is nothing left to tell.
  while (!PostThreadMessage(loop->id, WM_QUIT, 0, 0)) {
    DWORD code = 0;
    if (!GetExitCodeThread(loop->thread, &code) || code != STILL_ACTIVE) break;
    Sleep(10);
  }
  WaitForSingleObject(loop->thread, INFINITE);
  CloseHandle(loop->thread);
  loop->thread = nullptr;
  loop->id = 0;
}

void CSoundDevice::RunLoop(bool capture, HANDLE ready) {
  MSG msg;
  // A thread gets its message queue with its first message call. This one removes nothing and
  // merely makes the queue exist before `ready` is set.
  PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE);
  SetEvent(ready);
  // GetMessage returns 0 for WM_QUIT and -1 on an error; both end the loop.
  while (GetMessage(&msg, HWND(), 0, 0) > 0) {
    if (capture && msg.message == MM_WIM_DATA) {
      OnCaptured(reinterpret_cast<WAVEHDR*>(msg.lParam));
    } else if (!capture && msg.message == MM_WOM_DONE) {
      OnPlayedBuffer(reinterpret_cast<WAVEHDR*>(msg.lParam));
    } else {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

// The loop starts before the device because its thread id is the callback target. A failed open
// stops the loop again, so a null handle goes with no running thread. An already open device keeps
// its format, and `bits` is ignored.
template <typename Device, typename OpenFn>
BOOL CSoundDevice::OpenDevice(Device* device, Loop* loop, bool capture, int bits, OpenFn open) {
  if (*device) return TRUE;
  SetFormat(bits);
  if (!StartLoop(loop, capture)) {
    m_error = MMSYSERR_NOMEM;
    return FALSE;
  }
  m_error = open(device, WAVE_MAPPER, &m_format, loop->id, 0, CALLBACK_THREAD);
  if (m_error != MMSYSERR_NOERROR) {
    *device = nullptr;
    StopLoop(loop);
    return FALSE;
  }
  return TRUE;
}

BOOL CSoundDevice::OpenCapture(int bits) { return OpenDevice(&m_waveIn, &m_capture, true, bits, waveInOpen); }

BOOL CSoundDevice::StartCapture(int count) {
  if (!m_waveIn || count <= 0 || !m_headers.empty()) return FALSE;
  // At 16 bits this is 1024 * 2 = 2048 bytes, or 128 ms of sound.
  std::size_t bytes = static_cast<std::size_t>(m_bufferSamples) * m_format.nBlockAlign;
  m_bufferCount = count;
  // Both vectors get their final size before a pointer is handed out. Growing them later would
  // move headers that the device still refers to.
  m_buffers.assign(static_cast<std::size_t>(count), std::vector<BYTE>(bytes));
  m_headers.assign(static_cast<std::size_t>(count), WAVEHDR{});
  for (std::size_t i = 0; i < m_headers.size(); ++i) {
    WAVEHDR& h = m_headers[i];
    h.lpData = reinterpret_cast<LPSTR>(m_buffers[i].data());
    h.dwBufferLength = static_cast<DWORD>(bytes);
    m_error = waveInPrepareHeader(m_waveIn, &h, sizeof h);
    if (m_error == MMSYSERR_NOERROR) m_error = waveInAddBuffer(m_waveIn, &h, sizeof h);
    if (m_error != MMSYSERR_NOERROR) return FALSE;
  }
  // Cleared before the start, or OnCaptured could drop the first filled buffer.
  m_stop.store(false);
  m_error = waveInStart(m_waveIn);
  return m_error == MMSYSERR_NOERROR;
}

// Handler and file get the samples before the buffer is queued again, since the device may
// overwrite it from then on.
void CSoundDevice::OnCaptured(WAVEHDR* h) {
  if (m_stop.load()) return;  // closing: the buffer stays with the closer
  waveInUnprepareHeader(m_waveIn, h, sizeof *h);
  Deliver({reinterpret_cast<BYTE*>(h->lpData), static_cast<int>(h->dwBytesRecorded), 0});
  Record(h->lpData, h->dwBytesRecorded);
  if (waveInPrepareHeader(m_waveIn, h, sizeof *h) == MMSYSERR_NOERROR) waveInAddBuffer(m_waveIn, h, sizeof *h);
}

void CSoundDevice::Deliver(const quorvel::SoundBuffer& buffer) {
  if (m_handler) {
    quorvel::SoundBuffer copy = buffer;
    m_handler(m_owner, copy);
  }
}

void CSoundDevice::CloseCapture() {
  SetStop();
  // The loop ends first, so that it cannot queue a buffer again behind the
  // reset; then every buffer comes back and the handle closes. No wait for
  // the queued buffers to fill: with the stop flag set their sound would be
  // dropped anyway.
  StopLoop(&m_capture);
  if (m_waveIn) {
    waveInReset(m_waveIn);
    for (WAVEHDR& h : m_headers) waveInUnprepareHeader(m_waveIn, &h, sizeof h);
    waveInClose(m_waveIn);
    m_waveIn = nullptr;
  }
  StopRecording();
  // Freed after waveInClose, when the device no longer uses them. The empty header list is also
  // what lets StartCapture run again.
  m_headers.clear();
  m_buffers.clear();
  m_bufferCount = 0;
}

BOOL CSoundDevice::OpenPlayback(int bits) { return OpenDevice(&m_waveOut, &m_playback, false, bits, waveOutOpen); }

BOOL CSoundDevice::Write(const quorvel::SoundBuffer& buffer) {
  if (!m_waveOut || !buffer.data || buffer.length <= 0) return FALSE;
  auto* played = new PlayedBuffer;
  played->data.assign(buffer.data, buffer.data + buffer.length);
  played->header.lpData = reinterpret_cast<LPSTR>(played->data.data());
  played->header.dwBufferLength = static_cast<DWORD>(buffer.length);
  played->header.dwUser = reinterpret_cast<DWORD_PTR>(played);
  m_error = waveOutPrepareHeader(m_waveOut, &played->header, sizeof(WAVEHDR));
  if (m_error == MMSYSERR_NOERROR) {
    // Counted before the write: the playback thread may handle the done message before
    // waveOutWrite returns, and its decrement must find the buffer counted.
    ++m_outstanding;
    m_error = waveOutWrite(m_waveOut, &played->header, sizeof(WAVEHDR));
    if (m_error == MMSYSERR_NOERROR) return TRUE;
    --m_outstanding;
  }
  // Reached when the device did not take the buffer, so no done message will free it.
  delete played;
  return FALSE;
}

void CSoundDevice::OnPlayedBuffer(WAVEHDR* h) {
  waveOutUnprepareHeader(m_waveOut, h, sizeof *h);
  OnPlayed();
  Record(h->lpData, h->dwBufferLength);
  delete reinterpret_cast<PlayedBuffer*>(h->dwUser);
  // Comes last, so that a count of 0 tells ClosePlayback the sound is recorded, the memory freed
  // and the wave handle no longer needed here.
  --m_outstanding;
}

void CSoundDevice::ClosePlayback() {
  if (!m_waveOut) return;
  waveOutReset(m_waveOut);
  // Every buffer came back; the loop frees them. Give it up to 500 ms.
  std::uint64_t deadline = dvr::clock::DeadlineAfter(500);
  while (m_outstanding.load() > 0 && dvr::clock::MonotonicMs() < deadline) Sleep(1);
  waveOutClose(m_waveOut);
  // Stopped after the wait, because this loop is what brings m_outstanding down.
  StopLoop(&m_playback);
  m_waveOut = nullptr;
}

BOOL CSoundDevice::StartRecording(const char* path) {
  std::lock_guard lock(m_recordLock);
  if (m_file || !path || (!m_waveIn && !m_waveOut)) return FALSE;
  // mmioOpen takes a writable char pointer, hence the copy, terminator included.
  std::vector<char> name(path, path + std::strlen(path) + 1);
  m_file = mmioOpen(name.data(), nullptr, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
  if (!m_file) return FALSE;
  m_riff = {};
  m_riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  MMCKINFO fmt{};
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  m_data = {};
  m_data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  // The fmt chunk is closed at once, while RIFF and data stay open so that Record can append;
  // StopRecording closes them.
  bool ok = mmioCreateChunk(m_file, &m_riff, MMIO_CREATERIFF) == MMSYSERR_NOERROR &&
            mmioCreateChunk(m_file, &fmt, 0) == MMSYSERR_NOERROR &&
            mmioWrite(m_file, reinterpret_cast<const char*>(&m_format), 16) == 16 &&  // PCM: no cbSize
            mmioAscend(m_file, &fmt, 0) == MMSYSERR_NOERROR &&
            mmioCreateChunk(m_file, &m_data, 0) == MMSYSERR_NOERROR;
  if (!ok) {
    mmioClose(m_file, 0);
    m_file = nullptr;
  }
  return ok;
}

// Called from the capture and the playback thread. The lock keeps buffers whole: they land one
// after another and are not mixed.
void CSoundDevice::Record(const void* data, DWORD length) {
  std::lock_guard lock(m_recordLock);
  if (m_file && length > 0) mmioWrite(m_file, static_cast<const char*>(data), static_cast<LONG>(length));
}

void CSoundDevice::StopRecording() {
  std::lock_guard lock(m_recordLock);
  if (!m_file) return;
  // Inner chunk first: ascending writes a chunk's length, and the RIFF length has to include the
  // finished data chunk.
  mmioAscend(m_file, &m_data, 0);
  mmioAscend(m_file, &m_riff, 0);
  mmioClose(m_file, 0);
  m_file = nullptr;
}

void CSoundDevice::ErrorText(char* text, UINT size) const { waveInGetErrorText(m_error, text, size); }
