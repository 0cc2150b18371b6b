/*
 * Maps whole pages for the buffer plus one page without access, and places the usable bytes so
 * that one end touches that page.
 */
#include "platform/testing/guard_page.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>

namespace dvr::testing {

namespace {

std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

GuardedBuffer::GuardedBuffer(std::size_t size, bool guardFront) : size_(size) {
  const std::size_t page = PageSize();
  // An empty buffer still gets a body page. With 4096-byte pages, 4097 bytes take a body of 8192
  // and a mapping of 12288.
  const std::size_t body = RoundUp(size == 0 ? 1 : size, page);
  mappingSize_ = body + page;
  mapping_ = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<std::uint8_t*>(mapping_);
  if (guardFront) {
    mprotect(base, page, PROT_NONE);
    data_ = base + page;
  } else {
    mprotect(base + body, page, PROT_NONE);
    // The spare bytes stand before the data, so an odd size gives an unaligned start.
    data_ = base + body - size;
  }
  std::memset(data_, 0xA5, size);
}

GuardedBuffer::GuardedBuffer(GuardedBuffer&& other) noexcept
    : mapping_(other.mapping_), mappingSize_(other.mappingSize_), data_(other.data_), size_(other.size_) {
  // Without this, both destructors would unmap the same pages.
  other.mapping_ = nullptr;
  other.data_ = nullptr;
  other.size_ = 0;
}

GuardedBuffer::~GuardedBuffer() {
  if (mapping_) munmap(mapping_, mappingSize_);
}

}  // namespace dvr::testing
