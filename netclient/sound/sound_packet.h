// The audio packets of the sound session, both ways, and the reader that
// splits the recorder's byte stream into them. No I/O here: bytes in,
// events out, so the reader can be fed any way the bytes arrive.
//
// Packet: a 12-byte header and a payload.
//   byte 0      16 in packets the client sends
//   byte 1      codec kind: 0 PCM, 6 ACM (Brandik), 7 IMA ADPCM (audio),
//               8 and 10 G.721 (Tarrowin), any other the audio library
//   bytes 2-3   channel, 16-bit little-endian (0 in sent packets)
//   bytes 4-5   sent packets: payload length + 4
//   bytes 8-9   payload length, 16-bit little-endian
//   bytes 10-11 received IMA ADPCM packets: the largest decoded length to
//               keep; sent packets: the caller's value
//
// Before the first packet the recorder confirms the session with 7 bytes
// whose bytes 4-5 are "ET". Until then the reader reads 7 bytes at a time;
// 7 bytes that are not the confirmation are taken as the start of a packet
// sent too early, which is read whole and dropped, so the stream stays in
// step. Payloads of kLargestPayload bytes or more are drained (exactly
// their length) and dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quorvel {

inline constexpr std::size_t kSoundHeaderBytes = 12;
inline constexpr std::size_t kSoundConfirmBytes = 7;
inline constexpr std::size_t kLargestPayload = 5109;  // from here on a payload is dropped
inline constexpr std::uint8_t kSentMark = 16;

enum SoundKind : int { kSoundPcm = 0, kSoundAcm = 6, kSoundIma = 7, kSoundG721 = 8, kSoundG721b = 10 };

struct SoundPacket {
  int kind = 0;
  int channel = 0;
  int limit = 0;  // bytes 10-11
  const std::uint8_t* payload = nullptr;
  std::size_t length = 0;
};

// The header of a packet the client sends.
std::vector<std::uint8_t> SoundHeader(int kind, std::size_t payloadLength, int value);

// Bytes of decoded output a payload of `length` bytes of `kind` may need:
// what the codec makes of that payload, never what the peer claims.
std::size_t SoundOutputCapacity(int kind, std::size_t length);

class SoundPacketReader {
 public:
  struct Events {
    std::function<void()> confirmed;
    std::function<void(const SoundPacket&)> packet;          // only once confirmed
    std::function<void(int kind, std::size_t length)> dropped;  // oversized, or before the confirmation
  };

  explicit SoundPacketReader(Events events) : m_events(std::move(events)) {}

  // A new connection: not confirmed, nothing pending.
  void Reset();
  void Feed(const std::uint8_t* data, std::size_t length);
  bool Confirmed() const { return m_confirmed; }

 private:
  enum class Stage { kConfirm, kHeader, kPayload, kDrain };
  std::size_t Want() const;
  void Complete();

  Events m_events;
  bool m_confirmed = false;
  Stage m_stage = Stage::kConfirm;
  std::uint8_t m_head[kSoundHeaderBytes] = {};
  std::size_t m_headCount = 0;
  std::vector<std::uint8_t> m_payload;
  std::size_t m_remaining = 0;  // payload or drain bytes still to come
  bool m_early = false;         // the packet came before the confirmation
};

}  // namespace quorvel
