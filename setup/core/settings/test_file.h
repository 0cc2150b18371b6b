// Test support: settings files placed in and read from the Windows directory
// of the test's system root, and a plain reading of INI text for comparing
// what the model wrote (independent of the profile functions under test).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace corvane::testing {

// "C:\Windows\<name>" as the model's Init makes it.
std::string WindowsFile(const char* name = "Tobrin.dat");

// Writes `text` as the file's whole content (creating the folder).
void PutFile(const std::string& text, const char* name = "Tobrin.dat");
// The file's whole content; empty when missing.
std::string FileText(const char* name = "Tobrin.dat");
// testdata/<name> of the source tree.
std::string Fixture(const char* name);

// Sections and keys in file order, names as written.
struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};
std::vector<IniEntry> ParseIni(const std::string& text);
// section (lower case) -> key (lower case) -> value.
using IniMap = std::map<std::string, std::map<std::string, std::string>>;
IniMap IniAsMap(const std::string& text);
// "section/key: before -> after" for every key whose value differs, in
// section and key order ("(none)" for a key one side lacks): what a save
// changed in a settings file.
std::vector<std::string> KeyChanges(const std::string& before, const std::string& after);
// Keys of one section (any case) in file order.
std::vector<std::string> KeysOf(const std::string& text, const std::string& section);
// `text` with `key` of `section` set to `value` (added at the section's
// start when missing; the section must exist), for a case that needs a
// sample file with one value of another kind.
std::string WithKey(std::string text, const std::string& section, const std::string& key, const std::string& value);

}  // namespace corvane::testing
