/*
 * Wraps the Windows profile calls as typed reads and writes on one path, and groups writes into
 * sessions that may nest. PutText drops the result of its write, so a saver learns of failure from
 * SaveSession::Commit.
 */
#include "setup/core/settings/profile_io.h"

#include <cstring>
#include <vector>

#include "platform/profile/profile.h"

namespace corvane::ini {
namespace {

// Saves of this thread that are open now: only the outermost writes.
thread_local int openSaves = 0;

}  // namespace

SaveSession::SaveSession(const std::string& path) : session_(path.c_str()), outermost_(openSaves == 0) {
  ++openSaves;
}

SaveSession::~SaveSession() { --openSaves; }

BOOL SaveSession::Commit() {
  if (!session_.active()) return FALSE;
  // An inner session reports TRUE with nothing flushed yet; the outermost Commit gives the real
  // result.
  return outermost_ ? session_.Flush() : TRUE;
}

int Profile::Int(const char* section, const char* key, int def) const {
  return static_cast<int>(GetPrivateProfileInt(section, key, def, path_));
}

void Profile::Text(const char* section, const char* key, const char* def, char* out, std::size_t limit) const {
  std::memset(out, 0, limit);
  GetPrivateProfileString(section, key, def, out, static_cast<DWORD>(limit), path_);
  // `limit` must be at least 1, or this index wraps around.
  out[limit - 1] = '\0';
}

std::string Profile::String(const char* section, const char* key, const char* def, std::size_t limit) const {
  std::vector<char> buffer(limit, '\0');
  Text(section, key, def, buffer.data(), limit);
  return std::string(buffer.data());
}

void Profile::PutInt(const char* section, const char* key, int value) const {
  PutText(section, key, std::to_string(value));
}

void Profile::PutText(const char* section, const char* key, const std::string& value) const {
  WritePrivateProfileString(section, key, value.c_str(), path_);
}

// Profile reads strip outer blanks and one pair of matching quotes, so such values get an extra
// pair: 'a' is stored as "'a'".
void Profile::PutExact(const char* section, const char* key, const std::string& value) const {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  bool changes = !value.empty() && (blank(value.front()) || blank(value.back()));
  if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\'')) {
    changes = true;
  }
  PutText(section, key, changes ? "\"" + value + "\"" : value);
}

// A field filled to its last byte has no terminator, so `size` bounds the scan.
std::string Profile::FieldText(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

}  // namespace corvane::ini
