// The configuration backup file: an 80-byte header, the settings file
// Tobrin.dat byte for byte, then one 636-byte entry per user.
//
//   header  0  char[12]  "SET_BU", zero-filled
//          12  u32       80, where the settings copy starts
//          16  u32       80 + S, where the first user entry starts
//          20  u32       S, the settings copy's length
//          24  u32       N, the number of user entries
//          28  char[48]  Version_type of the recorder that wrote it
//          76  u32       0
//   entry   0  char[200] the user id, encrypted, as Base64 text
//         200  char[200] the password, encrypted the same way
//         400  236 bytes the USERREC with id and password zero-filled
//
// Numbers are little-endian and written field by field. A text is
// encrypted with RC2 under a key derived from a one-digit pass phrase
// (SHA-1, the provider's 40-bit key) as one message, then Base64 with a
// line feed after every 72 characters and after the last line. Files are
// written with kBackupPassDigit; readers try that digit first, then the
// others, so files of recorders built with another digit still restore.
//
// EncryptBackupText and DecryptBackupText throw DefaultCrypto::CryptoException
// and Coder::CoderException; they need the key container (KeySetGenerator).
// Every intermediate buffer is wiped before it is freed. Any thread, one
// call at a time per object; nothing is shared.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "setup/core/users/user_record.h"

namespace corvane::system {

inline constexpr std::size_t kBackupHeaderSize = 80;
inline constexpr std::size_t kBackupSlotSize = 200;
inline constexpr std::size_t kBackupRecordSize = 236;
inline constexpr std::size_t kBackupEntrySize = 2 * kBackupSlotSize + kBackupRecordSize;
inline constexpr std::size_t kBackupVersionSize = 48;
inline constexpr char kBackupMagic[] = "SET_BU";
inline constexpr char kBackupPassDigit = '3';
// The store takes at most kMaxUsers - 1 users; a file with more is refused.
inline constexpr int kBackupMaxUsers = kMaxUsers - 1;

// The Base64 text of the encrypted `plain` under pass phrase `digit`.
std::string EncryptBackupText(const std::string& plain, char digit = kBackupPassDigit);
// The plain text of a slot's Base64 text under `digit`.
std::string DecryptBackupText(const std::string& slotText, char digit);

// The whole file, users in the order given. An id or password holds at
// most 29 characters, whose text (45 bytes) always fits its slot.
std::string BuildBackupFile(const std::string& version, const std::string& settings,
                            const std::vector<USERREC>& users, char digit = kBackupPassDigit);

enum class BackupCheck {
  kOk,
  kVersion,      // Version_type differs from ours
  kMagic,        // not a backup file
  kLength,       // shorter or longer than its header says, or S out of range
  kTooManyUsers, // more users than the store takes
  kBadSlot,      // a slot that decrypts under no digit to at most 29 bytes
};

struct BackupContents {
  std::string settings;
  std::vector<USERREC> users;  // id and password filled in
  char digit = 0;              // the pass phrase digit that fitted
};

// Checks the whole file before anything is used: the version first (as the
// recorder does, so a foreign file is named as such even when damaged),
// then the magic, the length 80 + S + 636 × N, N at most kBackupMaxUsers,
// and every slot decrypting under one digit with valid padding to at most
// 29 bytes. `contents` is filled only on kOk.
BackupCheck ReadBackupFile(const std::string& bytes, const std::string& version, BackupContents* contents);

// Wipes a buffer that held plain or cipher text before it is freed.
void WipeText(std::string* text);

}  // namespace corvane::system
