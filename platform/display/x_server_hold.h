#pragma once

namespace dvr::display {

// A connection of its own to the X server of DISPLAY, open as long as the
// object lives (none where no server answers). An X server resets itself
// when its last client goes (Xorg and Xvfb do, unless started with
// -noreset), and a connection made while it resets can wait for ever for
// the server's answer. The display's start closes its probe's connections
// and opens new ones at once: were the probe's the only clients, the new
// ones would race the reset. Held across that, the server never sees the
// program gone.
class XServerHold {
 public:
  XServerHold();
  ~XServerHold();
  XServerHold(const XServerHold&) = delete;
  XServerHold& operator=(const XServerHold&) = delete;

 private:
  void* display_;
};

}  // namespace dvr::display
