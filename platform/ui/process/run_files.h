// Internal: small files under <root>/run/ui shared by the processes of a
// system root. Writes are atomic (temporary file, then rename), so a reader
// never sees half a record.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dvr::ui {

// <root>/run/ui/<sub>, created on demand.
std::filesystem::path UiRunDir(const char* sub = nullptr);

bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Holds an exclusive lock on <root>/run/ui/<name>.lock for its lifetime.
class RunLock {
 public:
  explicit RunLock(const char* name);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace dvr::ui
