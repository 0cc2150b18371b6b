// Playback of the recorders' sound for two-way audio: CWavePlayer, a small
// wave-out player with a ring of headers, and CWaveOutLock, which adds the
// open flag and the lock, since blocks arrive on the network client's
// threads while opening and closing happen on the window thread.
//
// Each block is copied into a heap block of its own for the device; nothing
// is kept by reference. A ring of N headers holds at most N blocks on the
// device: a block that arrives while the header it would take is still
// queued is dropped, so the device never plays freed memory.
#pragma once

#include <atomic>
#include <cstddef>

#include "platform/kernel/critical_section.h"
#include "platform/sound/mmsystem.h"

// One block of sound as the sound callback hands it over.
struct SOUND_BLOCK {
  BYTE* data;
  DWORD length;
};

class CWavePlayer {
 public:
  CWavePlayer();
  virtual ~CWavePlayer();
  CWavePlayer(const CWavePlayer&) = delete;
  CWavePlayer& operator=(const CWavePlayer&) = delete;

  // PCM mono in `bitsPerSample` bits at `samplesPerSecond` on device
  // m_uDeviceIndex, with a ring of `count` headers. 1 opened; 0 with
  // m_lastError 6 when there is no wave-out device, 2 when the device index
  // is not below the number of devices, or the open's own error. A player
  // that is open already refuses (0).
  int Open(int count, int bitsPerSample, int samplesPerSecond);
  // Queues a copy of the block. 1 when it was queued or dropped (busy, ring
  // full, empty block); 0 without a device or when the device refused it
  // (m_lastError tells; the block is freed and the next write goes on).
  int Write(const SOUND_BLOCK* block);
  // Stops the device at once, frees every block and the ring, closes the
  // device. The close's result; 0 when it was not open.
  MMRESULT Close();

  WAVEFORMATEX m_format;
  WAVEHDR* m_pHeaders;
  int m_nCount;
  int m_nNext;
  int m_bBusy;
  HWAVEOUT m_hDevice;
  UINT m_uDeviceIndex;
  MMRESULT m_lastError;

 protected:
  // The number of wave-out devices. The platform always has one (sound
  // hardware or the null device), so tests of a machine without any
  // override this: a fake for what cannot exist here.
  virtual UINT DeviceCount();
  // A header came back from the device; nothing to do.
  virtual void OnBlockDone(WAVEHDR* header);

 private:
  void FreeHeader(WAVEHDR& header);
};

class CWaveOutLock {
 public:
  CWaveOutLock();
  ~CWaveOutLock();  // closes the player
  CWaveOutLock(const CWaveOutLock&) = delete;
  CWaveOutLock& operator=(const CWaveOutLock&) = delete;

  // 8 headers, 16 bits, 8,000 samples a second. 0 when open already (the
  // first device is kept) or the player failed.
  int Open();
  void Close();
  // Called on any thread; dropped while closed.
  void Write(const SOUND_BLOCK* block);

  CWavePlayer m_player;
  std::atomic<int> m_bOpen;  // tested on the network threads before the lock
  CRITICAL_SECTION m_lock;
};
