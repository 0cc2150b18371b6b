// Seeds of the fuzz targets that need well-formed inputs to start from
// (coded pictures behind headers): a target writes them in
// LLVMFuzzerInitialize into the folder DVR_FUZZ_SEEDS names, which the run
// script then hands to the fuzzer with the corpus. Without the variable
// nothing is written.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace quorvel::fuzz {

inline void WriteSeed(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const char* folder = std::getenv("DVR_FUZZ_SEEDS");
  if (!folder || !*folder) return;
  std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline bool WantSeeds() {
  const char* folder = std::getenv("DVR_FUZZ_SEEDS");
  return folder && *folder;
}

}  // namespace quorvel::fuzz
