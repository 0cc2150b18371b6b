#include "viewer/main/activity_indicator.h"

int CActivityIndicator::StepPeriod(unsigned d) {
  if (d >= 21) return 1;
  if (d >= 11) return 2;
  if (d >= 6) return 5;
  if (d >= 4) return 7;
  if (d == 3) return 9;
  if (d == 2) return 11;
  return 20;
}

bool CActivityIndicator::Tick(unsigned frames) {
  // A reset of the statistics makes the count smaller: no difference then.
  const unsigned d = frames >= m_nLastFrames ? frames - m_nLastFrames : 0;
  // The difference is per tick, whether or not this tick steps.
  m_nLastFrames = frames;
  if (frames == 0) {
    m_nPos = -1;
  } else {
    const int period = StepPeriod(d);
    bool step = true;
    if (period > 1) {
      if (++m_nTicks < period) {
        step = false;
      } else {
        m_nTicks = 0;
      }
    }
    if (!step) return false;
    if (m_nDir) {
      if (++m_nPos > 9) {
        m_nPos = 9;
        m_nDir = 0;
      }
    } else if (--m_nPos < 0) {
      m_nPos = 0;
      m_nDir = 1;
    }
  }
  return true;
}
