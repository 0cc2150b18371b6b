#include "platform/files/system_root.h"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

namespace dvr {

std::string SystemRootText() {
  if (const char* root = std::getenv("DVR_ROOT"); root && *root) return root;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/dvr-suite";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/dvr-suite";
}

std::filesystem::path SystemRoot() { return SystemRootText(); }

std::filesystem::path RunDirectory() {
  auto run = SystemRoot() / "run";
  std::error_code ec;
  std::filesystem::create_directories(run.parent_path(), ec);
  if (::mkdir(run.c_str(), 0700) != 0) ::chmod(run.c_str(), 0700);  // fails harmlessly when not ours
  return run;
}

// $DVR_PROGRAM_FOLDER, when set, names the program folder instead (read on
// every call): the test main gives each case of some test binaries a
// program folder of its own (platform/testing/test_hooks.h), and the
// programs those cases start inherit it.
std::filesystem::path ProgramFolderHost() {
  if (const char* own = std::getenv("DVR_PROGRAM_FOLDER"); own && *own) return own;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path(ec) : exe.parent_path();
}

}  // namespace dvr
