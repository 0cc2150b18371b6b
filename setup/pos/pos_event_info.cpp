/*
 * Converts between the block-based event record of a POS section entry and the EVENTACTION that
 * the event action dialog edits, and allocates, copies and frees those records. A record holds one
 * leading value and five optional blocks of 32-bit words, where a null pointer means the part is
 * absent. PartFromBlock and BlockFromPart do the byte copy in each direction, and the block number
 * alone decides which part type is read or written. Both directions copy, so the record and the
 * action never share memory and each is freed on its own.
 */
#include "setup/pos/pos_event_info.h"

#include <cstdint>
#include <cstring>

namespace corvane::pos {

namespace {

// The block lengths count 32-bit words, not bytes, so a length of 10 would give 40 bytes here.
constexpr std::size_t BlockBytes(int block) { return sizeof(std::uint32_t) * kPosEventBlockLengths[block]; }

// Each part travels in its block, so it must fit there.
static_assert(sizeof(ALARMACTION) <= BlockBytes(0));
static_assert(sizeof(RELAYACTION) <= BlockBytes(1));
static_assert(sizeof(MAILACTION) <= BlockBytes(2));
static_assert(sizeof(PHONEACTION) <= BlockBytes(3));
static_assert(sizeof(PRESETACTION) <= BlockBytes(4));

// The trailing parentheses zero the words; without them a new block would start with indeterminate
// contents.
std::uint32_t* NewBlock(int block) { return new std::uint32_t[kPosEventBlockLengths[block]](); }

template <typename Part>
Part* PartFromBlock(const std::uint32_t* block) {
  if (!block) return nullptr;
  auto* part = new Part{};
  std::memcpy(part, block, sizeof(Part));
  return part;
}

template <typename Part>
void BlockFromPart(POSEVENTINFO* info, int block, const Part* part) {
  if (!part) {
    delete[] info->pBlock[block];
    info->pBlock[block] = nullptr;
    return;
  }
  if (!info->pBlock[block]) info->pBlock[block] = NewBlock(block);
  // A reused block may still hold words of an earlier part, so it is zeroed whole before the
  // shorter part goes in.
  std::memset(info->pBlock[block], 0, BlockBytes(block));
  std::memcpy(info->pBlock[block], part, sizeof(Part));
}

}  // namespace

POSEVENTINFO* NewPosEventInfo() { return new POSEVENTINFO{}; }

void CopyPosEventInfo(POSEVENTINFO* destination, const POSEVENTINFO* source) {
  // With the same record on both sides, memcpy would be given overlapping buffers, which is
  // undefined.
  if (!destination || !source || destination == source) return;
  for (int b = 0; b < kPosEventBlockCount; ++b) {
    if (source->pBlock[b]) {
      if (!destination->pBlock[b]) destination->pBlock[b] = NewBlock(b);
      std::memcpy(destination->pBlock[b], source->pBlock[b], BlockBytes(b));
    } else {
      delete[] destination->pBlock[b];
      destination->pBlock[b] = nullptr;
    }
  }
  destination->dwValue = source->dwValue;
}

void FreePosEventBlocks(POSEVENTINFO* info) {
  if (!info) return;
  for (auto*& block : info->pBlock) {
    delete[] block;
    block = nullptr;
  }
}

void FreePosEventInfo(POSEVENTINFO* info) {
  FreePosEventBlocks(info);
  delete info;
}

EVENTACTION* EventActionFromPos(const POSEVENTINFO& info) {
  auto* action = new EVENTACTION{};
  action->UseSchedule = static_cast<int32_t>(info.dwValue);
  action->pAlarm = PartFromBlock<ALARMACTION>(info.pBlock[0]);
  action->pRelay = PartFromBlock<RELAYACTION>(info.pBlock[1]);
  action->pMail = PartFromBlock<MAILACTION>(info.pBlock[2]);
  action->pPhone = PartFromBlock<PHONEACTION>(info.pBlock[3]);
  action->pPreset = PartFromBlock<PRESETACTION>(info.pBlock[4]);
  return action;
}

void StorePosEventInfo(POSEVENTINFO* info, const EVENTACTION& action) {
  if (!info) return;
  info->dwValue = static_cast<std::uint32_t>(action.UseSchedule);
  BlockFromPart(info, 0, action.pAlarm);
  BlockFromPart(info, 1, action.pRelay);
  BlockFromPart(info, 2, action.pMail);
  BlockFromPart(info, 3, action.pPhone);
  BlockFromPart(info, 4, action.pPreset);
}

}  // namespace corvane::pos
