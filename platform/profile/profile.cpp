/*
 * Implements the Windows profile calls, which read and write keys of INI files, on top of
 * IniDocument. Reads go through Document, which gives the pending document of a write session if
 * there is one and asks the cache otherwise, and then copy the result into the caller's buffer.
 * Writes check and trim the names, wrap the change in a lambda and hand it to Modify, which
 * applies it to the session's document or to the file under its lock. Both sides name the file by
 * the full path from FullPathOf, the key to sessions and cache alike.
 */
#include "platform/profile/profile.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"
#include "platform/profile/ini_document.h"
#include "platform/profile/profile_cache.h"
#include "platform/profile/profile_session_table.h"

namespace {

using dvr::IniDocument;

constexpr const char* kWinIni = "win.ini";

// A bare file name lives in the Windows directory, as on Windows.
bool NormalizeProfileName(std::string_view name, std::string* full) {
  // An empty name gets no directory put before it and is passed on as it is.
  if (name.find_first_of("\\/:") == std::string_view::npos && !name.empty())
    return dvr::NormalizeWindowsPath(std::string("C:\\Windows\\") += name, full);
  return dvr::NormalizeWindowsPath(name, full);
}

}  // namespace

namespace dvr::profile_detail {

// Readers call with one name many times in a row, so each thread keeps its
// last name that does not depend on the current directory (bare names and
// names with "X:\").
bool FullPathOf(LPCSTR fileName, std::string* full) {
  const std::string_view name = fileName ? fileName : kWinIni;
  // "C:game.ini", "\game.ini" and "sub\game.ini" do not count as fixed, because their meaning can
  // change with the current directory; they are resolved on every call.
  const bool fixed = name.find_first_of("\\/:") == std::string_view::npos ||
                     (name.size() >= 3 && name[1] == ':' && (name[2] == '\\' || name[2] == '/'));
  if (!fixed) return NormalizeProfileName(name, full);
  thread_local std::string lastName, lastFull;
  if (name != lastName || lastFull.empty()) {
    // Cleared first, so that after a failure the empty lastFull forces a new attempt, even for the
    // name still held in lastName.
    lastFull.clear();
    if (!NormalizeProfileName(name, &lastFull)) return false;
    lastName = name;
  }
  *full = lastFull;
  return true;
}

}  // namespace dvr::profile_detail

namespace {

using dvr::profile_detail::FullPathOf;

// Takes off one pair of equal quotes. The size test keeps a lone quote character from serving as
// both ends.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Copies what fits, ends it with a NUL and returns the length without it: "abcdef" into 4 bytes
// gives "abc" and 3, with ERROR_MORE_DATA set.
DWORD CopyString(std::string_view text, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const size_t n = text.size() < size ? text.size() : size - 1;
  if (n) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  if (n < text.size()) SetLastError(ERROR_MORE_DATA);
  return static_cast<DWORD>(n);
}

// Writes the items as NUL-ended strings with one more NUL after the last. "A" and "B" join to 4
// bytes, so they need a buffer of 5 and return 4.
template <typename Items>
DWORD CopyList(const Items& items, LPSTR buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  std::string joined;
  for (const auto& item : items) {
    joined.append(item.data(), item.size());
    joined += '\0';
  }
  if (joined.size() < size) {
    std::memcpy(buffer, joined.data(), joined.size());
    buffer[joined.size()] = '\0';
    // An empty list still ends in two NULs where there is room, as callers that walk the list
    // expect.
    if (joined.empty() && size > 1) buffer[1] = '\0';
    return static_cast<DWORD>(joined.size());
  }
  SetLastError(ERROR_MORE_DATA);
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  // Cuts the list and closes it with two NULs, so it can still be walked; the last item may be
  // incomplete. "A" and "B" in 4 bytes leave "A" alone and return 2.
  std::memcpy(buffer, joined.data(), size - 2);
  buffer[size - 2] = buffer[size - 1] = '\0';
  return size - 2;
}

std::string_view TrimmedDefault(LPCSTR defaultValue) {
  std::string_view text = defaultValue ? defaultValue : "";
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// IniDocument ends a section name at the first ']' and a line at its break, so a name holding
// either would not read back as written.
bool ValidSection(std::string_view name) { return !HasLineBreak(name) && name.find(']') == std::string_view::npos; }

// Refuses names that would read back as something else: a leading ';' makes a comment, a leading
// '[' a header, and a '=' would end the name early. The first character is tested after trimming,
// as the parser does it.
bool ValidKey(std::string_view name) {
  const auto trimmed = Trim(name);
  return !trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '[' && !HasLineBreak(name) &&
         name.find('=') == std::string_view::npos;
}

// Leading decimal digits with an optional sign, saturated to 32 bits.
INT ParseInt(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Capped at every digit, so the next multiplication cannot overflow however long the number
    // is. The cap is one above INT_MAX to let -2147483648 through; a positive value is brought
    // down to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<INT>(value);
}

// Gives the document to read from, or null; `refused` tells a name that could not be resolved from
// other causes. Callers must hold the returned pointer while they use views from the document.
std::shared_ptr<const IniDocument> Document(LPCSTR fileName, bool* refused) {
  std::string full;
  *refused = !FullPathOf(fileName, &full);
  if (*refused) return nullptr;
  // The session comes first, so that a thread reads back its own changes before they are written.
  if (auto* session = dvr::profile_detail::SessionOf(full)) return session->doc;
  return dvr::ProfileCache::Instance().Get(full);
}

// Read, change and replace the file, all under its lock; within a write
// session of this thread only its pending document changes.
BOOL Modify(LPCSTR fileName, const std::function<bool(IniDocument&)>& edit) {
  std::string full;
  if (!FullPathOf(fileName, &full)) return FALSE;
  if (auto* session = dvr::profile_detail::SessionOf(full)) {
    // Only set, never cleared here: a later edit that changes nothing must not hide an earlier one
    // that did.
    if (edit(*session->doc)) session->changed = true;
    return TRUE;
  }
  const auto host = dvr::HostPathOfNormalized(full);
  dvr::FileLock lock(host);
  // The file is read only once the lock is held, so no other holder of the lock can change it
  // between the read and the replacement.
  if (!lock.held()) return FALSE;
  std::string text;
  if (!dvr::ReadWholeFile(host, &text)) {
    // Only a missing file counts as empty. Going on after another read error would replace the
    // existing contents with little more than this one edit.
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return FALSE;
    text.clear();
  }
  auto doc = std::make_shared<IniDocument>(text);
  // The edit changed nothing, so the file is left untouched and the call still succeeds; deleting
  // a key that does not exist ends here.
  if (!edit(*doc)) return TRUE;
  if (!dvr::ReplaceFileContents(host, doc->Serialize())) return FALSE;
  // Done after the file is replaced and while the lock is still held, so a failed write does not
  // reach the cache. Serialize had to run before the document is moved away.
  dvr::ProfileCache::Instance().Store(full, host, std::move(doc));
  return TRUE;
}

BOOL Refuse() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

// A null section asks for the section names and a null key for the key names of the section, both
// as a list. Otherwise the value is copied without its quotes, or the default when the key is not
// found.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  bool refused = false;
  const auto doc = Document(fileName, &refused);
  if (!section) {
    if (!doc) return CopyList(std::vector<std::string_view>{}, buffer, size);
    return CopyList(doc->SectionNames(), buffer, size);
  }
  const std::string_view sectionName = Trim(section);
  if (!key) {
    if (!doc) return CopyList(std::vector<std::string_view>{}, buffer, size);
    return CopyList(doc->KeyNames(sectionName), buffer, size);
  }
  const std::string_view* value = doc ? doc->Find(sectionName, Trim(key)) : nullptr;
  if (!value) {
    // Set only when a document was there to search; without one the last error is not touched
    // here.
    if (doc && !refused) SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyString(TrimmedDefault(defaultValue), buffer, size);
  }
  // Must come before the copy, which may set ERROR_MORE_DATA for a value that was cut.
  SetLastError(ERROR_SUCCESS);
  return CopyString(Unquoted(*value), buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  bool refused = false;
  const auto doc = Document(fileName, &refused);
  const std::string_view* value = doc ? doc->Find(Trim(section), Trim(key)) : nullptr;
  // An empty value, also one written as "", counts as missing. Text without leading digits does
  // not: "abc" gives 0, not the default.
  if (!value || Unquoted(*value).empty()) return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(ParseInt(Unquoted(*value)));
}

// Quotes stay in the values here, unlike in GetPrivateProfileString.
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  bool refused = false;
  const auto doc = Document(fileName, &refused);
  if (!doc || !section) return CopyList(std::vector<std::string>{}, buffer, size);
  return CopyList(doc->SectionEntries(Trim(section)), buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName) {
  // The null section selects the list of section names.
  return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

// The null arguments choose the action: no section writes out the pending session, no key deletes
// the section, no value deletes the key.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section) {
    if (key || value) return Refuse();
    std::string full;
    if (!FullPathOf(fileName, &full)) return FALSE;
    // Outside a write session writes are never held back.
    auto* session = dvr::profile_detail::SessionOf(full);
    return session ? session->Write() : TRUE;
  }
  if (!ValidSection(section) || (key && !ValidKey(key)) || (value && HasLineBreak(value))) return Refuse();
  const std::string_view name = Trim(section);
  // The lambdas capture local views by reference, which holds because Modify runs the edit before
  // it returns.
  if (!key) return Modify(fileName, [&](IniDocument& doc) { return doc.DeleteSection(name); });
  const std::string_view keyName = Trim(key);
  if (!value) return Modify(fileName, [&](IniDocument& doc) { return doc.DeleteKey(name, keyName); });
  return Modify(fileName, [&](IniDocument& doc) { return doc.SetValue(name, keyName, value); });
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName) {
  if (!section || !ValidSection(section)) return Refuse();
  const std::string_view name = Trim(section);
  if (!lines) return Modify(fileName, [&](IniDocument& doc) { return doc.DeleteSection(name); });
  std::vector<std::string> entries;
  // The list ends at an empty string: "A=1\0B=2\0\0" gives two entries. An empty list gives none,
  // which removes the keys of the section but keeps its header, whereas null deletes the section.
  for (const char* line = lines; *line; line += std::strlen(line) + 1) {
    const std::string_view text = line;
    const size_t eq = text.find('=');
    // Every entry is checked before Modify is called, so one bad entry leaves the file as it was.
    if (eq == std::string_view::npos || !ValidKey(text.substr(0, eq)) || HasLineBreak(text)) return Refuse();
    entries.emplace_back(text);
  }
  return Modify(fileName, [&](IniDocument& doc) { return doc.ReplaceSection(name, entries); });
}

// The bare name resolves to C:\Windows\win.ini, the file a null file name also stands for.
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
  return GetPrivateProfileString(section, key, defaultValue, buffer, size, kWinIni);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
  return GetPrivateProfileInt(section, key, defaultValue, kWinIni);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  return WritePrivateProfileString(section, key, value, kWinIni);
}
