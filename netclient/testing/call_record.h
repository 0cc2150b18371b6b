// What a test host was called with, kept in order: the library's threads add
// calls, the test's thread waits for them and reads copies. Every add wakes
// the waiters.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace quorvel::testing {

template <class Call>
class CallRecord {
 public:
  void Add(Call call) {
    {
      std::lock_guard lock(lock_);
      calls_.push_back(std::move(call));
    }
    changed_.notify_all();
  }
  void Clear() {
    std::lock_guard lock(lock_);
    calls_.clear();
  }
  std::vector<Call> Calls() const {
    std::lock_guard lock(lock_);
    return calls_;
  }
  // Waits until `done(calls)` holds; false when `timeout` passed first.
  bool WaitFor(const std::function<bool(const std::vector<Call>&)>& done, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, timeout, [&] { return done(calls_); });
  }
  // Waits for at least `count` calls.
  bool WaitForSize(std::size_t count, std::chrono::milliseconds timeout) const {
    return WaitFor([count](const std::vector<Call>& calls) { return calls.size() >= count; }, timeout);
  }

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<Call> calls_;
};

}  // namespace quorvel::testing
