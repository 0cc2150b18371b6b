// Buffers whose end touches an inaccessible page, for tests that hand memory
// to libraries the sanitizers do not instrument (FFmpeg, libjpeg-turbo, the
// media SDK runtime, cairo, SDL). A write or read past the end faults at once,
// inside the library, where AddressSanitizer would see nothing.
//
// The usable bytes end exactly at the guard page, so only overruns past the
// end are caught; an underrun (a negative stride walking before the start)
// is caught by `GuardedBuffer::Front`, which places the start against a guard
// page instead. Not thread-safe; one buffer belongs to one test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dvr::testing {

class GuardedBuffer {
 public:
  // `size` usable bytes ending at a PROT_NONE page; contents are filled with
  // 0xA5 so that reads of unwritten bytes show up as a pattern.
  explicit GuardedBuffer(std::size_t size) : GuardedBuffer(size, false) {}
  // `size` usable bytes starting right after a PROT_NONE page.
  static GuardedBuffer Front(std::size_t size) { return GuardedBuffer(size, true); }

  GuardedBuffer(GuardedBuffer&& other) noexcept;
  GuardedBuffer& operator=(GuardedBuffer&&) = delete;
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;
  ~GuardedBuffer();

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  GuardedBuffer(std::size_t size, bool guardFront);

  void* mapping_ = nullptr;
  std::size_t mappingSize_ = 0;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace dvr::testing
