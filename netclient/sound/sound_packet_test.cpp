#include "netclient/sound/sound_packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

std::vector<std::uint8_t> Packet(int kind, int channel, std::size_t length, std::uint8_t fill) {
  std::vector<std::uint8_t> p(12 + length, fill);
  std::fill(p.begin(), p.begin() + 12, 0);
  p[1] = static_cast<std::uint8_t>(kind);
  p[2] = static_cast<std::uint8_t>(channel);
  p[8] = static_cast<std::uint8_t>(length & 0xFF);
  p[9] = static_cast<std::uint8_t>(length >> 8);
  return p;
}

struct Seen {
  std::string log;
  SoundPacketReader reader{{[this] { log += "C"; },
                            [this](const SoundPacket& p) {
                              log += "P" + std::to_string(p.channel) + ":" + std::to_string(p.length) + ";";
                            },
                            [this](int, std::size_t n) { log += "D" + std::to_string(n) + ";"; }}};
};

// Fed one byte at a time and whole, the stream gives the same events: an
// early packet is dropped whole, the confirmation is 7 bytes, payloads of
// 5,109 bytes and more are drained to their exact end, and the stream stays
// in step.
TEST(SoundPacketReader, StaysInStepAcrossEarlyAndOversizedPackets) {
  std::vector<std::uint8_t> stream;
  auto add = [&](const std::vector<std::uint8_t>& v) { stream.insert(stream.end(), v.begin(), v.end()); };
  add(Packet(0, 3, 20, 'x'));
  add({'S', 'N', 'D', '0', 'E', 'T', 0});
  add(Packet(0, 1, 5108, 'a'));
  add(Packet(0, 2, 5109, 'E'));   // "E" and "T" bytes inside must not matter
  add(Packet(7, 4, 40000, 'T'));
  add(Packet(0, 5, 0, 0));
  add(Packet(0, 6, 10, 'b'));
  const std::string want = "D20;CP1:5108;D5109;D40000;P6:10;";

  Seen whole;
  whole.reader.Feed(stream.data(), stream.size());
  EXPECT_EQ(whole.log, want);
  Seen bytes;
  for (std::uint8_t b : stream) bytes.reader.Feed(&b, 1);
  EXPECT_EQ(bytes.log, want);

  bytes.reader.Reset();  // a new connection must be confirmed again
  auto p = Packet(0, 1, 4, 'z');
  bytes.reader.Feed(p.data(), p.size());
  EXPECT_EQ(bytes.log, want + "D4;");
}

TEST(SoundPacket, SentHeaderAndOutputSizes) {
  EXPECT_EQ(SoundHeader(7, 103, 0x1234), (std::vector<std::uint8_t>{16, 7, 0, 0, 107, 0, 0, 0, 103, 0, 0x34, 0x12}));
  // Output follows the payload and the codec, never a claimed length.
  EXPECT_EQ(SoundOutputCapacity(kSoundPcm, 100), 100u);
  EXPECT_EQ(SoundOutputCapacity(kSoundG721, 100), 400u);
  EXPECT_EQ(SoundOutputCapacity(kSoundIma, 104), (1u + 2 * 100) * 2);
  EXPECT_EQ(SoundOutputCapacity(kSoundIma, 3), 0u);
  EXPECT_EQ(SoundOutputCapacity(kSoundAcm, 5000), 4096u);
}

}  // namespace
}  // namespace quorvel
