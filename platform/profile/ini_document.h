// One INI file as text lines plus an index of its sections and keys.
//
// Reading: section and key names match without regard to case; the first
// of duplicate sections or keys wins; comment lines (';'), lines without
// '=', headers without ']' and keys before the first section are ignored
// (a broken header hides the lines after it up to the next good header,
// rather than lending them to the section above).
//
// Writing changes only the lines concerned: every other line, comment and
// blank keeps its place and text, and names keep the case they were first
// written with. Line endings follow the file (CRLF for a new file).
//
// A document is not copyable (the index points into its own lines); it is
// not thread-safe, but a const document may be read from many threads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dvr {

struct NoCaseHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const;
};
struct NoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class IniDocument {
 public:
  explicit IniDocument(std::string_view text);
  IniDocument(const IniDocument&) = delete;
  IniDocument& operator=(const IniDocument&) = delete;

  std::string Serialize() const;

  // The trimmed value of a key (quotes kept), or null.
  const std::string_view* Find(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  // Names as written, in file order, without duplicates.
  std::vector<std::string_view> SectionNames() const;
  std::vector<std::string_view> KeyNames(std::string_view section) const;
  // "name=value" of each key of the section (trimmed, quotes kept).
  std::vector<std::string> SectionEntries(std::string_view section) const;

  // Edits; each returns whether the text changed.
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  // Replaces the keys of the section by `lines` ("name=value" each),
  // creating the section when missing.
  bool ReplaceSection(std::string_view section, const std::vector<std::string>& lines);

 private:
  enum class Kind { kBlank, kComment, kSection, kBadSection, kKey, kOther };
  struct Line {
    explicit Line(std::string lineText) : text(std::move(lineText)) {}
    std::string text;
    Kind kind = Kind::kOther;
    std::string_view name;   // section or key name, trimmed (into text)
    std::string_view value;  // key value, trimmed (into text)
  };
  struct Section {
    size_t header;
    size_t end;  // one past its last line
    std::vector<size_t> keys;
    std::unordered_map<std::string_view, std::string_view, NoCaseHash, NoCaseEqual> values;
  };

  static void Classify(Line* line);
  void Reindex();
  std::vector<size_t> SectionsNamed(std::string_view name) const;
  void InsertLine(size_t at, std::string text);
  void IndexInsertedKey(size_t section, size_t at);
  void EraseLines(size_t from, size_t to);

  // Each line has its own place in memory, so the names and values indexed
  // stay valid while lines are inserted before them.
  std::vector<std::unique_ptr<Line>> lines_;
  std::vector<Section> sections_;  // first of each name only is in byName_
  std::unordered_map<std::string_view, size_t, NoCaseHash, NoCaseEqual> byName_;
  std::string eol_ = "\r\n";
  bool bom_ = false;
};

}  // namespace dvr
