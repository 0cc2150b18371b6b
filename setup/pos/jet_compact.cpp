#include "setup/pos/jet_compact.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/db/com.h"
#include "platform/files/host_path.h"

namespace corvane::pos {
namespace {

namespace fs = std::filesystem;

// Undoes the COM initialisation of one call, only when that call did it.
class ComScope {
 public:
  ComScope() : initialised_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) == S_OK) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

bool HasSqliteHeader(const fs::path& file) {
  static constexpr char kHeader[16] = "SQLite format 3";  // with its terminating zero
  std::ifstream in(file, std::ios::binary);
  std::array<char, sizeof kHeader> head{};
  if (!in.read(head.data(), head.size())) return false;
  return std::memcmp(head.data(), kHeader, sizeof kHeader) == 0;
}

// VACUUM INTO an absent or empty destination file. The destination's name
// is bound as a parameter, so no path is ever read as SQL.
bool VacuumInto(const fs::path& source, const fs::path& destination) {
  if (!HasSqliteHeader(source)) return false;
  sqlite3* db = nullptr;
  const std::string sourceText = source.string();
  bool ok = sqlite3_open_v2(sourceText.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* statement = nullptr;
  if (ok) ok = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr) == SQLITE_OK;
  const std::string destinationText = destination.string();
  if (ok) ok = sqlite3_bind_text(statement, 1, destinationText.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
  if (ok) ok = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

}  // namespace

int GetJetEngineType(const char* path) {
  fs::path host;
  if (path == nullptr || !dvr::HostPath(path, &host)) return 0;
  return HasSqliteHeader(host) ? kJetEngineTypeSqlite : 0;
}

int CompactJetDatabase(const char* source, const char* destination) {
  ComScope com;
  fs::path sourceHost;
  fs::path destinationHost;
  if (source == nullptr || destination == nullptr || !dvr::HostPath(source, &sourceHost) ||
      !dvr::HostPath(destination, &destinationHost)) {
    return 0;
  }
  // A failed compaction never leaves an old copy at the destination.
  std::error_code ignored;
  fs::remove(destinationHost, ignored);
  if (!VacuumInto(sourceHost, destinationHost)) {
    fs::remove(destinationHost, ignored);
    return 0;
  }
  return 1;
}

bool CompactDatabaseFileInPlace(const char* path) {
  ComScope com;
  fs::path host;
  if (path == nullptr || !dvr::HostPath(path, &host) || !fs::is_regular_file(host)) return false;
  // A name of its own beside the database: two devices compacting at once
  // never share it, and the rename below stays on one file system.
  std::string temp = (host.parent_path() / ".compact-XXXXXX").string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  ::close(fd);
  std::error_code error;
  bool ok = VacuumInto(host, temp);
  if (ok) {
    // Keep the original's permissions on its replacement.
    fs::permissions(temp, fs::status(host).permissions(), error);
    fs::rename(temp, host, error);
    ok = !error;
  }
  if (!ok) fs::remove(temp, error);
  return ok;
}

}  // namespace corvane::pos
