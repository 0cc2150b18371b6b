/*
 * Builds headers for sent sound packets and cuts the received byte stream into packets. Feed
 * gathers bytes until the current stage has what Want asks for, then Complete interprets them and
 * picks the next stage. Events run inside Feed, on the caller's thread, and the reader has no lock
 * of its own.
 */
#include "netclient/sound/sound_packet.h"

#include <algorithm>

namespace quorvel {
namespace {

int Word(const std::uint8_t* at) { return at[0] | (at[1] << 8); }

void PutWord(std::vector<std::uint8_t>& v, std::size_t at, std::size_t value) {
  v[at] = static_cast<std::uint8_t>(value & 0xFF);
  v[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

// A payload of 103 bytes puts 107 at byte 4 and 103 at byte 8. Lengths are cut to 16 bits here, so
// the caller must check the range.
std::vector<std::uint8_t> SoundHeader(int kind, std::size_t payloadLength, int value) {
  std::vector<std::uint8_t> h(kSoundHeaderBytes, 0);
  h[0] = kSentMark;
  h[1] = static_cast<std::uint8_t>(kind);
  PutWord(h, 4, payloadLength + 4);
  PutWord(h, 8, payloadLength);
  PutWord(h, 10, static_cast<std::size_t>(value) & 0xFFFF);
  return h;
}

std::size_t SoundOutputCapacity(int kind, std::size_t length) {
  switch (kind) {
    case kSoundPcm: return length;
    case kSoundAcm: return 4096;
    case kSoundG721:
    case kSoundG721b: return length * 4;
    default:  // IMA ADPCM: a 4-byte head, then two samples a byte
      // 104 bytes give 1 + 2 * 100 = 201 samples, or 402 bytes. Below 4 the subtraction would wrap
      // around.
      return length < 4 ? 0 : (1 + 2 * (length - 4)) * 2;
  }
}

void SoundPacketReader::Reset() {
  m_confirmed = false;
  m_stage = Stage::kConfirm;
  m_headCount = 0;
  m_payload.clear();
  m_remaining = 0;
  m_early = false;
}

std::size_t SoundPacketReader::Want() const {
  switch (m_stage) {
    case Stage::kConfirm: return kSoundConfirmBytes - m_headCount;
    case Stage::kHeader: return kSoundHeaderBytes - m_headCount;
    default: return m_remaining;
  }
}

// The split of the input does not matter: no more than Want() bytes are taken at a time, so a
// stage cannot run into the next.
void SoundPacketReader::Feed(const std::uint8_t* data, std::size_t length) {
  while (length > 0) {
    std::size_t n = std::min(length, Want());
    if (m_stage == Stage::kConfirm || m_stage == Stage::kHeader) {
      std::copy(data, data + n, m_head + m_headCount);
      m_headCount += n;
    } else if (m_stage == Stage::kPayload) {
      m_payload.insert(m_payload.end(), data, data + n);
      m_remaining -= n;
    } else {
      m_remaining -= n;
    }
    data += n;
    length -= n;
    if (Want() == 0) Complete();
  }
}

void SoundPacketReader::Complete() {
  switch (m_stage) {
    case Stage::kConfirm:
      if (m_head[4] == 'E' && m_head[5] == 'T') {
        m_confirmed = true;
        m_headCount = 0;
        m_stage = Stage::kHeader;
        if (m_events.confirmed) m_events.confirmed();
      } else {
        // m_headCount stays at 7, so the header stage asks for the 5 bytes still missing.
        m_early = true;  // the rest of its header follows
        m_stage = Stage::kHeader;
      }
      return;
    case Stage::kHeader: {
      // Just the count is reset; m_head keeps kind, channel and length for the event after the
      // payload.
      m_headCount = 0;
      std::size_t length = static_cast<std::size_t>(Word(m_head + 8));
      bool drop = m_early || length >= kLargestPayload;
      // An empty packet ends with its header. Once confirmed, it raises no event.
      if (length == 0) {
        if (drop && m_events.dropped) m_events.dropped(m_head[1], 0);
        m_early = false;
        m_stage = m_confirmed ? Stage::kHeader : Stage::kConfirm;
        return;
      }
      m_remaining = length;
      m_payload.clear();
      m_stage = drop ? Stage::kDrain : Stage::kPayload;
      return;
    }
    case Stage::kPayload: {
      SoundPacket p{m_head[1], Word(m_head + 2), Word(m_head + 10), m_payload.data(), m_payload.size()};
      // Set before the event, so that a Reset made by the handler is not overwritten. The payload
      // pointer is good until m_payload next changes.
      m_stage = Stage::kHeader;
      if (m_events.packet) m_events.packet(p);
      return;
    }
    case Stage::kDrain:
      if (m_events.dropped) m_events.dropped(m_head[1], static_cast<std::size_t>(Word(m_head + 8)));
      m_stage = m_confirmed ? Stage::kHeader : Stage::kConfirm;
      m_early = false;
      return;
  }
}

}  // namespace quorvel
