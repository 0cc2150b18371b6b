// The local user accounts: NetUserEnum (levels 0 and 1) and
// NetApiBufferFree.
//
// The accounts are those of the host's user database that people log in
// with: root, the accounts from uid 1000 below 60000, and the account this
// process runs as. An account holds the administrator privilege
// (USER_PRIV_ADMIN) when it is root or a member of the group "sudo",
// "wheel" or "adm"; every other account is USER_PRIV_USER. Names, home
// folders and comments (the full name) are UTF-16; passwords are never
// given (NULL).
//
// Paging as on Windows: the result holds the entries that fit in
// `preferredMaxLength` bytes (at least one; MAX_PREFERRED_LENGTH: all),
// and ERROR_MORE_DATA tells that more follow from *resumeHandle. The
// caller frees the buffer with NetApiBufferFree, also when it is empty.
//
// Errors (the result, not the last error): ERROR_INVALID_LEVEL for a level
// other than 0 and 1; ERROR_INVALID_PARAMETER without the out pointers;
// NERR_InvalidComputer for a server that is not this machine (a name
// other than empty or GetComputerName's, with or without leading "\\").
// Thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/base/errors.h"
#include "platform/kernel/wide_text.h"

using NET_API_STATUS = DWORD;

#define NERR_Success 0u
#define NERR_InvalidComputer 2351u
#ifndef ERROR_INVALID_LEVEL
#define ERROR_INVALID_LEVEL 124L
#endif
#define MAX_PREFERRED_LENGTH (static_cast<DWORD>(-1))

#define FILTER_NORMAL_ACCOUNT 0x0002u

#define USER_PRIV_GUEST 0u
#define USER_PRIV_USER 1u
#define USER_PRIV_ADMIN 2u

#define UF_SCRIPT 0x0001u
#define UF_NORMAL_ACCOUNT 0x0200u

struct USER_INFO_0 {
  LPWSTR usri0_name;
};
struct USER_INFO_1 {
  LPWSTR usri1_name;
  LPWSTR usri1_password;
  DWORD usri1_password_age;
  DWORD usri1_priv;
  LPWSTR usri1_home_dir;
  LPWSTR usri1_comment;
  DWORD usri1_flags;
  LPWSTR usri1_script_path;
};
using PUSER_INFO_0 = USER_INFO_0*;
using PUSER_INFO_1 = USER_INFO_1*;
using LPUSER_INFO_1 = USER_INFO_1*;

// `filter` 0 or FILTER_NORMAL_ACCOUNT lists the accounts; other filters
// (trust and machine accounts) list none. *entriesRead: the entries in
// *buffer; *totalEntries: the entries from the resume point on.
NET_API_STATUS NetUserEnum(LPCWSTR serverName, DWORD level, DWORD filter, LPBYTE* buffer, DWORD preferredMaxLength,
                           LPDWORD entriesRead, LPDWORD totalEntries, LPDWORD resumeHandle);
NET_API_STATUS NetApiBufferFree(LPVOID buffer);

namespace dvr {

struct LocalAccount {
  std::string name;      // UTF-8
  std::string fullName;  // the comment
  std::string home;      // as the host has it
  bool administrator = false;
};

// The accounts NetUserEnum lists, read from the host now.
std::vector<LocalAccount> HostLocalAccounts();

// Tests: NetUserEnum lists `accounts` instead of the host's until called
// again with nullopt.
void ReplaceLocalAccounts(std::optional<std::vector<LocalAccount>> accounts);

}  // namespace dvr
