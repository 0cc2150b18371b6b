/*
 * Checks the event record's deep copy and its round trip through the dialog's EVENTACTION. Both
 * tests build records by hand with blocks from Block, whose rising words make a wrong or partial
 * copy show up. Since the records own those blocks, they are allocated with new[] to match the
 * delete[] that frees them.
 */
#include "setup/pos/pos_event_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace corvane::pos::testing {
namespace {

std::uint32_t* Block(int b, std::uint32_t seed) {
  auto* block = new std::uint32_t[kPosEventBlockLengths[b]]();
  for (int i = 0; i < kPosEventBlockLengths[b]; ++i) block[i] = seed + static_cast<std::uint32_t>(i);
  return block;
}

bool SameBlock(const std::uint32_t* a, const std::uint32_t* b, int block) {
  return std::memcmp(a, b, sizeof(std::uint32_t) * kPosEventBlockLengths[block]) == 0;
}

TEST(PosEventInfo, DeepCopyTakesTheSourcesBlocksAndDropsTheOthers) {
  POSEVENTINFO* source = NewPosEventInfo();
  source->dwValue = 7;
  source->pBlock[0] = Block(0, 100);
  source->pBlock[2] = Block(2, 300);
  POSEVENTINFO* destination = NewPosEventInfo();
  destination->pBlock[1] = Block(1, 900);
  // The copy must replace these words, which start at 1, with the source's, which start at 300.
  destination->pBlock[2] = Block(2, 1);  // reused, overwritten

  CopyPosEventInfo(destination, source);
  EXPECT_EQ(destination->dwValue, 7u);
  ASSERT_NE(destination->pBlock[0], nullptr);
  // Equal contents at different addresses show a deep copy; a shared block would be freed twice
  // below.
  EXPECT_NE(destination->pBlock[0], source->pBlock[0]);
  EXPECT_TRUE(SameBlock(destination->pBlock[0], source->pBlock[0], 0));
  EXPECT_EQ(destination->pBlock[1], nullptr);
  EXPECT_TRUE(SameBlock(destination->pBlock[2], source->pBlock[2], 2));
  EXPECT_EQ(destination->pBlock[3], nullptr);

  // A missing side does nothing.
  CopyPosEventInfo(destination, nullptr);
  CopyPosEventInfo(nullptr, source);
  EXPECT_EQ(destination->dwValue, 7u);
  FreePosEventInfo(source);
  FreePosEventInfo(destination);
  FreePosEventInfo(nullptr);
}

TEST(PosEventInfo, TheDialogsRecordCarriesEachPartInItsBlock) {
  EVENTACTION action{};
  action.UseSchedule = 1;
  action.pAlarm = new ALARMACTION{9, 1, 10, 20, 5000};
  action.pMail = new MAILACTION{};
  std::strcpy(action.pMail->Subject, "Till open");
  std::strcpy(action.pMail->Body, "Body text");
  action.pMail->SendInterval = 60000;
  action.pPreset = new PRESETACTION{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
  // An FTP part is set so that its absence after the round trip proves the record does not carry
  // it.
  action.pFtp = new FTPACTION{1, 30};

  POSEVENTINFO* info = NewPosEventInfo();
  info->pBlock[1] = Block(1, 5);  // a relay the action no longer has
  StorePosEventInfo(info, action);
  EXPECT_EQ(info->dwValue, 1u);
  ASSERT_NE(info->pBlock[0], nullptr);
  // The 9 is the alarm part's first value, so it lands in the block's first word.
  EXPECT_EQ(info->pBlock[0][0], 9u);
  EXPECT_EQ(info->pBlock[1], nullptr);
  EXPECT_EQ(info->pBlock[3], nullptr);
  // The rest of a block beyond its part is zero.
  ASSERT_NE(info->pBlock[2], nullptr);
  EXPECT_EQ(info->pBlock[2][kPosEventBlockLengths[2] - 1], 0u);

  EVENTACTION* back = EventActionFromPos(*info);
  EXPECT_EQ(back->UseSchedule, 1);
  ASSERT_NE(back->pAlarm, nullptr);
  // Comparing the whole struct covers every alarm field, not only the first.
  EXPECT_EQ(std::memcmp(back->pAlarm, action.pAlarm, sizeof(ALARMACTION)), 0);
  EXPECT_EQ(back->pRelay, nullptr);
  ASSERT_NE(back->pMail, nullptr);
  EXPECT_STREQ(back->pMail->Subject, "Till open");
  EXPECT_EQ(back->pMail->SendInterval, 60000);
  EXPECT_EQ(back->pPhone, nullptr);
  ASSERT_NE(back->pPreset, nullptr);
  EXPECT_EQ(back->pPreset->Second[4], 10);
  EXPECT_EQ(back->pFtp, nullptr);  // not part of a POS entry's record

  // The round trip made its own parts, so both sets are freed; the action itself is on the stack,
  // so only its parts go.
  FreeEventAction(back);
  FreeEventActionParts(&action);
  FreePosEventInfo(info);
}

}  // namespace
}  // namespace corvane::pos::testing
