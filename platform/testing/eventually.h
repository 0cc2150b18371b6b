// Bounded waits for tests: a condition another thread or process makes true
// is polled until it holds or the bound passes, so a fault fails the test
// instead of hanging it.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace dvr::testing {

// Polls (in real time) until `done()`; false after `seconds`. The first
// polls follow each other by a millisecond, then the pause doubles up to
// 50 ms: a quick condition is seen at once, and a long wait (a program
// starting under a sanitizer on a loaded machine) does not take a processor
// from the very program it waits for. Many polls are costly themselves (a
// screen captured, an X tool started). For conditions under virtual time,
// advance the clock instead.
// The default bound is generous: a child test binary built with the
// sanitizers takes seconds just to start on a loaded machine, and ten
// seconds failed there now and then. It only lengthens a failing run.
template <typename Done>
bool Eventually(Done done, int seconds = 30) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::chrono::milliseconds pause(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace dvr::testing
