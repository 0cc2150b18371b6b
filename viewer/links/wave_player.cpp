/*
 * Plays sound blocks through the wave-out functions from a ring of headers. Open opens the device
 * and allocates the ring; Write copies a block into the header at m_nNext, queues it and moves on;
 * Close stops the device and releases everything. With no completion callback, a played block
 * stays allocated until the ring comes round to its header or the player closes. CWaveOutLock runs
 * the same calls under a critical section, with an atomic flag in front.
 */
#include "viewer/links/wave_player.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kLockHeaders = 8;
constexpr int kLockBits = 16;
constexpr int kLockRate = 8000;
constexpr WORD kFormatExtraSize = 18;  // as the player has always filled it

}  // namespace

CWavePlayer::CWavePlayer()
    : m_format(),
      m_pHeaders(nullptr),
      m_nCount(0),
      m_nNext(0),
      m_bBusy(0),
      m_hDevice(nullptr),
      m_uDeviceIndex(0),
      m_lastError(MMSYSERR_NOERROR) {
  m_format.wFormatTag = WAVE_FORMAT_PCM;
  m_format.nChannels = 1;
  m_format.nSamplesPerSec = 8000;
  m_format.wBitsPerSample = 8;
  m_format.nBlockAlign = 1;
  m_format.nAvgBytesPerSec = 8000;
  m_format.cbSize = kFormatExtraSize;
}

CWavePlayer::~CWavePlayer() { Close(); }

UINT CWavePlayer::DeviceCount() { return waveOutGetNumDevs(); }

void CWavePlayer::OnBlockDone(WAVEHDR*) {}

int CWavePlayer::Open(int count, int bitsPerSample, int samplesPerSecond) {
  // This refusal leaves m_format and m_lastError alone, so a player already open keeps the
  // settings it runs with.
  if (m_hDevice || count <= 0) return 0;
  m_format.wFormatTag = WAVE_FORMAT_PCM;
  m_format.nChannels = 1;
  m_format.nSamplesPerSec = static_cast<DWORD>(samplesPerSecond);
  m_format.wBitsPerSample = static_cast<WORD>(bitsPerSample);
  // With one channel a sample frame is one sample: 16 bits at 8000 give 2 bytes a frame and 16000
  // bytes a second.
  m_format.nBlockAlign = static_cast<WORD>(bitsPerSample / 8);
  m_format.nAvgBytesPerSec = static_cast<DWORD>(bitsPerSample / 8 * samplesPerSecond);
  m_format.cbSize = kFormatExtraSize;
  const UINT devices = DeviceCount();
  if (devices == 0) {
    m_lastError = MMSYSERR_NODRIVER;
    return 0;
  }
  if (m_uDeviceIndex >= devices) {
    m_lastError = MMSYSERR_BADDEVICEID;
    return 0;
  }
  // The completion handler does nothing, so no callback is registered.
  m_lastError = waveOutOpen(&m_hDevice, m_uDeviceIndex, &m_format, 0, reinterpret_cast<DWORD_PTR>(this),
                            CALLBACK_NULL);
  if (m_lastError != MMSYSERR_NOERROR) {
    m_hDevice = nullptr;
    return 0;
  }
  // Zeroed headers have no flags and no data, so Write takes them as free and FreeHeader can run
  // on ones never used.
  m_pHeaders = static_cast<WAVEHDR*>(std::calloc(static_cast<std::size_t>(count), sizeof(WAVEHDR)));
  if (!m_pHeaders) {
    waveOutClose(m_hDevice);
    m_hDevice = nullptr;
    m_lastError = MMSYSERR_NOMEM;
    return 0;
  }
  m_nCount = count;
  m_nNext = 0;
  m_bBusy = 0;
  return 1;
}

void CWavePlayer::FreeHeader(WAVEHDR& header) {
  // Unpreparing comes before the free and needs the device still open. Clearing the header
  // afterwards keeps a second call from freeing the block again.
  if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(m_hDevice, &header, sizeof header);
  std::free(header.lpData);
  header = WAVEHDR{};
}

int CWavePlayer::Write(const SOUND_BLOCK* block) {
  if (!m_hDevice || !m_pHeaders) return 0;
  if (m_bBusy) return 1;
  if (!block || !block->data || block->length == 0) return 1;  // nothing to play
  // Each return below has to clear this again, or later blocks would be dropped as busy.
  m_bBusy = 1;
  WAVEHDR& header = m_pHeaders[m_nNext];
  // The device still reads this header's block: the new block waits for
  // nobody and is dropped, the queued one stays as it is.
  if ((header.dwFlags & WHDR_INQUEUE) && !(header.dwFlags & WHDR_DONE)) {
    m_bBusy = 0;
    return 1;
  }
  if (header.dwFlags & WHDR_PREPARED) {
    OnBlockDone(&header);
    FreeHeader(header);
  }
  auto* data = static_cast<char*>(std::calloc(block->length, 1));
  if (!data) {
    m_bBusy = 0;
    m_lastError = MMSYSERR_NOMEM;
    return 0;
  }
  std::memcpy(data, block->data, block->length);
  header = WAVEHDR{};
  header.lpData = data;
  header.dwBufferLength = block->length;
  m_lastError = waveOutPrepareHeader(m_hDevice, &header, sizeof header);
  if (m_lastError == MMSYSERR_NOERROR) m_lastError = waveOutWrite(m_hDevice, &header, sizeof header);
  // Covers both steps: FreeHeader unprepares the header if preparing had worked and the write then
  // failed.
  if (m_lastError != MMSYSERR_NOERROR) {
    FreeHeader(header);
    m_bBusy = 0;
    return 0;
  }
  // Reached after success alone, so a failed write leaves its header for the next block. With 8
  // headers, 7 is followed by 0.
  m_nNext = (m_nNext + 1) % m_nCount;
  m_bBusy = 0;
  return 1;
}

MMRESULT CWavePlayer::Close() {
  if (!m_hDevice) return MMSYSERR_NOERROR;
  waveOutReset(m_hDevice);  // every queued header comes back done
  // Has to stand between the reset and the close: queued headers cannot be unprepared, and
  // unpreparing needs the device handle.
  for (int i = 0; i < m_nCount; ++i) FreeHeader(m_pHeaders[i]);
  std::free(m_pHeaders);
  m_pHeaders = nullptr;
  m_nCount = 0;
  m_nNext = 0;
  const MMRESULT result = waveOutClose(m_hDevice);
  m_hDevice = nullptr;
  return result;
}

CWaveOutLock::CWaveOutLock() : m_bOpen(0) { InitializeCriticalSection(&m_lock); }

CWaveOutLock::~CWaveOutLock() {
  // Close enters the critical section, so it must run before the section is deleted.
  Close();
  DeleteCriticalSection(&m_lock);
}

int CWaveOutLock::Open() {
  if (m_bOpen) return 0;
  EnterCriticalSection(&m_lock);
  m_bOpen = m_player.Open(kLockHeaders, kLockBits, kLockRate);
  LeaveCriticalSection(&m_lock);
  return m_bOpen;
}

void CWaveOutLock::Close() {
  // The exchange lets one caller through, so the destructor's Close after an explicit one does
  // nothing.
  if (!m_bOpen.exchange(0)) return;
  EnterCriticalSection(&m_lock);
  m_player.Close();
  LeaveCriticalSection(&m_lock);
}

void CWaveOutLock::Write(const SOUND_BLOCK* block) {
  // A Close may still come between this test and the lock; the player then has no device and its
  // Write returns 0.
  if (!m_bOpen) return;
  EnterCriticalSection(&m_lock);
  m_player.Write(block);
  LeaveCriticalSection(&m_lock);
}
