/*
 * Records and plays PCM sound through the Windows wave functions, as two halves that share one
 * lock and one format. Opening a half starts its thread, then opens the device with that thread as
 * the receiver of its messages; the thread's loop passes them to the handlers. Stopping closes the
 * device under the lock and posts a quit, and the old thread is joined by the next open of that
 * half or by the destructor. A WAVE file is loaded into a global memory block, and playing it
 * queues a copy.
 */
#include "setup/system/wave_device.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/event.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/queue/message_queue.h"
#include "setup/core/app/app_services.h"

namespace {

constexpr DWORD kRetryPostMs = 10;
constexpr DWORD kThreadReadyMs = 10000;
constexpr int kFormatRecordSize = 18;
constexpr int kPcmMinimumFormatSize = 16;
constexpr int kNotifyWords = 6;
constexpr int kNotifyEventWord = 4;

// Assembled byte by byte, so neither alignment nor the host's byte order matters: 40 1F 00 00 read
// by Dword gives 8000.
WORD Word(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }
DWORD Dword(const BYTE* at) { return Word(at) | (static_cast<DWORD>(Word(at + 2)) << 16); }

// The bytes of a "fmt " chunk (at least 16, at most 18) over `format`; the
// fields the chunk does not reach keep their values.
void ReadFormat(const BYTE* bytes, LONG length, WAVEFORMATEX& format) {
  format.wFormatTag = Word(bytes);
  format.nChannels = Word(bytes + 2);
  format.nSamplesPerSec = Dword(bytes + 4);
  format.nAvgBytesPerSec = Dword(bytes + 8);
  format.nBlockAlign = Word(bytes + 12);
  format.wBitsPerSample = Word(bytes + 14);
  if (length >= kFormatRecordSize) format.cbSize = Word(bytes + 16);
}

bool Playable(const WAVEFORMATEX& format) {
  return format.wFormatTag == WAVE_FORMAT_PCM && (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
         format.nChannels >= 1;
}

struct StartInfo {
  CWaveDevice* device;
  HANDLE ready;
};

// Gives the new thread its message queue before the device may post to
// it, so the device's first message (opened) is never lost.
CWaveDevice* TakeStart(LPVOID pParam) {
  auto* info = static_cast<StartInfo*>(pParam);
  // Copied before the event is set, because the record lives on the stack of StartServiceThread,
  // which goes on once it is signalled.
  CWaveDevice* device = info->device;
  // Windows creates a thread's message queue at its first message call; peeking with PM_NOREMOVE
  // does that without taking anything out.
  MSG msg;
  ::PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE);
  ::SetEvent(info->ready);
  return device;
}

}  // namespace

CWaveDevice::CWaveDevice() {
  m_Format.wFormatTag = WAVE_FORMAT_PCM;
  m_Format.nChannels = 1;
  m_Format.nSamplesPerSec = 8000;
  m_Format.nAvgBytesPerSec = 8000;
  m_Format.nBlockAlign = 1;
  m_Format.wBitsPerSample = 8;
  m_Format.cbSize = 0;
}

// The calls are qualified because a destructor does not reach overrides of derived classes. The
// stops must come before the joins, as a service thread runs until its quit is posted.
CWaveDevice::~CWaveDevice() {
  CWaveDevice::StopCapture();
  CWaveDevice::StopPlayback();
  JoinStopped(m_CaptureThread);
  JoinStopped(m_PlaybackThread);
}

// ---- threads ------------------------------------------------------------

BOOL CWaveDevice::StartServiceThread(ServiceThread& thread, LPTHREAD_START_ROUTINE proc) {
  StartInfo info{this, ::CreateEvent(nullptr, TRUE, FALSE, nullptr)};
  if (!info.ready) return FALSE;
  DWORD id = 0;
  HANDLE handle = ::CreateThread(nullptr, 0, proc, &info, CREATE_SUSPENDED, &id);
  if (!handle) {
    ::CloseHandle(info.ready);
    return FALSE;
  }
  ::ResumeThread(handle);
  ::WaitForSingleObject(info.ready, kThreadReadyMs);
  ::CloseHandle(info.ready);
  thread.handle = handle;
  thread.id = id;
  return TRUE;
}

template <class Handle, class OpenDevice>
BOOL CWaveDevice::OpenHalf(ServiceThread& thread, LPTHREAD_START_ROUTINE proc, OpenDevice open,
                           const WAVEFORMATEX* format, Handle& device) {
  // The thread comes first because its id is the callback target given to the device. If the
  // device then fails to open, the thread keeps running, and the next open or the destructor ends
  // it.
  if (!StartServiceThread(thread, proc)) return FALSE;
  // The device can post its opened message before the handle is stored; OnPlaybackOpened waits for
  // this lock and therefore compares against the stored handle.
  std::lock_guard lock(m_Lock);
  Handle opened = nullptr;
  const MMRESULT result = open(&opened, WAVE_MAPPER, format, thread.id, 0, CALLBACK_THREAD);
  m_nLastResult = result;
  if (result != MMSYSERR_NOERROR) return FALSE;
  device = opened;
  return TRUE;
}

void CWaveDevice::AskToEnd(ServiceThread& thread) {
  if (!thread.handle) return;
  // The thread has its queue from its start, but posting is retried while
  // it fails and the thread still runs, as a queue made late would need.
  while (!::PostThreadMessage(thread.id, WM_QUIT, 0, 0)) {
    // A thread that has ended will never accept the message, so without this test the loop would
    // not finish.
    if (::WaitForSingleObject(thread.handle, 0) == WAIT_OBJECT_0) break;
    ::Sleep(kRetryPostMs);
  }
  // Not waited for here: a stop may come from inside the notification the
  // thread is sending. The thread is joined by the next open or the
  // destructor.
  thread.stopped = thread.handle;
  // With the handle cleared, a second stop does nothing. The slot for the stopped thread is free
  // at this point, because both opens join the previous thread before they start another.
  thread.handle = nullptr;
  thread.id = 0;
}

// Call this without holding m_Lock: the thread may need the lock to finish the message it is
// handling.
void CWaveDevice::JoinStopped(ServiceThread& thread) {
  if (thread.stopped) {
    // Asked to end, the thread leaves its message loop at the quit it was
    // posted, or once the notification it is sending was answered here.
    JoinThreadWithMessages(thread.stopped, INFINITE);
    ::CloseHandle(thread.stopped);
    thread.stopped = nullptr;
  }
  // Only after the join can no handler be using a copy any more.
  if (&thread == &m_PlaybackThread) FreePlayCopies();
}

DWORD CWaveDevice::CaptureThreadProc(LPVOID pParam) {
  CWaveDevice* self = TakeStart(pParam);
  int sequence = 0;
  MSG msg;
  // GetMessage returns 0 for the quit and -1 for an error, and both end the loop.
  while (::GetMessage(&msg, HWND(), 0, 0) > 0) {
    // Messages posted to the thread carry no window; those with one are dispatched as in an
    // ordinary loop.
    if (msg.hwnd) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    } else if (msg.message == MM_WIM_DATA && msg.lParam) {
      self->OnCaptureMessage(msg.wParam, reinterpret_cast<LPWAVEHDR>(msg.lParam), sequence);
    }
  }
  return 0;
}

DWORD CWaveDevice::PlaybackThreadProc(LPVOID pParam) {
  CWaveDevice* self = TakeStart(pParam);
  MSG msg;
  while (::GetMessage(&msg, HWND(), 0, 0) > 0) {
    if (msg.hwnd) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    } else if (msg.message == MM_WOM_DONE) {
      self->OnPlaybackDone(msg.wParam, reinterpret_cast<LPWAVEHDR>(msg.lParam));
    } else if (msg.message == MM_WOM_OPEN) {
      self->OnPlaybackOpened(msg.wParam);
    }
  }
  return 0;
}

void CWaveDevice::OnCaptureMessage(WPARAM device, LPWAVEHDR pHeader, int& nSequence) {
  // Held through OnCaptureData as well. The mutex is recursive, so the hook can call members that
  // lock again, such as PlayBuffer.
  std::lock_guard lock(m_Lock);
  // A buffer of a device that was stopped is no longer the thread's to
  // touch: StopCapture has freed it or is about to.
  if (m_bCaptureStopping || !m_hWaveIn || device != reinterpret_cast<WPARAM>(m_hWaveIn)) return;
  if (::waveInUnprepareHeader(m_hWaveIn, pHeader, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) return;
  // The number advances only for delivered buffers, so those dropped above leave no gap in the
  // sequence.
  OnCaptureData(pHeader, nSequence++);
}

void CWaveDevice::OnPlaybackOpened(WPARAM device) {
  bool current;
  {
    std::lock_guard lock(m_Lock);
    current = m_hWaveOut && device == reinterpret_cast<WPARAM>(m_hWaveOut);
  }
  // Sent after the lock is released, because the notification waits for the owner's thread, which
  // may itself be waiting for the lock.
  if (current) OnPlaybackEvent(kEventOpened);
}

void CWaveDevice::OnPlaybackDone(WPARAM device, LPWAVEHDR pHeader) {
  bool finished = false;
  {
    std::lock_guard lock(m_Lock);
    // Looked up by address alone; the header is not read until it is known to be a live copy.
    auto copy = m_PlayCopies.find(pHeader);
    if (copy == m_PlayCopies.end()) return;  // not ours, or freed already
    // After a stop the handle is null, so the copy is freed without an unprepare, and a buffer cut
    // short is not reported as finished.
    if (m_hWaveOut && device == reinterpret_cast<WPARAM>(m_hWaveOut)) {
      finished = ::waveOutUnprepareHeader(m_hWaveOut, pHeader, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
    }
    m_PlayCopies.erase(copy);
    std::free(pHeader->lpData);
    std::free(pHeader);
  }
  // Outside the lock: the owner's handler calls StopPlayback.
  if (finished) OnPlaybackEvent(kEventBufferDone);
}

// ---- capture ------------------------------------------------------------

BOOL CWaveDevice::OnCaptureData(LPWAVEHDR /*pHeader*/, int /*nSequence*/) { return TRUE; }

// From here on the capture thread ignores returned buffers, although the device stays open.
// StartCapture clears the mark.
void CWaveDevice::SetCaptureStopping() { m_bCaptureStopping = 1; }

BOOL CWaveDevice::OpenCapture(int nSamplesPerBuffer, int nChannels, int nBitsPerSample, int nSamplesPerSec) {
  StopCapture();
  JoinStopped(m_CaptureThread);
  // Playback uses this format too: a later OpenPlayback takes it over unless a load has replaced
  // it.
  std::memset(&m_Format, 0, sizeof m_Format);
  m_Format.wFormatTag = WAVE_FORMAT_PCM;
  m_Format.nChannels = static_cast<WORD>(nChannels);
  m_Format.wBitsPerSample = static_cast<WORD>(nBitsPerSample);
  m_Format.nSamplesPerSec = static_cast<DWORD>(nSamplesPerSec);
  // Bytes per sample frame: 16-bit stereo gives 2 * (16 / 8) = 4, which at 8000 frames makes 32000
  // bytes per second.
  m_Format.nBlockAlign = static_cast<WORD>(nChannels * (nBitsPerSample / 8));
  m_Format.nAvgBytesPerSec = m_Format.nSamplesPerSec * m_Format.nBlockAlign;
  m_Format.cbSize = 0;
  m_nSamplesPerBuffer = nSamplesPerBuffer;
  return OpenHalf(m_CaptureThread, &CWaveDevice::CaptureThreadProc, ::waveInOpen, &m_Format, m_hWaveIn);
}

BOOL CWaveDevice::StartCapture(int nBufferCount) {
  std::lock_guard lock(m_Lock);
  if (!m_hWaveIn || nBufferCount < 1) return FALSE;
  // Buffers still held from an earlier start stay the device's until
  // StopCapture; a second table would lose them.
  if (m_bBuffersAllocated) return FALSE;
  m_nCaptureBuffers = nBufferCount;
  m_pCaptureBuffers = static_cast<LPWAVEHDR*>(std::calloc(static_cast<size_t>(nBufferCount), sizeof(LPWAVEHDR)));
  if (!m_pCaptureBuffers) {
    m_bBuffersAllocated = FALSE;
    return FALSE;
  }
  m_bBuffersAllocated = TRUE;
  // Samples are counted per channel: 2000 samples need 2000 bytes in 8-bit mono and 8000 in 16-bit
  // stereo.
  const DWORD size = static_cast<DWORD>(m_Format.nBlockAlign) * static_cast<DWORD>(m_nSamplesPerBuffer);
  for (int i = 0; i < nBufferCount; ++i) {
    auto* header = static_cast<LPWAVEHDR>(std::calloc(1, sizeof(WAVEHDR)));
    // The slot stays null and FreeCaptureBuffers skips it; capture goes on with fewer buffers.
    if (!header) continue;
    header->lpData = static_cast<LPSTR>(std::calloc(1, size ? size : 1));
    header->dwBufferLength = size;
    m_pCaptureBuffers[i] = header;
    ::waveInPrepareHeader(m_hWaveIn, header, sizeof(WAVEHDR));
    ::waveInAddBuffer(m_hWaveIn, header, sizeof(WAVEHDR));
  }
  // An earlier StopCapture leaves the mark set, and the thread would drop every buffer.
  m_bCaptureStopping = 0;
  // When the start fails the buffers stay allocated, so a further StartCapture is refused until
  // StopCapture and a new OpenCapture.
  const MMRESULT result = ::waveInStart(m_hWaveIn);
  m_nLastResult = result;
  return result == MMSYSERR_NOERROR;
}

// The caller holds m_Lock and has closed the device, so no header freed here is still queued.
void CWaveDevice::FreeCaptureBuffers() {
  if (!m_bBuffersAllocated || !m_pCaptureBuffers) return;
  for (int i = 0; i < m_nCaptureBuffers; ++i) {
    if (!m_pCaptureBuffers[i]) continue;
    std::free(m_pCaptureBuffers[i]->lpData);
    std::free(m_pCaptureBuffers[i]);
  }
  std::free(m_pCaptureBuffers);
  m_pCaptureBuffers = nullptr;
  m_bBuffersAllocated = FALSE;
}

void CWaveDevice::StopCapture() {
  {
    std::lock_guard lock(m_Lock);
    if (m_hWaveIn) {
      // Messages for buffers returned by the reset may already be waiting in the thread's queue.
      // They are handled after the lock is released, when this mark and the null handle make the
      // thread ignore them.
      m_bCaptureStopping = 1;
      ::waveInStop(m_hWaveIn);
      // Buffers still queued come back before the device closes, so none
      // is freed while the device holds it.
      ::waveInReset(m_hWaveIn);
      ::waveInClose(m_hWaveIn);
      m_hWaveIn = nullptr;
    }
    FreeCaptureBuffers();
  }
  // Outside the lock, so a thread waiting for it can go on to reach the quit.
  AskToEnd(m_CaptureThread);
}

// ---- playback -----------------------------------------------------------

BOOL CWaveDevice::OpenPlayback(int nSamplesPerBuffer, int nReserved) {
  // The format is the one left by the last load or OpenCapture, so a file has to be loaded before
  // the device is opened for it.
  return OpenPlaybackFormat(m_Format, nSamplesPerBuffer, nReserved);
}

BOOL CWaveDevice::OpenPlaybackFormat(WAVEFORMATEX format, int nSamplesPerBuffer, int /*nReserved*/) {
  // Not StopPlayback, which would also release the sound just loaded for this open.
  ClosePlaybackHalf();
  JoinStopped(m_PlaybackThread);
  m_nSamplesPerBuffer = nSamplesPerBuffer;
  return OpenHalf(m_PlaybackThread, &CWaveDevice::PlaybackThreadProc, ::waveOutOpen, &format, m_hWaveOut);
}

BOOL CWaveDevice::PlayBuffer(LPWAVEHDR pHeader) {
  std::lock_guard lock(m_Lock);
  if (!m_hWaveOut || !pHeader) return FALSE;
  auto* copy = static_cast<LPWAVEHDR>(std::malloc(sizeof(WAVEHDR)));
  if (!copy) return FALSE;
  *copy = *pHeader;
  const DWORD length = pHeader->dwBufferLength;
  copy->lpData = static_cast<LPSTR>(std::malloc(length ? length : 1));
  if (!copy->lpData) {
    std::free(copy);
    return FALSE;
  }
  if (length) std::memcpy(copy->lpData, pHeader->lpData, length);
  // The caller's header may carry flags from another use, such as prepared or done; the copy has
  // to be prepared afresh.
  copy->dwFlags = 0;
  copy->lpNext = nullptr;
  MMRESULT result = ::waveOutPrepareHeader(m_hWaveOut, copy, sizeof(WAVEHDR));
  m_nLastResult = result;
  if (result == MMSYSERR_NOERROR) {
    // Entered before the write, since OnPlaybackDone handles only headers found in this set.
    m_PlayCopies.insert(copy);
    result = ::waveOutWrite(m_hWaveOut, copy, sizeof(WAVEHDR));
    m_nLastResult = result;
    if (result == MMSYSERR_NOERROR) return TRUE;
    // Taken out again because the copy is freed below, and FreePlayCopies would free it a second
    // time.
    m_PlayCopies.erase(copy);
    ::waveOutUnprepareHeader(m_hWaveOut, copy, sizeof(WAVEHDR));
  }
  std::free(copy->lpData);
  std::free(copy);
  return FALSE;
}

BOOL CWaveDevice::PlayLoadedSound() {
  // The same sound can be played repeatedly, since each call queues a new copy and leaves the
  // loaded header unchanged.
  if (!m_hSoundData) return FALSE;
  return PlayBuffer(&m_LoadedHeader);
}

BOOL CWaveDevice::OnPlaybackEvent(int nEvent) {
  if ((nEvent != kEventOpened && nEvent != kEventBufferDone) || !m_hOwner) return TRUE;
  // These locals can be passed by address because SendMessage returns only after the owner's
  // handler has finished.
  int32_t words[kNotifyWords] = {};
  words[kNotifyEventWord] = nEvent;
  NMHDR header{};
  header.hwndFrom = m_hOwner;
  header.idFrom = kNotifyId;
  // The negative code wraps in the unsigned field: -552 becomes 4294966744, and converting it back
  // to int gives -552.
  header.code = static_cast<UINT>(kNotifyCode);
  ::SendMessage(m_hOwner, WM_NOTIFY, reinterpret_cast<WPARAM>(words), reinterpret_cast<LPARAM>(&header));
  return TRUE;
}

void CWaveDevice::ClosePlaybackHalf() {
  {
    std::lock_guard lock(m_Lock);
    if (m_hWaveOut) {
      // Buffers still playing come back to the thread, which frees them
      // without touching the closed device.
      ::waveOutReset(m_hWaveOut);
      ::waveOutClose(m_hWaveOut);
      m_hWaveOut = nullptr;
    }
  }
  AskToEnd(m_PlaybackThread);
}

void CWaveDevice::StopPlayback() {
  // The loaded block can be freed straight afterwards, as the device was given copies and never
  // the block itself.
  ClosePlaybackHalf();
  ReleaseSound();
}

// Frees the copies whose done message the thread did not get to before its quit. JoinStopped calls
// this after the device was closed, so none of them is still queued.
void CWaveDevice::FreePlayCopies() {
  std::lock_guard lock(m_Lock);
  for (LPWAVEHDR copy : m_PlayCopies) {
    std::free(copy->lpData);
    std::free(copy);
  }
  m_PlayCopies.clear();
}

void CWaveDevice::ReleaseSound() {
  if (!m_hSoundData) return;
  ::GlobalUnlock(m_hSoundData);
  ::GlobalFree(m_hSoundData);
  m_hSoundData = nullptr;
  m_pSoundData = nullptr;
  std::memset(&m_LoadedHeader, 0, sizeof m_LoadedHeader);
}

// ---- WAVE files ---------------------------------------------------------

BOOL CWaveDevice::LoadWaveFile(const char* pszPath) {
  ReleaseSound();
  if (!pszPath) return FALSE;
  CString path(pszPath);
  HMMIO file = ::mmioOpen(path.GetBuffer(), nullptr, MMIO_READ);
  path.ReleaseBuffer();
  if (!file) return FALSE;
  HGLOBAL block = nullptr;
  // A block that was locked must be unlocked before this is called, as the failed data read does.
  auto fail = [&]() {
    if (block) ::GlobalFree(block);
    ::mmioClose(file, 0);
    return FALSE;
  };

  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  if (::mmioDescend(file, &riff, nullptr, MMIO_FINDRIFF) != MMSYSERR_NOERROR) return fail();

  MMCKINFO chunk{};
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  if (::mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return fail();
  // The record holds 18 bytes: what a longer chunk carries beyond them is
  // skipped by the ascent.
  BYTE bytes[kFormatRecordSize] = {};
  // A 40-byte chunk is read to 18 bytes and a 16-byte one whole; one of 14 is refused.
  const LONG wanted = chunk.cksize < kFormatRecordSize ? static_cast<LONG>(chunk.cksize) : kFormatRecordSize;
  if (wanted < kPcmMinimumFormatSize) return fail();
  if (::mmioRead(file, reinterpret_cast<HPSTR>(bytes), wanted) != wanted) return fail();
  // Starting from the current format gives cbSize a value when the chunk ends before it.
  WAVEFORMATEX format = m_Format;
  ReadFormat(bytes, wanted, format);
  if (!Playable(format)) return fail();
  // Moves to the end of the "fmt " chunk, where the next search begins; the "data" chunk is
  // therefore found only behind it.
  if (::mmioAscend(file, &chunk, 0) != MMSYSERR_NOERROR) return fail();

  chunk = MMCKINFO{};
  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  if (::mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR || chunk.cksize == 0) return fail();
  block = ::GlobalAlloc(GMEM_MOVEABLE, chunk.cksize);
  if (!block) return fail();
  auto* data = static_cast<LPSTR>(::GlobalLock(block));
  if (!data) return fail();
  // A file that ends before the length its chunk states is refused, not played in part.
  if (::mmioRead(file, data, static_cast<LONG>(chunk.cksize)) != static_cast<LONG>(chunk.cksize)) {
    ::GlobalUnlock(block);
    return fail();
  }
  ::mmioClose(file, 0);

  // Apart from the release at the start, the object changes only from here on, so a failed load
  // keeps the previous format.
  m_Format = format;
  // The block stays locked, because the data pointer and the loaded header both point into it.
  m_hSoundData = block;
  m_pSoundData = data;
  std::memset(&m_LoadedHeader, 0, sizeof m_LoadedHeader);
  m_LoadedHeader.lpData = data;
  m_LoadedHeader.dwBufferLength = chunk.cksize;
  m_LoadedHeader.dwBytesRecorded = chunk.cksize;
  return TRUE;
}
