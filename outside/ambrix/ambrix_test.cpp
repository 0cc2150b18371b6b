/*
 * Checks that captions tell owners and positions apart, and that a picture written to shared
 * memory reads back block by block. The second test uses real system-wide objects, so it removes
 * its own before and after.
 */
#include "outside/ambrix/ambrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

TEST(Ambrix, CaptionsDifferByOwnerAndPosition) {
  char a[kAmbrelCaptionSize], b[kAmbrelCaptionSize], c[kAmbrelCaptionSize];
  ASSERT_TRUE(Ambrel_MakeProgramCaption(a, HWND(7), 0));
  ASSERT_TRUE(Ambrel_MakeProgramCaption(b, HWND(7), 1));
  ASSERT_TRUE(Ambrel_MakeProgramCaption(c, HWND(8), 0));
  EXPECT_NE(std::string(a), b);
  EXPECT_NE(std::string(a), c);
  EXPECT_FALSE(Ambrel_MakeProgramCaption(a, HWND(), 0));
  EXPECT_FALSE(Ambrel_MakeProgramCaption(nullptr, HWND(7), 0));
}

TEST(Ambrix, BlocksAreWrittenInOrderWithTheirSizesAndRewrittenWhole) {
  const HWND owner(4711);
  // An object left by an earlier run would outlive that process and make the first read succeed.
  ambrix::RemoveSharedMemory(owner, 3);
  ambrix::SharedPicture read;
  EXPECT_FALSE(ambrix::ReadSharedMemory(owner, 3, &read));

  std::vector<std::uint8_t> header(kAmbrelHeaderSize), block(kAmbrelBlockSize, 0), trailer(kAmbrelTrailerSize, 0);
  // The 248 values 0 to 247 each fit a byte, so a shifted or misordered header would show.
  std::iota(header.begin(), header.end(), 0);
  // 72 bytes against 6: the second write must shrink the object from 5536 to 5470 bytes and move
  // the trailer forward.
  std::vector<std::uint8_t> big(6 * 4 * 3, 0xAB), small(2 * 1 * 3, 0x11);
  ASSERT_NE(Ambrel_WriteShareMemory(owner, 3, header.data(), block.data(), big.data(),
                                    static_cast<DWORD>(big.size()), trailer.data(), 0), 0);
  ASSERT_TRUE(ambrix::ReadSharedMemory(owner, 3, &read));
  EXPECT_EQ(read.header, header);
  EXPECT_EQ(read.block, block);
  EXPECT_EQ(read.pixels, big);
  EXPECT_EQ(read.trailer, trailer);
  // A smaller picture leaves nothing of the larger one behind.
  ASSERT_NE(Ambrel_WriteShareMemory(owner, 3, header.data(), block.data(), small.data(),
                                    static_cast<DWORD>(small.size()), trailer.data(), 0), 0);
  ASSERT_TRUE(ambrix::ReadSharedMemory(owner, 3, &read));
  EXPECT_EQ(read.pixels, small);
  EXPECT_EQ(read.trailer, trailer);
  // Another position is another object.
  EXPECT_FALSE(ambrix::ReadSharedMemory(owner, 4, &read));
  // Both calls are refused by the argument check, before an object is opened or created.
  EXPECT_EQ(Ambrel_WriteShareMemory(owner, -1, header.data(), block.data(), small.data(), 6, trailer.data(), 0), 0);
  EXPECT_EQ(Ambrel_WriteShareMemory(owner, 3, nullptr, block.data(), small.data(), 6, trailer.data(), 0), 0);
  ambrix::RemoveSharedMemory(owner, 3);
}

}  // namespace
