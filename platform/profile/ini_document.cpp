/*
 * Turns INI text into a list of classified lines with an index over them, answers lookups from the
 * index and applies edits to the lines. The constructor splits the text, then Reindex classifies
 * the lines and fills sections_ and byName_, whose views point into the line texts and whose
 * numbers are positions in lines_. An edit changes lines_ first and must then bring the index up
 * to date, by Reindex or, for a new key in a known section, by IndexInsertedKey. Lookups, SetValue
 * and ReplaceSection work on the first section of a name, while the two deletes act on all its
 * copies.
 */
#include "platform/profile/ini_document.h"

#include <unordered_set>

namespace dvr {
namespace {

// Folds only A to Z, whatever the locale; other bytes pass unchanged, so accented letters must
// match byte for byte.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string HeaderLine(std::string_view name) {
  std::string line;
  line.reserve(name.size() + 2);
  line += '[';
  line.append(name);
  line += ']';
  return line;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

// Case is folded before mixing, so names that NoCaseEqual holds equal, such as "Video" and
// "VIDEO", hash alike; without that the maps would miss them. The cast keeps bytes above 0x7F from
// being sign-extended.
size_t NoCaseHash::operator()(std::string_view text) const {
  size_t hash = 14695981039346656037ULL;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(Lower(c))) * 1099511628211ULL;
  return hash;
}

bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

IniDocument::IniDocument(std::string_view text) {
  // Left in place, the mark would be the start of the first line, and a '[' behind it would not be
  // seen as a header. Serialize puts it back.
  if (text.substr(0, kBom.size()) == kBom) {
    bom_ = true;
    text.remove_prefix(kBom.size());
  }
  const size_t firstBreak = text.find('\n');
  // The first line break decides for the whole document, so a file with mixed endings comes out
  // uniform once written. Text with no break keeps the CRLF default.
  if (firstBreak != std::string_view::npos) eol_ = firstBreak > 0 && text[firstBreak - 1] == '\r' ? "\r\n" : "\n";
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.push_back(std::make_unique<Line>(std::string(line)));
    // Skips the '\n'. Text that ends in a break leaves pos at its size, so no extra empty line is
    // added.
    pos = end + 1;
  }
  Reindex();
}

std::string IniDocument::Serialize() const {
  std::string out;
  if (bom_) out += kBom;
  for (const auto& line : lines_) {
    out += line->text;
    // The last line gets an ending too, even if the text read had none there.
    out += eol_;
  }
  return out;
}

// Sets the kind and the views of one line from its text. The views point into that text, so this
// must run again whenever the text changes. The order of the tests matters: "[a=b]" is a section
// and ";a=b" a comment, though both hold a '='.
void IniDocument::Classify(Line* line) {
  const std::string_view text = Trim(line->text);
  line->name = line->value = {};
  if (text.empty()) {
    line->kind = Kind::kBlank;
  } else if (text.front() == ';') {
    line->kind = Kind::kComment;
  } else if (text.front() == '[') {
    const size_t close = text.find(']');
    line->kind = close == std::string_view::npos ? Kind::kBadSection : Kind::kSection;
    // The name ends at the first ']' and the rest of the line is ignored: "[ Video ] x" gives
    // "Video", and "[]" gives an empty name, which is still a section.
    if (close != std::string_view::npos) line->name = Trim(text.substr(1, close - 1));
  } else if (const size_t eq = text.find('='); eq != std::string_view::npos && !Trim(text.substr(0, eq)).empty()) {
    line->kind = Kind::kKey;
    // The first '=' splits the line, so "a = b=c" gives the name "a" and the value "b=c".
    line->name = Trim(text.substr(0, eq));
    line->value = Trim(text.substr(eq + 1));
  } else {
    line->kind = Kind::kOther;
  }
}

// Rebuilds the index from the lines in one pass. Views and line numbers taken from the old index
// must not be used afterwards.
void IniDocument::Reindex() {
  sections_.clear();
  byName_.clear();
  Section* current = nullptr;
  for (size_t i = 0; i < lines_.size(); ++i) {
    Line& line = *lines_[i];
    Classify(&line);
    if (line.kind == Kind::kSection || line.kind == Kind::kBadSection) {
      if (current) current->end = i;
      current = nullptr;
      if (line.kind == Kind::kBadSection) continue;
      // The end is provisional until the next header is met. Growing the vector may move its
      // elements, so `current` is taken anew after each push.
      sections_.push_back(Section{i, lines_.size(), {}, {}});
      current = &sections_.back();
      // emplace leaves an existing entry alone, so the first section of a name keeps it.
      byName_.emplace(line.name, sections_.size() - 1);
    } else if (line.kind == Kind::kKey && current) {
      current->keys.push_back(i);
      current->values.emplace(line.name, line.value);  // keeps the first of duplicates
    }
  }
  if (current) current->end = lines_.size();
  // A broken header ends the section above it; its own lines belong to
  // nobody until the next good header.
  for (size_t s = 0; s < sections_.size(); ++s) {
    for (size_t i = sections_[s].header + 1; i < sections_[s].end; ++i) {
      if (lines_[i]->kind == Kind::kBadSection) {
        sections_[s].end = i;
        break;
      }
    }
  }
}

// The pointer leads into the index, and its view into a line's text, so neither may be kept across
// an edit.
const std::string_view* IniDocument::Find(std::string_view section, std::string_view key) const {
  auto s = byName_.find(section);
  if (s == byName_.end()) return nullptr;
  const auto& values = sections_[s->second].values;
  auto k = values.find(key);
  return k == values.end() ? nullptr : &k->second;
}

bool IniDocument::HasSection(std::string_view section) const { return byName_.count(section) != 0; }

std::vector<std::string_view> IniDocument::SectionNames() const {
  std::vector<std::string_view> names;
  for (size_t s = 0; s < sections_.size(); ++s) {
    const auto name = lines_[sections_[s].header]->name;
    // A later duplicate finds the number of the first section under its name, not its own, and is
    // left out.
    if (byName_.find(name)->second == s) names.push_back(name);
  }
  return names;
}

std::vector<std::string_view> IniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string_view> names;
  auto s = byName_.find(section);
  if (s == byName_.end()) return names;
  std::unordered_set<std::string_view, NoCaseHash, NoCaseEqual> seen;
  for (size_t i : sections_[s->second].keys) {
    if (seen.insert(lines_[i]->name).second) names.push_back(lines_[i]->name);
  }
  return names;
}

// Unlike KeyNames this keeps duplicate keys: "A=1" and "A=2" both appear, in file order.
std::vector<std::string> IniDocument::SectionEntries(std::string_view section) const {
  std::vector<std::string> entries;
  auto s = byName_.find(section);
  if (s == byName_.end()) return entries;
  for (size_t i : sections_[s->second].keys) {
    entries.push_back(std::string(lines_[i]->name) + "=" + std::string(lines_[i]->value));
  }
  return entries;
}

// Returns the numbers in ascending order; the deletes walk them backwards and depend on that.
std::vector<size_t> IniDocument::SectionsNamed(std::string_view name) const {
  std::vector<size_t> found;
  NoCaseEqual equal;
  for (size_t s = 0; s < sections_.size(); ++s) {
    if (equal(lines_[sections_[s].header]->name, name)) found.push_back(s);
  }
  return found;
}

// Changes lines_ only, like EraseLines: the index is stale until the caller updates it.
void IniDocument::InsertLine(size_t at, std::string text) {
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<Line>(std::move(text)));
}

// Erases the lines from `from` up to but not including `to`.
void IniDocument::EraseLines(size_t from, size_t to) {
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.begin() + static_cast<std::ptrdiff_t>(to));
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  auto s = byName_.find(section);
  if (s == byName_.end()) {
    lines_.push_back(std::make_unique<Line>(HeaderLine(section)));
    lines_.push_back(std::make_unique<Line>(std::string(key) + "=" + std::string(value)));
    Reindex();
    return true;
  }
  Section& sec = sections_[s->second];
  NoCaseEqual equal;
  for (size_t i : sec.keys) {
    Line& line = *lines_[i];
    if (!equal(line.name, key)) continue;
    // Keep the name as first written, and whatever stands before the '='.
    size_t start = line.text.find('=') + 1;
    while (start < line.text.size() && IsBlank(line.text[start])) ++start;
    std::string text = line.text.substr(0, start) + std::string(value);
    // Reporting no change lets the caller skip writing the file. For "Width = 640" start is 8, so
    // setting "800" gives "Width = 800" and setting "640" ends here.
    if (text == line.text) return false;
    // The first of duplicate keys is the one indexed, and the one changed
    // here: only its entry moves to the new text.
    sec.values.erase(line.name);
    // The entry had to be erased first, since its key is a view into the text replaced here.
    line.text = std::move(text);
    Classify(&line);
    sec.values.emplace(line.name, line.value);
    return true;
  }
  // A new key goes right after the last key, or after the header if there is none, so blanks and
  // comments that close the section stay below it.
  const size_t at = (sec.keys.empty() ? sec.header : sec.keys.back()) + 1;
  InsertLine(at, std::string(key) + "=" + std::string(value));
  IndexInsertedKey(s->second, at);
  return true;
}

// Lines do not move in memory when others are inserted, so the index stays
// valid once the line numbers from `at` on are shifted; a whole Reindex per
// new key would make writing many keys quadratic in the size of the file.
void IniDocument::IndexInsertedKey(size_t section, size_t at) {
  Line& line = *lines_[at];
  Classify(&line);
  // A key such as ";x" makes the new line a comment, which must not be entered as a key.
  if (line.kind != Kind::kKey) return Reindex();
  for (auto& sec : sections_) {
    // With headers at 0 and 3 and a key inserted at 2, the second header moves to 4 and so does
    // the end of the first section.
    if (sec.header >= at) ++sec.header;
    if (sec.end >= at) ++sec.end;
    for (auto& k : sec.keys) {
      if (k >= at) ++k;
    }
  }
  Section& sec = sections_[section];
  sec.keys.push_back(at);
  sec.values.emplace(line.name, line.value);
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
  NoCaseEqual equal;
  bool changed = false;
  // Every copy goes: a duplicate left behind would come back to life.
  const auto named = SectionsNamed(section);
  // Sections and keys are taken from the bottom up: erasing a line shifts only the numbers after
  // it, so those still to be visited stay right without a Reindex in between.
  for (auto s = named.rbegin(); s != named.rend(); ++s) {
    const auto& keys = sections_[*s].keys;
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
      if (equal(lines_[*k]->name, key)) {
        EraseLines(*k, *k + 1);
        changed = true;
      }
    }
  }
  if (changed) Reindex();
  return changed;
}

bool IniDocument::DeleteSection(std::string_view section) {
  const auto named = SectionsNamed(section);
  // The end stops at a broken header, so that header and the lines it hides stay in the file.
  for (auto s = named.rbegin(); s != named.rend(); ++s) EraseLines(sections_[*s].header, sections_[*s].end);
  if (!named.empty()) Reindex();
  return !named.empty();
}

bool IniDocument::ReplaceSection(std::string_view section, const std::vector<std::string>& entries) {
  // The text is compared as a whole, since replacing keys by the same ones in the same place must
  // count as no change.
  const std::string before = Serialize();
  auto s = byName_.find(section);
  size_t at;
  if (s == byName_.end()) {
    lines_.push_back(std::make_unique<Line>(HeaderLine(section)));
    at = lines_.size();
  } else {
    const Section& sec = sections_[s->second];
    // The new entries take the place of the first old key, so comments above it stay above. With A
    // at 2, a comment at 3 and B at 4, the entries start at 2 and the comment follows them.
    at = sec.keys.empty() ? sec.header + 1 : sec.keys.front();
    for (auto k = sec.keys.rbegin(); k != sec.keys.rend(); ++k) EraseLines(*k, *k + 1);
  }
  for (const auto& entry : entries) InsertLine(at++, entry);
  Reindex();
  return Serialize() != before;
}

}  // namespace dvr
