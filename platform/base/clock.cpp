#include "platform/base/clock.h"

#include <chrono>

namespace dvr::clock {

std::int64_t MonotonicNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::uint64_t MonotonicMs() { return static_cast<std::uint64_t>(MonotonicNs() / 1'000'000); }

std::int64_t WallTimeUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace dvr::clock
