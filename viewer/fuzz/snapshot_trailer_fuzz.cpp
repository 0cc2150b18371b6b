// Feeds arbitrary bytes as a saved snapshot file to which the information
// trailer is appended (a file the operator may have replaced or damaged
// between the save and the trailer). A file that already carries a trailer
// is left as it is; any other keeps its bytes up to the trailer's place,
// behind its last end marker, and gets the whole trailer there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/files/host_path.h"
#include "platform/testing/fuzz_root.h"
#include "viewer/links/snapshot_file.h"

namespace {

constexpr char kPath[] = "C:\\fuzz\\snapshot.jpg";

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::vector<std::uint8_t> Read(const std::filesystem::path& host) {
  std::ifstream in(host, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dvr::testing::UseFuzzRoot();
  CreateDirectory("C:\\fuzz", nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 1 << 20) return 0;
  Check(dvr::testing::PutFile(kPath, data, size));
  std::filesystem::path host;
  Check(dvr::HostPath(kPath, &host));
  Check(AppendSnapshotInfo(kPath, 3, "Site", "2024,5,17,12,30,5", "text") == 1);
  const std::vector<std::uint8_t> after = Read(host);

  std::size_t end = size;
  for (std::size_t p = 0; p + 1 < size; ++p)
    if (data[p] == 0xFF && data[p + 1] == 0xD9) end = p;
  const std::size_t at = end < size ? end + 2 : size + 2;
  const bool carries = end < size && size - at > 8 && data[at] == 'X';
  if (size == 0 || carries) {
    Check(after.size() == size && std::equal(after.begin(), after.end(), data));
    return 0;
  }
  Check(after.size() == std::max(size, at + kSnapshotTrailerSize));
  Check(std::equal(data, data + std::min(at, size), after.begin()));
  Check(after[at] == 'X' && after[at + 1] == 'X' && after[at + 2] < 20 && after[at + 3] < 20);
  return 0;
}
