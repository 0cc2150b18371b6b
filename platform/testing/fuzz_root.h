// For fuzz targets that read files through the platform: a system root of
// the fuzzing process's own (the suite's tests get one per case from the
// test main; a fuzz target has no test main) and whole files written
// through the file layer, so the profile cache and every other reader see
// each new input.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/base/handle_table.h"
#include "platform/files/file_api.h"

namespace dvr::testing {

// A fresh temporary root for this process, removed when it exits; its
// host path. Call from LLVMFuzzerInitialize, before the platform is used.
inline std::filesystem::path UseFuzzRoot() {
  static std::string root;
  if (!root.empty()) return root;
  std::string pattern = (std::filesystem::temp_directory_path() / "dvr-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  root = pattern;
  setenv("DVR_ROOT", root.c_str(), 1);
  setenv("DVR_DISPLAY", "headless", 0);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  });
  return root;
}

// Replaces the file at the Windows path `path` with `size` bytes; its
// folder must exist. False when it could not be written whole.
inline bool PutFile(const char* path, const void* data, std::size_t size) {
  HANDLE file = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = size == 0 || (WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size);
  CloseHandle(file);
  return ok;
}

}  // namespace dvr::testing
