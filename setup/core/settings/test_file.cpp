/*
 * Puts settings files in place for tests and reads INI text back without the profile functions.
 * HostOf turns a Windows name into a host path, which FileText reads through ordinary streams,
 * while PutFile writes through the file API. ParseIni yields entries in file order; IniAsMap and
 * KeysOf build on it, and KeyChanges compares two such maps. WithKey edits the raw text instead,
 * so spacing and letter case matter there.
 */
#include "setup/core/settings/test_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/files/host_path.h"

namespace corvane::testing {

namespace {

std::filesystem::path HostOf(const char* name) {
  std::filesystem::path host;
  if (!dvr::HostPath(WindowsFile(name).c_str(), &host)) throw std::runtime_error("no host path");
  return host;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Trim(const std::string& s) {
  // The carriage return counts as blank because getline leaves it on lines ending in CR LF;
  // otherwise "[A]" would not end in a bracket for ParseIni.
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string WindowsFile(const char* name) { return std::string("C:\\Windows\\") + name; }

void PutFile(const std::string& text, const char* name) {
  // CREATE_ALWAYS makes a missing file but not a missing folder, so the folder has to come first.
  std::filesystem::create_directories(HostOf(name).parent_path());
  // Through the file API, as the programs write it.
  HANDLE file = CreateFile(WindowsFile(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create the settings file");
  DWORD written = 0;
  const BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  // A short write fails as well. The handle is already closed here, so neither case leaks it.
  if (!ok || written != text.size()) throw std::runtime_error("cannot write the settings file");
}

std::string FileText(const char* name) {
  std::ifstream in(HostOf(name), std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string Fixture(const char* name) {
  std::ifstream in(std::string(CORVANE_TESTDATA) + "/" + name, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<IniEntry> ParseIni(const std::string& text) {
  std::vector<IniEntry> entries;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      section = t.substr(1, t.size() - 2);
      continue;
    }
    auto eq = t.find('=');
    if (eq == std::string::npos) continue;
    // Only the first equals sign splits: "a = b=c" gives key "a" and value "b=c". Entries before
    // any header get an empty section name.
    entries.push_back({section, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))});
  }
  return entries;
}

IniMap IniAsMap(const std::string& text) {
  IniMap map;
  // Names that differ only in case share one slot and the last value wins: "A=1" then "a=2" leaves
  // 2.
  for (const auto& e : ParseIni(text)) map[Lower(e.section)][Lower(e.key)] = e.value;
  return map;
}

std::vector<std::string> KeyChanges(const std::string& before, const std::string& after) {
  const IniMap a = IniAsMap(before), b = IniAsMap(after);
  // Holds the keys of both sides, so added and removed keys are reported too.
  std::set<std::pair<std::string, std::string>> keys;
  for (const IniMap* m : {&a, &b}) {
    for (const auto& [section, entries] : *m) {
      for (const auto& [key, value] : entries) keys.insert({section, key});
    }
  }
  auto value = [](const IniMap& m, const std::string& s, const std::string& k) {
    auto section = m.find(s);
    if (section == m.end()) return std::string("(none)");
    auto entry = section->second.find(k);
    return entry == section->second.end() ? std::string("(none)") : entry->second;
  };
  std::vector<std::string> changes;
  for (const auto& [s, k] : keys) {
    const std::string from = value(a, s, k), to = value(b, s, k);
    if (from != to) changes.push_back(s + "/" + k + ": " + from + " -> " + to);
  }
  return changes;
}

std::vector<std::string> KeysOf(const std::string& text, const std::string& section) {
  std::vector<std::string> keys;
  for (const auto& e : ParseIni(text)) {
    if (Lower(e.section) == Lower(section)) keys.push_back(e.key);
  }
  return keys;
}

std::string WithKey(std::string text, const std::string& section, const std::string& key, const std::string& value) {
  const size_t start = text.find("[" + section + "]");
  if (start == std::string::npos) throw std::invalid_argument("no section " + section);
  // In the last section this is npos, which is above any found position, so the key may lie
  // anywhere up to the end.
  const size_t end = text.find("\n[", start);
  const size_t at = text.find("\n" + key + "=", start);
  if (at != std::string::npos && at < end) {
    const size_t eol = text.find('\n', at + 1);
    // With "[A]\nx=1\ny=2" and x set to 5, at is 3 and eol is 7, so the three characters from
    // position 4 are replaced.
    return text.replace(at + 1, eol - at - 1, key + "=" + value);
  }
  return text.insert(text.find('\n', start) + 1, key + "=" + value + "\n");
}

}  // namespace corvane::testing
