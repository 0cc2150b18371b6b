// Feeds arbitrary bytes to the setup-data receiver, cut into reads at places
// the input chooses, each read in a copy of exactly its size. Announced
// bodies are written through the platform's file layer into a temporary
// system root; every answer the host gets is copied, so a length that
// overstates its buffer is read and caught.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "netclient/setup/setup_session.h"
#include "netclient/testing/recording_host.h"
#include "platform/testing/fuzz_root.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A system root of its own, as every test case has.
  const std::filesystem::path root = dvr::testing::UseFuzzRoot();
  // C:\fuzz exists (bodies are written there); C:\fuzz\missing does not.
  std::filesystem::create_directories(root / "drives" / "c" / "fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  quorvel::testing::RecordingHost host;
  CSetupReceiver receiver(&host, nullptr, 0);
  receiver.SetPath(data[0] & 1 ? "C:\\fuzz\\Tobrin.dat" : "C:\\fuzz\\missing\\Users.dat");
  receiver.OnFirstPass();
  const std::size_t step = data[0] / 2 + 1;
  for (std::size_t at = 1; at < size; at += step) {
    std::vector<std::uint8_t> piece(data + at, data + (size - at < step ? size : at + step));
    if (receiver.Consume(piece.data(), static_cast<int>(piece.size())) == 0) break;
  }
  return 0;
}
