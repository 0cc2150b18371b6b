// A thread of the camera page (its preview worker, its shared-memory
// preview thread): created suspended at normal priority and resumed;
// stopped by a flag and a wake-up event and then joined while the calling
// thread keeps handling its messages, so that what the thread uses may be
// freed afterwards.
#pragma once

#include <atomic>

#include "platform/base/wintypes.h"

class CPageThread {
 public:
  CPageThread() = default;
  ~CPageThread();
  CPageThread(const CPageThread&) = delete;
  CPageThread& operator=(const CPageThread&) = delete;

  // Nothing when one runs already.
  void Start(unsigned (*proc)(void*), void* argument);
  // Asks the thread to end and waits until it has (the GUI thread).
  void Stop();
  BOOL IsRunning() const { return m_hThread != nullptr; }

  // The thread's side: whether it should end, and a pause of up to
  // `milliseconds` that ends early when it should.
  bool StopRequested() const { return m_bStop; }
  void Pause(DWORD milliseconds);

 private:
  HANDLE m_hThread = nullptr;
  HANDLE m_hWake = nullptr;
  std::atomic<bool> m_bStop{true};
};
