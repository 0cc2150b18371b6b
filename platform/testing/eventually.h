// Bounded waits for tests: a condition another thread or process makes true
// is polled until it holds or the bound passes, so a fault fails the test
// instead of hanging it.
#pragma once

#include <chrono>
#include <thread>

namespace dvr::testing {

// Polls (in real time, every millisecond) until `done()`; false after
// `seconds`. For conditions under virtual time, advance the clock instead.
// The default bound is generous: a child test binary built with the
// sanitizers takes seconds just to start on a loaded machine, and ten
// seconds failed there now and then. It only lengthens a failing run.
template <typename Done>
bool Eventually(Done done, int seconds = 30) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace dvr::testing
