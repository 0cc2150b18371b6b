/*
 * Converts the user list between USERREC arrays and the bytes of user.tmp. Both directions take
 * the record size from the channel mode and walk the fields in the same order, so a layout change
 * must be made on both sides. Reading decodes into a copy and hands it over only after the last
 * record was accepted; writing builds the whole content in memory before it replaces the file
 * under a lock.
 */
#include "setup/system/user_tmp_file.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"

namespace {

constexpr int kCountBytes = 4;
constexpr int kRights = 8;
constexpr int kTextKept = 29;

// UserTmpRecordSize has turned away other modes before this is used.
int Channels(int mode) { return mode == 32 ? 32 : 16; }

int32_t Get(const std::string& bytes, std::size_t at) {
  uint32_t v = 0;
  // Starts at the highest byte; the unsigned cast keeps bytes of 0x80 and more from spreading
  // their sign. 65 00 00 00 gives 101.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int32_t>(v);
}

void Put(std::string& bytes, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF));
}

// A text field: up to its first zero and 29 bytes; false without a zero.
bool Text(const std::string& bytes, std::size_t at, char* out) {
  const char* field = bytes.data() + at;
  // The search ends with the field, so a text without its zero cannot run into the next one.
  const void* zero = std::memchr(field, '\0', kUserTextSize);
  if (!zero) return false;
  std::size_t length = static_cast<const char*>(zero) - field;
  if (length > kTextKept) length = kTextKept;
  std::memset(out, 0, kUserTextSize);
  std::memcpy(out, field, length);
  return true;
}

}  // namespace

int UserTmpRecordSize(int nChannelMode) {
  if (nChannelMode != 16 && nChannelMode != 32) return 0;
  // Mode 16 gives 60 + 4 * (8 + 16 + 3) = 168; the 3 are carried1, isDefault and carried2.
  return 2 * kUserTextSize + 4 * (kRights + Channels(nChannelMode) + 3);
}

BOOL ReadUserTmp(const char* pszPath, int nChannelMode, USERREC* users, int* pCount) {
  const int size = UserTmpRecordSize(nChannelMode);
  std::filesystem::path host;
  std::string bytes;
  if (!size || !pszPath || !users || !pCount || !dvr::HostPath(pszPath, &host) || !dvr::ReadWholeFile(host, &bytes)) {
    return FALSE;
  }
  if (bytes.size() < kCountBytes) return FALSE;
  const int32_t count = Get(bytes, 0);
  // The range is tested before the count is cast and multiplied, so a negative one never becomes a
  // huge size.
  if (count < 0 || count > kMaxUsers || bytes.size() != kCountBytes + static_cast<std::size_t>(count) * size) {
    return FALSE;
  }
  // Starting from the caller's records preserves the channels mode 16 does not store.
  std::vector<USERREC> read(users, users + count);
  for (int32_t n = 0; n < count; ++n) {
    const std::size_t at = kCountBytes + static_cast<std::size_t>(n) * size;
    USERREC& user = read[n];
    if (!Text(bytes, at, user.id)) return FALSE;
    // Unlike the id, a password without its zero does not reject the file; it becomes empty.
    if (!Text(bytes, at + kUserTextSize, user.password)) std::memset(user.password, 0, kUserTextSize);
    std::size_t field = at + 2 * kUserTextSize;
    for (int32_t& right : user.rights) right = Get(bytes, field), field += 4;
    for (int c = 0; c < Channels(nChannelMode); ++c) user.channels[c] = Get(bytes, field), field += 4;
    user.carried1 = Get(bytes, field);
    user.isDefault = Get(bytes, field + 4);
    user.carried2 = Get(bytes, field + 8);
    user.mask = 0;
  }
  std::copy(read.begin(), read.end(), users);
  *pCount = count;
  return TRUE;
}

BOOL WriteUserTmp(const char* pszPath, int nChannelMode, const USERREC* users, int nCount) {
  const int size = UserTmpRecordSize(nChannelMode);
  std::filesystem::path host;
  if (!size || !pszPath || nCount < 0 || nCount > kMaxUsers || (nCount > 0 && !users) ||
      !dvr::HostPath(pszPath, &host)) {
    return FALSE;
  }
  std::string bytes;
  bytes.reserve(kCountBytes + static_cast<std::size_t>(nCount) * size);
  Put(bytes, nCount);
  for (int n = 0; n < nCount; ++n) {
    const USERREC& user = users[n];
    char text[kUserTextSize] = {};
    // At most 29 bytes are copied, so the last byte of the field stays zero.
    std::strncpy(text, user.id, kTextKept);
    bytes.append(text, kUserTextSize);
    std::memset(text, 0, sizeof text);
    std::strncpy(text, user.password, kTextKept);
    bytes.append(text, kUserTextSize);
    for (int32_t right : user.rights) Put(bytes, right);
    for (int c = 0; c < Channels(nChannelMode); ++c) Put(bytes, user.channels[c]);
    Put(bytes, user.carried1);
    Put(bytes, user.isDefault);
    Put(bytes, user.carried2);
  }
  dvr::FileLock lock(host);
  return dvr::ReplaceFileContents(host, bytes) ? TRUE : FALSE;
}
