/*
 * Places a settings file by writing the host file directly, then holds the test until the profile
 * functions show the new content. ExpectedView renders the text and ProfileView renders the
 * profile functions' answers in one common form, and PutFile polls until the two strings match.
 * The remaining functions read and parse files without the profile functions, so a test can check
 * their output independently.
 */
#include "setup/core/test_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/files/host_path.h"
#include "platform/profile/profile.h"

namespace corvane::testing {

namespace {

std::filesystem::path HostOf(const char* name) {
  std::filesystem::path host;
  // A name with no host path throws here, before anything is read or written.
  if (!dvr::HostPath(WindowsFile(name).c_str(), &host)) throw std::runtime_error("no host path");
  return host;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The file as the profile functions should see it: sections in order (the
// first of duplicate names only, empty ones too), "key=value" lines trimmed.
std::string ExpectedView(const std::string& text) {
  // The result must match ProfileView character for character: "[S]", "A = 1" and "B=2" on
  // separate lines give "[s]A=1|B=2|". A vector keeps the sections in file order, which a map
  // would lose.
  std::vector<std::pair<std::string, std::vector<std::string>>> sections;
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string>* current = nullptr;
  while (std::getline(lines, line)) {
    std::string t = Trim(line);
    // The length check keeps a lone "[" from passing as a header, where size minus 2 would wrap
    // around.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      std::string name = Lower(t.substr(1, t.size() - 2));
      auto it = std::find_if(sections.begin(), sections.end(), [&](auto& p) { return p.first == name; });
      // Staying null makes the lines of a repeated section drop out. It also discards the old
      // pointer before push_back, which may move the elements it pointed into.
      current = nullptr;
      if (it == sections.end()) {
        sections.push_back({name, {}});
        current = &sections.back().second;
      }
      continue;
    }
    auto eq = t.find('=');
    if (!current || t.empty() || t[0] == ';' || eq == std::string::npos) continue;
    current->push_back(Trim(t.substr(0, eq)) + "=" + Trim(t.substr(eq + 1)));
  }
  std::string view;
  for (const auto& [name, entries] : sections) {
    view += "[" + name + "]";
    for (const auto& l : entries) view += l + "|";
  }
  return view;
}

std::string ProfileView(const std::string& file) {
  // The buffers limit what a test can put: a list of names or a section's lines that does not fit
  // is cut short, and the views then never match.
  std::vector<char> names(1 << 16);
  DWORD n = GetPrivateProfileSectionNames(names.data(), static_cast<DWORD>(names.size()), file.c_str());
  std::string view;
  // Names arrive as zero-terminated strings one after another, so each step skips a string and its
  // zero. The returned length or an empty string ends the walk; the inner loop reads a section's
  // lines the same way.
  for (const char* p = names.data(); p < names.data() + n && *p; p += std::strlen(p) + 1) {
    view += "[" + Lower(p) + "]";
    std::vector<char> lines(1 << 20);
    DWORD m = GetPrivateProfileSection(p, lines.data(), static_cast<DWORD>(lines.size()), file.c_str());
    for (const char* q = lines.data(); q < lines.data() + m && *q; q += std::strlen(q) + 1) view += std::string(q) + "|";
  }
  return view;
}

}  // namespace

std::string WindowsFile(const char* name) { return std::string("C:\\Windows\\") + name; }

void PutFile(const std::string& text, const char* name) {
  auto host = HostOf(name);
  std::filesystem::create_directories(host.parent_path());
  // The temporary stream closes at the end of this statement, so the content is written out before
  // the first poll.
  std::ofstream(host, std::ios::binary) << text;
  // The profile functions learn of a write made behind their back from a
  // change notification that arrives a moment later; wait for it, so a test
  // reads what it has just put.
  const std::string expected = ExpectedView(text);
  // A steady clock keeps the limit at five seconds even if the system time is changed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ProfileView(WindowsFile(name)) != expected) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("settings file not visible: " + expected);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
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
    // The section name is copied into each entry, so a header without keys leaves no trace in the
    // result.
    entries.push_back({section, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))});
  }
  return entries;
}

IniMap IniAsMap(const std::string& text) {
  IniMap map;
  for (const auto& e : ParseIni(text)) map[Lower(e.section)][Lower(e.key)] = e.value;
  return map;
}

std::vector<std::string> KeysOf(const std::string& text, const std::string& section) {
  std::vector<std::string> keys;
  for (const auto& e : ParseIni(text)) {
    // Case is ignored for the match only; keys come back as written, with duplicates kept.
    if (Lower(e.section) == Lower(section)) keys.push_back(e.key);
  }
  return keys;
}

}  // namespace corvane::testing
