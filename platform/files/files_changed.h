// A count of the changes this process has made to files: it moves after
// every write through a file handle, truncation, close of a written file,
// whole-file replacement, rename, copy and delete made through this layer.
//
// Caches of file contents (the profile cache) compare it with the value they
// last saw: when it has not moved, this process has changed no file since,
// so the check costs one atomic load per call. The count moves after the
// change is made (and after the kernel has queued its change notification),
// so a reader that sees the new count also sees the change.
//
// Thread-safe; no lock.
#pragma once

#include <atomic>
#include <cstdint>

namespace dvr {

namespace detail {
inline std::atomic<std::uint64_t> filesChanged{0};
}  // namespace detail

inline std::uint64_t FilesChangedCount() { return detail::filesChanged.load(std::memory_order_acquire); }

// Called by the file layer after each change it makes.
inline void NoteFilesChanged() { detail::filesChanged.fetch_add(1, std::memory_order_release); }

}  // namespace dvr
