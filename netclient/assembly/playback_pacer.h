// Pacing of playback frames: holds each frame back so that pictures follow
// the recorder's time stamps, with a credit that lets a late stream catch
// up instead of waiting.
//
// Timed playback (speed 3 forward, 2 backward, others by arrival): the
// target distance of two frames comes from their time stamps, the elapsed
// one from the high-resolution counter (the platform clock, so virtual time
// drives it in tests). A frame later than its target earns credit (2, at
// most 250); an early one spends 1, and only with no credit left does it
// wait: the difference but at most 40 ms, or 1,000 ms when the difference
// is 2 s or more. Stored playback uses its own, tighter rule (credit at most
// 5; waits up to 200 ms, or the target up to 1 s).
//
// Threads: one pacer is used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/wintypes.h"

namespace quorvel {

struct PacedFrame {
  int camera = 0;
  int second = 0, millisecond = 0;
  int kind = 0;  // frame kind byte of the header
};

class PlaybackPacer {
 public:
  using Wait = std::function<void(DWORD milliseconds)>;
  static constexpr int kCreditLimit = 250;
  static constexpr int kStoredCreditLimit = 5;

  // `wait` blocks for the given time; the default keeps the calling
  // thread's window messages dispatched.
  explicit PlaybackPacer(Wait wait = {});

  // A playback request: its speed and skip value (the starting credit), and
  // how many flags of the first camera set it changed.
  void Configure(int speed, int credit, int changed_flags);
  // Forgets the reference frame and the credit.
  void Reset();
  void SetWait(Wait wait) { m_wait = std::move(wait); }

  // Waits before a frame of timed playback; returns the milliseconds waited.
  DWORD PaceTimed(const PacedFrame& f);
  // Waits before a frame of stored playback.
  DWORD PaceStored(const PacedFrame& f);

  int Credit() const { return m_credit; }

 private:
  std::int64_t ElapsedMs() const;
  void Remember(const PacedFrame& f);
  DWORD Hold(DWORD milliseconds);

  Wait m_wait;
  int m_speed = 0;
  int m_credit = 0;
  int m_changed = 0;
  bool m_newReference = false;
  bool m_haveReference = false;
  int m_camera = 0;
  int m_second = 0, m_millisecond = 0;
  std::int64_t m_stamp = 0;  // counter ticks
};

}  // namespace quorvel
