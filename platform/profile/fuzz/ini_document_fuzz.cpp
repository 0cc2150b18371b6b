// Feeds arbitrary text to the INI document parser, as a damaged Tobrin.dat
// or skin file would reach it, then reads every section and key, edits it
// and writes it out again. Nothing may crash, and the edits must read back:
// a value set is found, a key or section deleted is gone, and the written
// text parses to the same values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/ini_document.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so any read past it is caught.
  std::vector<char> copy(data, data + size);
  dvr::IniDocument doc(std::string_view(copy.data(), copy.size()));
  std::vector<std::string> sections;
  for (std::string_view s : doc.SectionNames()) {
    Check(doc.HasSection(s));
    sections.emplace_back(s);
    for (std::string_view k : doc.KeyNames(s)) Check(doc.Find(s, k) != nullptr);
    doc.SectionEntries(s);
  }
  const std::string text = doc.Serialize();
  {
    dvr::IniDocument again(text);
    for (const std::string& s : sections) Check(again.HasSection(s));
  }

  // Edits on the names the input gave, and on new ones.
  sections.push_back("Fuzz");
  for (std::size_t i = 0; i < sections.size() && i < 4; ++i) {
    const std::string& s = sections[i];
    doc.SetValue(s, "FuzzKey", "1");
    const std::string_view* v = doc.Find(s, "FuzzKey");
    Check(v && *v == "1");
    Check(doc.DeleteKey(s, "FuzzKey"));
    Check(doc.Find(s, "FuzzKey") == nullptr);
    doc.ReplaceSection(s, {"A=2", "B=3"});
    v = doc.Find(s, "B");
    Check(v && *v == "3");
  }
  dvr::IniDocument written(doc.Serialize());
  for (std::size_t i = 0; i < sections.size() && i < 4; ++i) {
    const std::string_view* v = written.Find(sections[i], "A");
    Check(v && *v == "2");
  }
  doc.DeleteSection(sections.front());
  Check(!doc.HasSection(sections.front()));
  return 0;
}
