// Feeds arbitrary text to the skin loader as a skin INI file, read through
// the private-profile layer as the programs read it. A damaged skin must
// fail the load with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "outside/vizedod/skin_loader.h"
#include "platform/testing/fuzz_root.h"

namespace {
std::filesystem::path g_folder;
unsigned g_count = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = dvr::testing::UseFuzzRoot() / "drives" / "c" / "skin";
  std::filesystem::create_directories(g_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A file of its own per input: the profile layer caches what it read.
  const std::string name = "Fuzz" + std::to_string(g_count++) + ".ini";
  {
    std::ofstream out(g_folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  auto skin = vizedod::ReadSkinFile("C:\\skin\\" + name, &error);
  if (!skin && error.empty()) __builtin_trap();  // a failed load says why
  std::filesystem::remove(g_folder / name);
  return 0;
}
