// The main window's activity indicator: a mark that runs to and fro over
// ten positions, faster the more frames arrive. Pure state: the main
// window ticks it every 10 ms with the live view's frame count.
#pragma once

class CActivityIndicator {
 public:
  // One tick with the frame count now. TRUE when the indicator is to be
  // drawn again.
  bool Tick(unsigned frames);
  // 0 to 9, -1 hidden.
  int Position() const { return m_nPos; }
  // Ticks per step for a frame difference of `d` per tick.
  static int StepPeriod(unsigned d);

 private:
  int m_nPos = -1;
  int m_nDir = 1;
  int m_nTicks = 0;
  unsigned m_nLastFrames = 0;
};
