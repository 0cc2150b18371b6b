/*
 * Decides how long a playback frame is held back, by setting the distance between its time stamp
 * and that of the frame before against the time that really passed. Both pacing calls measure from
 * the frame stored by Remember, which they call after the hold, so elapsed time starts when the
 * last wait ended. Configure and Reset set the shared credit and can make the next timed frame a
 * new reference, which passes at once.
 */
#include "netclient/assembly/playback_pacer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/kernel_time.h"
#include "platform/ui/queue/pump.h"

namespace quorvel {
namespace {

std::int64_t Counter() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::int64_t Frequency() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return f.QuadPart;
}

// Milliseconds from the earlier stamp to the later one, forward in time,
// across a minute boundary.
std::int64_t ForwardMs(int second0, int ms0, int second1, int ms1) {
  // Stamps carry no minute: from 59 s 900 ms to 1 s 100 ms the seconds differ by -58, made 2,
  // which gives 2000 - 900 + 100 = 1,200. Within one second an earlier millisecond gives a
  // negative result, which the callers neither wait for nor credit.
  int seconds = second1 - second0;
  if (seconds < 0) seconds += 60;
  return static_cast<std::int64_t>(seconds) * 1000 - ms0 + ms1;
}

}  // namespace

PlaybackPacer::PlaybackPacer(Wait wait) : m_wait(std::move(wait)) {}

void PlaybackPacer::Configure(int speed, int credit, int changed_flags) {
  m_speed = speed;
  m_credit = std::clamp(credit, 0, kCreditLimit);
  m_changed = changed_flags;
  if (changed_flags > 0) m_newReference = true;
}

void PlaybackPacer::Reset() {
  m_credit = 0;
  m_haveReference = false;
  m_newReference = false;
}

std::int64_t PlaybackPacer::ElapsedMs() const { return (Counter() - m_stamp) * 1000 / Frequency(); }

void PlaybackPacer::Remember(const PacedFrame& f) {
  m_second = f.second;
  m_millisecond = f.millisecond;
  m_stamp = Counter();
}

DWORD PlaybackPacer::Hold(DWORD milliseconds) {
  if (milliseconds == 0) return 0;
  if (m_wait)
    m_wait(milliseconds);
  else
    dvr::PumpFor(milliseconds);
  return milliseconds;
}

DWORD PlaybackPacer::PaceTimed(const PacedFrame& f) {
  if (m_newReference || !m_haveReference) {
    m_newReference = false;
    m_haveReference = true;
    m_camera = f.camera;
    Remember(f);
    return 0;
  }
  // With many cameras changed, only the reference camera sets the pace.
  if (f.camera != m_camera && m_changed >= 5) return 0;
  std::int64_t elapsed = ElapsedMs();
  std::int64_t target;
  if (m_speed == 3) {
    target = ForwardMs(m_second, m_millisecond, f.second, f.millisecond);
  } else if (m_speed == 2) {
    target = ForwardMs(f.second, f.millisecond, m_second, m_millisecond);  // playing backwards
    if (std::llabs(target) <= 5) target = 0;
  } else {
    // With the target equal to the elapsed time neither branch below runs: no wait, and no credit
    // earned or spent.
    target = elapsed;
  }
  if (f.kind == 11) m_credit = 0;
  DWORD waited = 0;
  if (target > elapsed) {
    // The credit is spent before it is tested, so the frame that uses up the last one already
    // waits. A gap of 2 s or more waits whatever the credit.
    m_credit = std::max(0, m_credit - 1);
    std::int64_t difference = target - elapsed;
    if (difference >= 2000)
      waited = Hold(1000);
    else if (m_credit == 0)
      waited = Hold(static_cast<DWORD>(std::min<std::int64_t>(difference, 40)));
  } else if (target >= 0 && target < elapsed) {
    m_credit = std::min(kCreditLimit, m_credit + 2);
  }
  Remember(f);
  return waited;
}

DWORD PlaybackPacer::PaceStored(const PacedFrame& f) {
  if (!m_haveReference) {
    m_haveReference = true;
    m_camera = f.camera;
    Remember(f);
    return 0;
  }
  std::int64_t elapsed = ElapsedMs();
  std::int64_t target = ForwardMs(m_second, m_millisecond, f.second, f.millisecond);
  DWORD waited = 0;
  if (target > elapsed) {
    int credit = std::min(m_credit, kStoredCreditLimit);
    // From 5 the credit drops to 2, then 1, then 0, so a run of early frames starts waiting at the
    // third.
    m_credit = credit >= 3 ? 2 : std::max(0, credit - 1);
    std::int64_t difference = target - elapsed;
    if (m_credit == 0) {
      // With stamps 400 ms apart and 100 ms passed, the difference is 300: kind 14 waits 360 ms
      // and other kinds the whole 400.
      std::int64_t wait;
      if (f.kind == 14)
        wait = difference < 40 ? difference : target <= 1000 ? target - 40 : 1000;
      else
        wait = difference < 200 ? difference : target <= 1000 ? target : 1000;
      waited = Hold(static_cast<DWORD>(std::max<std::int64_t>(wait, 0)));
    }
  } else if (target >= 0) {
    m_credit = std::min(kStoredCreditLimit, m_credit + 2);
  }
  Remember(f);
  return waited;
}

}  // namespace quorvel
