// Feeds arbitrary bytes as a configuration backup file chosen for a
// restore. The file is checked whole before anything of it is used; what
// passes must hold exactly the users its header counts, each with an id
// and password that end inside their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/fuzz_root.h"
#include "setup/core/crypto/key_set_generator.h"
#include "setup/system/backup_file.h"

namespace {

using corvane::system::BackupCheck;
using corvane::system::BackupContents;

constexpr char kVersion[] = "DVR-16 4.2";

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void WriteSeed(const char* name, const std::string& bytes) {
  const char* folder = std::getenv("DVR_FUZZ_SEEDS");
  if (!folder || !*folder) return;
  std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << bytes;
}

USERREC User(const char* id, const char* password) {
  USERREC u{};
  std::strncpy(u.id, id, sizeof u.id - 1);
  std::strncpy(u.password, password, sizeof u.password - 1);
  return u;
}

}  // namespace

// Seeds: files as a backup writes them, under this suite's digit and
// another one, with none, one and two users.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dvr::testing::UseFuzzRoot();
  KeySetGenerator keys;
  const std::string settings = "[SYSTEM]\r\nBD_CHANNEL=4\r\n";
  WriteSeed("empty", corvane::system::BuildBackupFile(kVersion, settings, {}));
  WriteSeed("one", corvane::system::BuildBackupFile(kVersion, settings, {User("admin", "1234")}));
  WriteSeed("two-digit7", corvane::system::BuildBackupFile(
                              kVersion, settings, {User("admin", "1234"), User("vexar", "")}, '7'));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  BackupContents contents;
  if (corvane::system::ReadBackupFile(bytes, kVersion, &contents) != BackupCheck::kOk) return 0;
  std::uint32_t count = 0;
  std::memcpy(&count, data + 24, sizeof count);
  Check(contents.users.size() == count);
  Check(contents.settings.size() + corvane::system::kBackupHeaderSize + count * corvane::system::kBackupEntrySize ==
        size);
  Check(contents.digit >= '0' && contents.digit <= '9');
  for (const USERREC& u : contents.users) {
    Check(std::memchr(u.id, 0, sizeof u.id) != nullptr);
    Check(std::memchr(u.password, 0, sizeof u.password) != nullptr);
  }
  return 0;
}
