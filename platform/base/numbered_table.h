// The table behind each kind of handle the platform hands out (kernel
// objects, GDI objects, registry keys, crypt objects): a handle is the
// number of its entry, so a closed or made-up handle is simply not found
// instead of being dereferenced. Numbers step by 4, as Windows hands them
// out, and are never reused while the process runs. Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace dvr {

template <class Object>
class NumberedTable {
 public:
  // `skipFirst`..`skipEnd`: numbers that must never be handed out (the
  // registry's predefined roots live there).
  explicit NumberedTable(std::uintptr_t first, std::uintptr_t skipFirst = 0, std::uintptr_t skipEnd = 0)
      : next_(first), skipFirst_(skipFirst), skipEnd_(skipEnd) {}

  std::uintptr_t Add(Object object) {
    std::lock_guard guard(lock_);
    if (next_ >= skipFirst_ && next_ < skipEnd_) next_ = skipEnd_;
    const std::uintptr_t number = next_;
    next_ += 4;
    objects_.emplace(number, std::move(object));
    return number;
  }

  std::optional<Object> Find(std::uintptr_t number) const {
    std::lock_guard guard(lock_);
    auto it = objects_.find(number);
    if (it == objects_.end()) return std::nullopt;
    return it->second;
  }

  // False when the number is not in the table. The object itself dies
  // after the lock is let go: closing a file may take time, and an object
  // may close other handles as it goes.
  bool Remove(std::uintptr_t number) {
    std::optional<Object> dying;
    std::lock_guard guard(lock_);
    auto it = objects_.find(number);
    if (it == objects_.end()) return false;
    dying.emplace(std::move(it->second));
    objects_.erase(it);
    return true;
  }

 private:
  mutable std::mutex lock_;
  std::unordered_map<std::uintptr_t, Object> objects_;
  std::uintptr_t next_;
  std::uintptr_t skipFirst_;
  std::uintptr_t skipEnd_;
};

}  // namespace dvr
