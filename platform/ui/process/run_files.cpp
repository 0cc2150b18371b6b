/*
 * Creates the run folders and reads, replaces and locks the small files in them. WriteFileAtomic
 * makes a replacement visible in one rename, while RunLock serialises steps that span several
 * files, such as reading a counter and writing it back.
 */
#include "platform/ui/process/run_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/files/system_root.h"

namespace dvr::ui {

std::filesystem::path UiRunDir(const char* sub) {
  std::filesystem::path dir = RunDirectory() / "ui";
  if (sub) dir /= sub;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes) {
  static std::atomic<unsigned> counter{0};
  // For "00020000", pid 4120 and count 1 this is ".00020000.4120.1": the dot lets folder walks
  // skip it, and sharing the target's folder keeps the rename on one file system.
  auto tmp = path.parent_path() /
             ("." + path.filename().string() + "." + std::to_string(getpid()) + "." + std::to_string(++counter));
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  // close stands first in the condition so that it runs even after a failed write.
  ok = (close(fd) == 0) && ok;
  if (ok && rename(tmp.c_str(), path.c_str()) == 0) return true;
  unlink(tmp.c_str());
  return false;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

RunLock::RunLock(const char* name) {
  auto path = UiRunDir() / (std::string(name) + ".lock");
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RunLock::~RunLock() {
  if (fd_ >= 0) close(fd_);  // closing drops the lock
}

}  // namespace dvr::ui
