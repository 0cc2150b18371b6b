// Feeds arbitrary bytes as an SMTP server's replies to the mail client over
// a real loopback connection: the input, cut at each zero byte, is the
// server's answers, one piece each time the client waits for a reply. The
// client logs in (the input's first byte chooses how) and says goodbye, so
// the greeting, the hello, the login prompts and their decoding and the
// reply reader's growing and limits all meet the pieces.
//
// The client polls with sleeps between reads; the clock is virtual and a
// piece is sent only once the client sleeps waiting for it, then the clock
// is advanced (as the mail tests' scripted peer does), so no real time is
// slept and each piece arrives in a read of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/testing/fuzz_root.h"
#include "setup/network/fuzz/smtp_reply_feeder.h"
#include "setup/network/mail/smtp_connection.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dvr::testing::UseFuzzRoot();
  dvr::clock::UseVirtualTime(1'700'000'000'000'000);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 256 * 1024) return 0;
  std::vector<std::string> pieces(1);
  for (std::size_t i = 1; i < size && pieces.size() <= 16; ++i) {
    if (data[i] == 0) pieces.emplace_back();
    else pieces.back() += static_cast<char>(data[i]);
  }
  dvr::mail::fuzz::Feeder feeder(std::move(pieces));
  {
    CSMTPConnection client;
    if (client.Connect("127.0.0.1", data[0] % 4, "fuzz-user", "fuzz-secret", 0, feeder.port())) client.Disconnect();
    client.GetLastReply();
  }
  return 0;
}
