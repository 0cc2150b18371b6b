/*
 * Answers NetUserEnum from the host's user and group databases, or from a list set by
 * ReplaceLocalAccounts. The account list is built anew for a call, a page is chosen by adding up
 * entry sizes, and Pack writes that page into one heap block: the records first, their strings
 * behind them. The record pointers lead into the same block, so a single free releases everything.
 * A resume handle is an index into the list, so paging relies on the accounts keeping their order
 * between calls. One non-recursive mutex guards both the database walk and the replacement list.
 */
#include "platform/kernel/net_users.h"

#include <grp.h>
#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/kernel/system_info.h"

namespace dvr {
namespace {

constexpr uid_t kFirstPersonUid = 1000;
// Exclusive, despite its name: uid 59999 is listed, 60000 is not, unless this process runs under
// it.
constexpr uid_t kLastPersonUid = 60000;
constexpr const char* kAdminGroups[] = {"sudo", "wheel", "adm"};

std::mutex g_mutex;  // getpwent and getgrnam walk shared state
// Without a value the host's accounts are listed; an empty vector is a value and lists none.
std::optional<std::vector<LocalAccount>> g_replacement;

// Call with g_mutex held, since getgrnam returns storage that the next call overwrites.
bool InAdminGroup(const passwd& user) {
  for (const char* groupName : kAdminGroups) {
    const group* g = getgrnam(groupName);
    if (!g) continue;
    // A user's primary group is recorded in the user entry and often not in the group's member
    // list, so both places are checked.
    if (g->gr_gid == user.pw_gid) return true;
    for (char** member = g->gr_mem; member && *member; ++member) {
      if (std::strcmp(*member, user.pw_name) == 0) return true;
    }
  }
  return false;
}

// Copies every string, because the next getpwent may overwrite the entry.
LocalAccount AccountOf(const passwd& user) {
  LocalAccount account;
  account.name = user.pw_name ? user.pw_name : "";
  std::string gecos = user.pw_gecos ? user.pw_gecos : "";
  // The gecos field is a comma-separated list with the full name first: "Full Name,Room 4" gives
  // "Full Name". Without a comma, find returns npos and the whole field is taken.
  account.fullName = gecos.substr(0, gecos.find(','));
  account.home = user.pw_dir ? user.pw_dir : "";
  account.administrator = user.pw_uid == 0 || InAdminGroup(user);
  return account;
}

bool IsThisComputer(LPCWSTR serverName) {
  if (!serverName || !*serverName) return true;
  std::u16string name = serverName;
  while (!name.empty() && name.front() == u'\\') name.erase(0, 1);
  char computer[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof computer;
  if (!GetComputerName(computer, &size)) return false;
  char narrow[256] = {};
  // A name that can't be converted into the buffer counts as another computer.
  if (WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr) == 0) return false;
  return strcasecmp(narrow, computer) == 0;
}

// Must count exactly what Pack writes, since the block is allocated from this sum. With 8-byte
// pointers and 4-byte DWORDs, level 1 for "user0", "User 0", "/home/u" is 56 for the record, 12
// for the name and (7+1+6+1+1)*2 = 32 for the rest: 100 bytes. The last +1 is the terminator of
// the empty script path.
std::size_t EntryBytes(DWORD level, const LocalAccount& a) {
  std::size_t bytes = level == 0 ? sizeof(USER_INFO_0) : sizeof(USER_INFO_1);
  bytes += (Utf8ToUtf16(a.name.c_str()).size() + 1) * sizeof(WCHAR);
  if (level == 1) {
    bytes += (Utf8ToUtf16(a.home.c_str()).size() + 1 + Utf8ToUtf16(a.fullName.c_str()).size() + 1 + 1) *
             sizeof(WCHAR);
  }
  return bytes;
}

// Writes the text with its terminator at the cursor and moves the cursor behind it. Whole WCHARs
// are written each time, so the next string stays aligned.
LPWSTR Place(const std::string& text, char*& cursor) {
  std::u16string wide = Utf8ToUtf16(text.c_str());
  auto* out = reinterpret_cast<LPWSTR>(cursor);
  std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
  cursor += (wide.size() + 1) * sizeof(WCHAR);
  return out;
}

LPBYTE Pack(DWORD level, const std::vector<LocalAccount>& accounts, std::size_t first, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t i = first; i < first + count; ++i) bytes += EntryBytes(level, accounts[i]);
  // At least one byte is requested, so an empty page still gives a non-null block and null means
  // only that memory ran out. The zero fill leaves usri1_password null and the password age 0.
  auto* block = static_cast<char*>(std::calloc(1, std::max<std::size_t>(bytes, 1)));
  if (!block) return nullptr;
  const std::size_t recordSize = level == 0 ? sizeof(USER_INFO_0) : sizeof(USER_INFO_1);
  char* strings = block + count * recordSize;
  for (std::size_t i = 0; i < count; ++i) {
    const LocalAccount& a = accounts[first + i];
    if (level == 0) {
      reinterpret_cast<USER_INFO_0*>(block)[i].usri0_name = Place(a.name, strings);
      continue;
    }
    USER_INFO_1& r = reinterpret_cast<USER_INFO_1*>(block)[i];
    r.usri1_name = Place(a.name, strings);
    r.usri1_priv = a.administrator ? USER_PRIV_ADMIN : USER_PRIV_USER;
    r.usri1_home_dir = Place(a.home, strings);
    r.usri1_comment = Place(a.fullName, strings);
    r.usri1_flags = UF_SCRIPT | UF_NORMAL_ACCOUNT;
    r.usri1_script_path = Place("", strings);
  }
  return reinterpret_cast<LPBYTE>(block);
}

}  // namespace

std::vector<LocalAccount> HostLocalAccounts() {
  std::lock_guard lock(g_mutex);
  std::vector<LocalAccount> accounts;
  const uid_t self = geteuid();
  bool selfListed = false;
  // Rewinds the database, so that the walk starts at its first entry.
  setpwent();
  while (const passwd* user = getpwent()) {
    const bool person = user->pw_uid >= kFirstPersonUid && user->pw_uid < kLastPersonUid;
    // The account of this process is kept whatever its uid, for example a service account below
    // 1000.
    if (user->pw_uid != 0 && !person && user->pw_uid != self) continue;
    selfListed |= user->pw_uid == self;
    accounts.push_back(AccountOf(*user));
  }
  endpwent();
  if (!selfListed) {
    // An account without an entry in the user database (a container's
    // numeric uid) still logs in; list it under the name GetUserName gives.
    char name[UNLEN + 1];
    DWORD size = sizeof name;
    if (GetUserName(name, &size)) accounts.push_back(LocalAccount{name, "", "", self == 0});
  }
  return accounts;
}

void ReplaceLocalAccounts(std::optional<std::vector<LocalAccount>> accounts) {
  std::lock_guard lock(g_mutex);
  g_replacement = std::move(accounts);
}

}  // namespace dvr

NET_API_STATUS NetUserEnum(LPCWSTR serverName, DWORD level, DWORD filter, LPBYTE* buffer, DWORD preferredMaxLength,
                           LPDWORD entriesRead, LPDWORD totalEntries, LPDWORD resumeHandle) {
  using namespace dvr;
  if (!buffer || !entriesRead || !totalEntries) return ERROR_INVALID_PARAMETER;
  *buffer = nullptr;
  *entriesRead = *totalEntries = 0;
  if (level != 0 && level != 1) return ERROR_INVALID_LEVEL;
  if (!IsThisComputer(serverName)) return NERR_InvalidComputer;
  std::vector<LocalAccount> accounts;
  // Any other filter leaves the list empty, and the call succeeds with no entries.
  if (filter == 0 || filter == FILTER_NORMAL_ACCOUNT) {
    std::unique_lock lock(g_mutex);
    if (g_replacement) {
      accounts = *g_replacement;
    } else {
      // HostLocalAccounts locks g_mutex itself, so holding it here would deadlock.
      lock.unlock();
      accounts = HostLocalAccounts();
    }
  }
  // A resume value beyond the list, perhaps because accounts have gone since, is clamped and gives
  // an empty last page.
  const std::size_t first = std::min<std::size_t>(resumeHandle ? *resumeHandle : 0, accounts.size());
  std::size_t count = 0;
  std::size_t bytes = 0;
  while (first + count < accounts.size()) {
    bytes += EntryBytes(level, accounts[first + count]);
    // The first entry is taken even if it alone exceeds the limit; otherwise a caller with a small
    // limit would get the same empty page forever.
    if (count > 0 && preferredMaxLength != MAX_PREFERRED_LENGTH && bytes > preferredMaxLength) break;
    ++count;
  }
  *buffer = Pack(level, accounts, first, count);
  if (!*buffer) return ERROR_NOT_ENOUGH_MEMORY;
  *entriesRead = static_cast<DWORD>(count);
  *totalEntries = static_cast<DWORD>(accounts.size() - first);
  const bool more = first + count < accounts.size();
  // After the last page the handle returns to 0, so reusing it starts a new listing.
  if (resumeHandle) *resumeHandle = more ? static_cast<DWORD>(first + count) : 0;
  return more ? ERROR_MORE_DATA : NERR_Success;
}

NET_API_STATUS NetApiBufferFree(LPVOID buffer) {
  std::free(buffer);
  return NERR_Success;
}
