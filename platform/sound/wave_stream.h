// One open wave handle: its queue of headers and the thread that moves the
// data between the headers and the device's stream. Internal to the wave
// calls (wave_api.cpp).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sound/mmsystem.h"
#include "platform/sound/sound_device.h"

namespace dvr::sound {

class WaveStream {
 public:
  enum class Direction { kIn, kOut };

  // `handle` is the value the announcements carry in wParam.
  WaveStream(Direction direction, std::unique_ptr<PcmStream> stream, DWORD flags, DWORD_PTR callback,
             UINT_PTR handle);
  ~WaveStream();  // ends the thread

  // Announces MM_WIM_OPEN / MM_WOM_OPEN.
  void AnnounceOpen();
  MMRESULT Queue(LPWAVEHDR header);
  MMRESULT Start();  // wave-in only; wave-out plays as soon as data is queued
  MMRESULT Stop();
  MMRESULT Reset();
  // WAVERR_STILLPLAYING while headers are queued; else ends the thread and
  // announces the close.
  MMRESULT Close();
  bool IsQueued(const WAVEHDR* header);

 private:
  void Run();
  void RunOnce(std::unique_lock<std::mutex>& lock);
  // Takes the front header off the queue as done and announces it.
  void FinishFront();
  // Stops the transfer in progress and waits until the thread let go of
  // the front header. Called with the lock held.
  void Interrupt(std::unique_lock<std::mutex>& lock);
  void Announce(UINT message, LPWAVEHDR header);

  Direction m_direction;
  std::unique_ptr<PcmStream> m_stream;
  DWORD m_flags;
  DWORD_PTR m_callback;
  UINT_PTR m_handle;

  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<LPWAVEHDR> m_queue;
  bool m_started = false;  // wave-in: recording
  bool m_busy = false;     // the thread is moving the front header's data
  bool m_quit = false;
  std::atomic<bool> m_cancel{false};
  std::thread m_thread;
};

}  // namespace dvr::sound
