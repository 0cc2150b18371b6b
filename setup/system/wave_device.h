// CWaveDevice: a small sound object with a capture half (wave input) and a
// playback half (wave output), each served by a thread of its own that
// receives its device's messages, and a reader of RIFF WAVE files so that a
// file can be played as one buffer. The event action dialog embeds one to
// let the operator hear an alarm sound: LoadWaveFile, OpenPlayback,
// PlayLoadedSound; when the device reports the buffer finished, the owner
// calls StopPlayback from its notification handler.
//
// Owner notification (playback): OnPlaybackEvent sends WM_NOTIFY to the
// owner window, with wParam the address of six 32-bit words whose fifth
// holds the event (0 the device opened, 1 a buffer finished) and lParam an
// NMHDR {owner window, id 10000, code -552}. The owner's handler runs on
// the owner's thread while the playback thread waits for it.
//
// Formats: 8 kHz 8-bit mono PCM, 2000 samples per buffer and 25 capture
// buffers until an open or a load says otherwise. LoadWaveFile takes only
// PCM of 8 or 16 bits with a non-empty "data" chunk; a "fmt " chunk longer
// than the 18-byte format record is read up to it and the rest skipped. A
// failed load keeps nothing and leaves the earlier sound released.
//
// Buffers: PlayBuffer queues a private copy of the caller's header and
// data, which the playback thread frees when the device returns it; the
// caller's buffer stays the caller's. Capture buffers belong to the device
// from StartCapture to StopCapture. OnCaptureData gets each filled buffer,
// already unprepared and not queued again, with its sequence number from 0
// for each run of the capture thread.
//
// Threads and lifetime: all calls come from the owner's thread, except the
// two hooks, which run on the service threads (OnCaptureData with the
// device's lock held, so StopCapture cannot free the buffer under it;
// OnPlaybackEvent without it). A stop closes the device and asks its
// thread to end, and returns without waiting, so it may be called from
// inside the owner's notification handler. The service threads never
// touch a device after its stop closed it: the handles and buffers change
// only under the lock the threads take. A later open of the same half, and
// the destructor, wait for the stopped thread to end while dispatching the
// calling thread's messages (a notification still being sent is handled
// meanwhile, also with a WM_QUIT waiting), so no thread outlives the
// object; they must not be called from inside the notification handler. A derived class that overrides a
// hook stops the halves in its own destructor, so no hook runs on a half-
// destroyed object. An open of a half that is open
// closes the earlier device and thread first; a load releases the earlier
// sound first.
//
// Results: opens, starts and writes are FALSE on failure with the device's
// code in GetLastResult; nothing is shown or thrown.
#pragma once

#include <atomic>
#include <mutex>
#include <set>

#include "platform/mfc.h"
#include "platform/sound/mmsystem.h"
#include "platform/ui/clipboard/global_memory.h"

class CWaveDevice {
 public:
  static constexpr int kDefaultCaptureBuffers = 25;
  static constexpr int kDefaultSamplesPerBuffer = 2000;
  static constexpr UINT kNotifyId = 10000;
  static constexpr int kNotifyCode = -552;
  static constexpr int kEventOpened = 0;
  static constexpr int kEventBufferDone = 1;

  CWaveDevice();
  virtual ~CWaveDevice();
  CWaveDevice(const CWaveDevice&) = delete;
  CWaveDevice& operator=(const CWaveDevice&) = delete;

  virtual BOOL OnCaptureData(LPWAVEHDR pHeader, int nSequence);
  virtual void StopCapture();
  virtual void SetCaptureStopping();
  virtual BOOL StartCapture(int nBufferCount);
  virtual BOOL OpenCapture(int nSamplesPerBuffer, int nChannels, int nBitsPerSample, int nSamplesPerSec);
  virtual BOOL PlayBuffer(LPWAVEHDR pHeader);
  virtual BOOL PlayLoadedSound();
  virtual BOOL OnPlaybackEvent(int nEvent);
  virtual void StopPlayback();
  virtual BOOL OpenPlaybackFormat(WAVEFORMATEX format, int nSamplesPerBuffer, int nReserved);
  virtual BOOL OpenPlayback(int nSamplesPerBuffer, int nReserved);

  BOOL LoadWaveFile(const char* pszPath);
  void SetNotifyWindow(HWND hWnd) { m_hOwner = hWnd; }

  const WAVEFORMATEX& GetFormat() const { return m_Format; }
  MMRESULT GetLastResult() const { return m_nLastResult; }
  const WAVEHDR& GetLoadedSound() const { return m_LoadedHeader; }
  BOOL IsSoundHeld() const { return m_hSoundData != nullptr; }

 protected:
  // For a derived class that queues a captured buffer again (prepare and
  // add on this handle from OnCaptureData); null while capture is closed.
  HWAVEIN GetCaptureHandle() const { return m_hWaveIn; }

 private:
  struct ServiceThread {
    HANDLE handle = nullptr;
    DWORD id = 0;
    HANDLE stopped = nullptr;  // asked to end, not yet joined
  };

  static DWORD CaptureThreadProc(LPVOID pParam);
  static DWORD PlaybackThreadProc(LPVOID pParam);
  BOOL StartServiceThread(ServiceThread& thread, LPTHREAD_START_ROUTINE proc);
  // Starts a half's service thread and opens its device (waveInOpen or
  // waveOutOpen) with the thread as the callback; the device goes into
  // `device` only when it opened.
  template <class Handle, class OpenDevice>
  BOOL OpenHalf(ServiceThread& thread, LPTHREAD_START_ROUTINE proc, OpenDevice open, const WAVEFORMATEX* format,
                Handle& device);
  static void AskToEnd(ServiceThread& thread);
  void JoinStopped(ServiceThread& thread);
  void ClosePlaybackHalf();
  void ReleaseSound();
  void FreeCaptureBuffers();
  void FreePlayCopies();
  void OnCaptureMessage(WPARAM device, LPWAVEHDR pHeader, int& nSequence);
  void OnPlaybackDone(WPARAM device, LPWAVEHDR pHeader);
  void OnPlaybackOpened(WPARAM device);

  HWND m_hOwner = HWND();
  WAVEFORMATEX m_Format{};
  HGLOBAL m_hSoundData = nullptr;
  LPSTR m_pSoundData = nullptr;
  HWAVEIN m_hWaveIn = nullptr;
  HWAVEOUT m_hWaveOut = nullptr;
  int m_nCaptureBuffers = kDefaultCaptureBuffers;
  int m_nSamplesPerBuffer = kDefaultSamplesPerBuffer;
  std::atomic<MMRESULT> m_nLastResult{MMSYSERR_NOERROR};
  LPWAVEHDR* m_pCaptureBuffers = nullptr;
  BOOL m_bBuffersAllocated = FALSE;
  std::atomic<int> m_bCaptureStopping{0};
  WAVEHDR m_LoadedHeader{};
  ServiceThread m_CaptureThread;
  ServiceThread m_PlaybackThread;
  // Guards the two device handles, the capture buffers and the playback
  // copies, which the service threads reach too.
  std::recursive_mutex m_Lock;
  std::set<LPWAVEHDR> m_PlayCopies;
};
