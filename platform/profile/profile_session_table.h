// What the profile functions ask of the calling thread's open write
// sessions (profile_session.h). Internal to platform/profile.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/files/atomic_file.h"
#include "platform/profile/ini_document.h"
#include "platform/profile/profile_session.h"

namespace dvr {

struct ProfileWriteSession::State {
  State(std::string fullPath, std::filesystem::path hostPath)
      : full(std::move(fullPath)), host(std::move(hostPath)), lock(host) {}

  // Replaces the file by the pending document when it has changed.
  BOOL Write();

  std::string full;  // NormalizeWindowsPath form
  std::filesystem::path host;
  FileLock lock;
  std::shared_ptr<IniDocument> doc;
  bool changed = false;
  int depth = 1;  // sessions of the thread sharing this state
};

namespace profile_detail {

// The full Windows path of a profile file name (a bare name is in the
// Windows directory); false with the last error set when it has no place.
bool FullPathOf(LPCSTR fileName, std::string* full);

// The calling thread's session on `full`, or null.
ProfileWriteSession::State* SessionOf(const std::string& full);

}  // namespace profile_detail
}  // namespace dvr
