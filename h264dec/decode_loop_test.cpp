#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "h264dec/decode_loop.h"

namespace {

struct ScriptedPicture {};

// A scripted decoder. Odrinel always uses every byte it is given, so the
// decoder that stalls or lies about its progress can only be played here.
struct ScriptedDecoder {
  // Given the call number (from 1) and the bytes offered: result, consumed.
  std::function<std::pair<int, int>(int call, int offered)> decode;
  // Given the call number: result, picture ready.
  std::function<std::pair<int, bool>(int call)> picture;
  int calls = 0;
  ScriptedPicture ready;

  int Decode(const std::uint8_t*, int length, int* consumed) {
    auto [result, used] = decode(++calls, length);
    *consumed = used;
    return result;
  }
  int GetPicture(const ScriptedPicture** out) {
    auto [result, has] = picture(calls);
    *out = has ? &ready : nullptr;
    return result;
  }
};

struct LoopCase {
  const char* name;
  std::function<std::pair<int, int>(int, int)> decode;
  std::function<std::pair<int, bool>(int)> picture;
  bool gotPicture;
  int decodeCalls;
};

const auto kUseAll = [](int, int offered) { return std::pair{0, offered}; };
const auto kNever = [](int) { return std::pair{0, false}; };

TEST(VelbinDecodeLoop, EndsOnEveryDecoderBehaviour) {
  const LoopCase cases[] = {
      {"picture at once", kUseAll, [](int) { return std::pair{0, true}; }, true, 1},
      {"picture when flushed", kUseAll, [](int call) { return std::pair{0, call == 2}; }, true, 2},
      {"no picture: one call with data, two with none", kUseAll, kNever, false, 3},
      {"stalls with data left", [](int, int) { return std::pair{0, 0}; }, kNever, false, 3},
      {"ten bytes a call, picture at the end", [](int, int offered) { return std::pair{0, offered < 10 ? offered : 10}; },
       [](int call) { return std::pair{0, call == 4}; }, true, 4},
      {"decode error", [](int, int) { return std::pair{-4, 0}; }, kNever, false, 1},
      {"picture error", kUseAll, [](int) { return std::pair{-1, true}; }, false, 1},
      {"claims more than offered", [](int, int offered) { return std::pair{0, offered + 1}; }, kNever, false, 1},
  };
  const std::uint8_t data[40] = {};
  for (const LoopCase& c : cases) {
    ScriptedDecoder decoder{c.decode, c.picture, 0, {}};
    const ScriptedPicture* got = velbin::DecodeUntilPicture<ScriptedDecoder, ScriptedPicture>(decoder, data, 40);
    EXPECT_EQ(got != nullptr, c.gotPicture) << c.name;
    EXPECT_EQ(decoder.calls, c.decodeCalls) << c.name;
  }
}

}  // namespace
