// CSoundDevice: the PC's microphone and speaker for two-way audio, over
// the wave calls (platform/sound). Capture and playback each run a thread
// of their own with a message loop that the wave device notifies
// (CALLBACK_THREAD); that thread owns the buffers while they are queued.
//
// Format: PCM, mono, 8,000 samples a second, 8 or 16 bits as opened.
// Capture: `count` buffers of kBufferSamples samples are kept queued; each
// filled buffer is handed to the owner's handler (on the capture thread)
// and queued again. Playback: Write copies the buffer and queues it; the
// copy is freed once played.
//
// Recording: StartRecording writes everything captured and played from
// then on to a WAVE file (RIFF "WAVE", "fmt ", "data"); the file is
// finished (chunk sizes written) when capture closes or the device is
// destroyed.
//
// Errors: the open and start operations return 0 and keep the wave result
// (Error, ErrorText). Threads: open, start, write and close are called by
// one thread (the client object's); the handler runs on the capture thread.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "netclient/sound/sound_session.h"
#include "platform/sound/mmsystem.h"

class CSoundDevice {
 public:
  using CaptureHandler = void (*)(void* owner, const quorvel::SoundBuffer& buffer);
  static constexpr int kDefaultBuffers = 25;
  static constexpr int kBufferSamples = 1024;

  CSoundDevice(void* owner, CaptureHandler handler);
  virtual ~CSoundDevice();
  CSoundDevice(const CSoundDevice&) = delete;
  CSoundDevice& operator=(const CSoundDevice&) = delete;

  // Hands a captured buffer to the owner's handler (a copy of the record).
  virtual void Deliver(const quorvel::SoundBuffer& buffer);
  // Stops capture, closes wave-in and the WAVE file, frees the buffers.
  virtual void CloseCapture();
  virtual void SetStop() { m_stop.store(true); }
  virtual BOOL StartCapture(int count = kDefaultBuffers);
  virtual BOOL OpenCapture(int bits);
  virtual BOOL Write(const quorvel::SoundBuffer& buffer);
  virtual int OnPlayed() { return 1; }
  virtual void ClosePlayback();
  virtual BOOL OpenPlayback(int bits);

  // 0 when no wave handle is open or the file cannot be made.
  BOOL StartRecording(const char* path);
  MMRESULT Error() const { return m_error; }
  // The text of the last error (waveInGetErrorText).
  void ErrorText(char* text, UINT size) const;
  const WAVEFORMATEX& Format() const { return m_format; }

 private:
  struct PlayedBuffer;
  struct Loop {
    HANDLE thread = nullptr;
    DWORD id = 0;
  };
  void SetFormat(int bits);
  bool StartLoop(Loop* loop, bool capture);
  void StopLoop(Loop* loop);
  // Opens *device with `open` (waveInOpen or waveOutOpen) on its own
  // callback loop, unless it is open; FALSE (and m_error) when it cannot.
  template <typename Device, typename OpenFn>
  BOOL OpenDevice(Device* device, Loop* loop, bool capture, int bits, OpenFn open);
  static DWORD LoopMain(LPVOID self);
  void RunLoop(bool capture, HANDLE ready);
  void OnCaptured(WAVEHDR* header);
  void OnPlayedBuffer(WAVEHDR* header);
  void Record(const void* data, DWORD length);
  void StopRecording();

  WAVEFORMATEX m_format{};
  HWAVEIN m_waveIn = nullptr;
  HWAVEOUT m_waveOut = nullptr;
  int m_bufferCount = 0;
  int m_bufferSamples = kBufferSamples;
  std::vector<WAVEHDR> m_headers;
  std::vector<std::vector<BYTE>> m_buffers;
  MMRESULT m_error = MMSYSERR_NOERROR;
  std::atomic<bool> m_stop{true};
  std::mutex m_recordLock;
  HMMIO m_file = nullptr;
  MMCKINFO m_riff{}, m_data{};
  Loop m_capture, m_playback;
  std::atomic<int> m_outstanding{0};  // played buffers not yet freed
  void* m_owner;
  CaptureHandler m_handler;
};
