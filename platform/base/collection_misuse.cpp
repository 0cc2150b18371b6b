/*
 * Prints the collections' misuse line and issues list position ids from one process-wide atomic
 * counter.
 */
#include "platform/base/collection_misuse.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/base/list.h"

namespace dvr {

void ReportCollectionMisuse(const char* what, INT_PTR index, INT_PTR size) {
  if (!std::getenv("DVR_DEBUG")) return;
  std::fprintf(stderr, "%s: index or position %lld is not valid (%lld elements)\n", what,
               static_cast<long long>(index), static_cast<long long>(size));
}

std::uintptr_t NextListPositionId() noexcept {
  // Counting from 1 keeps 0 out; relaxed order is enough because only uniqueness matters.
  static std::atomic<std::uintptr_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace dvr
