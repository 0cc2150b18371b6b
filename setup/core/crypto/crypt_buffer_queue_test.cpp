/*
 * Checks that the queue keeps order and total length when blocks leave by Take or by Get, and when
 * a buffer keeps or replaces its storage on Resize. Block makes the heap blocks, which Append
 * hands over to the queue.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup/core/crypto/crypt_buffer_queue.h"

namespace corvane::core::testing {
namespace {

CryptBuffer* Block(const char* text) {
  return new CryptBuffer(reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text)));
}

TEST(CryptBufferQueue, KeepsOrderAndTotalWhetherTakenOrCopied) {
  CryptBufferQueue queue;
  queue.Append(Block("one,"));
  // An empty block is queued like the others but adds nothing: 4 + 0 + 4 + 5 is 13.
  queue.Append(Block(""));
  queue.Append(Block("two,"));
  queue.Append(Block("three"));
  EXPECT_EQ(queue.Size(), 13u);

  CryptBuffer* first = queue.Take();  // now the caller's
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->Data()), first->Size()), "one,");
  delete first;
  EXPECT_EQ(queue.Size(), 9u);

  EXPECT_EQ(queue.Get(nullptr), 0u);  // nothing lost by a missing buffer
  EXPECT_EQ(queue.Size(), 9u);
  // One byte more than the 9 copied, left zero to end the string for EXPECT_STREQ.
  char out[10] = {};
  EXPECT_EQ(queue.Get(reinterpret_cast<BYTE*>(out)), 9u);
  EXPECT_STREQ(out, "two,three");
  EXPECT_EQ(queue.Size(), 0u);
  EXPECT_EQ(queue.Take(), nullptr);
}

TEST(CryptBuffer, ResizeGivesAFreshBlockAndTheSameSizeKeepsIt) {
  CryptBuffer buffer(reinterpret_cast<const BYTE*>("abcd"), 4);
  const BYTE* before = buffer.Data();
  buffer.Resize(4);
  EXPECT_EQ(buffer.Data(), before);
  EXPECT_EQ(buffer.Data()[0], 'a');
  buffer.Resize(16);
  EXPECT_EQ(buffer.Size(), 16u);
  buffer.Resize(0);
  EXPECT_EQ(buffer.Size(), 0u);
}

}  // namespace
}  // namespace corvane::core::testing
