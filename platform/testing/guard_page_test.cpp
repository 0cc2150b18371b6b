/*
 * Checks that guarded buffers are usable from first byte to last, that a move leaves one owner,
 * and that a step across the guarded end kills the process.
 */
#include "platform/testing/guard_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace dvr::testing {
namespace {

// Reads and writes through a volatile pointer so the compiler keeps them.
void Touch(std::uint8_t* at) {
  volatile std::uint8_t* p = at;
  *p = static_cast<std::uint8_t>(*p + 1);
}

class GuardedBufferDeath : public ::testing::Test {
 protected:
  // This style runs the test binary anew for each death check instead of only forking it.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST(GuardedBuffer, EveryByteIsUsableAndPatterned) {
  // The sizes stand on both sides of a 4096-byte page, where the rounding changes.
  for (std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{4095}, std::size_t{4096}, std::size_t{4097}}) {
    for (bool front : {false, true}) {
      GuardedBuffer b = front ? GuardedBuffer::Front(size) : GuardedBuffer(size);
      ASSERT_EQ(b.size(), size);
      for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(b.data()[i], 0xA5) << size << " at " << i;
      Touch(b.data());
      Touch(b.data() + size - 1);
    }
  }
}

TEST(GuardedBuffer, MoveHandsTheMappingOver) {
  GuardedBuffer a(100);
  std::uint8_t* bytes = a.data();
  GuardedBuffer b(std::move(a));
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(b.data(), bytes);
  // The last of the 100 bytes must still be mapped after the move.
  Touch(b.data() + 99);
}

TEST_F(GuardedBufferDeath, OneBytePastTheEndFaults) {
  for (std::size_t size : {std::size_t{1}, std::size_t{360 * 200 * 3}, std::size_t{4096}}) {
    GuardedBuffer b(size);
    EXPECT_DEATH(Touch(b.data() + size), "") << size;
  }
}

TEST_F(GuardedBufferDeath, OneByteBeforeTheFrontFaults) {
  GuardedBuffer b = GuardedBuffer::Front(3 * 35);
  // The last usable byte is written first, so the death below can only come from the guard page.
  Touch(b.data() + 3 * 35 - 1);
  EXPECT_DEATH(Touch(b.data() - 1), "");
}

}  // namespace
}  // namespace dvr::testing
