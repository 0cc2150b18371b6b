/*
 * Turns a skin INI into one SkinData and refuses it whole if anything in it is wrong. ReadSkinFile
 * lists the section names, ReadSection picks a reader by name, and the readers fetch their lines
 * through SectionLines and write into the shared SkinData. Faults in a section do not stop the
 * run: they go to one Reader that keeps the first, and ReadSkinFile asks it at the end whether the
 * skin may be handed out. Checks between sections must wait until all of them are in.
 */
#include "outside/vizedod/skin_loader.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "outside/vizedod/value_parse.h"
#include "platform/files/file_api.h"
#include "platform/profile/profile.h"

namespace vizedod {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// A zero-separated list from the profile layer, grown until it fits.
template <typename Read>
std::vector<std::string> ReadList(Read read) {
  for (DWORD size = 4096;; size *= 4) {
    std::string buffer(size, '\0');
    const DWORD got = read(buffer.data(), size);
    // A cut list comes back as size - 2, so 4094 out of 4096 means try again with 16384. The
    // growth stops at 64 MiB, where the list is taken as it is; without that limit a call that
    // keeps reporting a full buffer would loop for good.
    if (got + 2 >= size && size < (64u << 20)) continue;
    std::vector<std::string> items;
    // Each item ends at its own zero and an empty item ends the list, so the scan stops there or
    // at got, whichever comes first.
    for (size_t at = 0; at < got && buffer[at];) {
      const size_t end = buffer.find('\0', at);
      items.emplace_back(buffer.substr(at, end - at));
      at = end + 1;
    }
    return items;
  }
}

// Splits at the first '=', so "a=b=c" gives key a and value b=c. A line without '=' becomes a key
// with an empty value. Order and repeats are kept, so the callers decide what a repeated key
// means.
Lines SectionLines(const std::string& section, const std::string& file) {
  Lines lines;
  for (const std::string& line : ReadList([&](char* b, DWORD n) {
         return GetPrivateProfileSection(section.c_str(), b, n, file.c_str());
       })) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      lines.emplace_back(Trim(line), "");
    } else {
      lines.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
  }
  return lines;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Collects the first fault; later checks keep running but change nothing.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(const std::string& section, const std::string& key, const std::string& why) {
    if (error_.empty()) error_ = file_ + ": [" + section + "] " + key + ": " + why;
  }
  const std::string& File() const { return file_; }

 private:
  std::string file_;
  std::string error_;
};

// A key given twice keeps its last readable value. The three numeric keys share one parse and one
// fault message, then the number goes to the field its key names; Launcher counts as set for any
// number but 0.
void ReadHeader(Reader& reader, const Lines& lines, SkinData& skin) {
  for (const auto& [key, value] : lines) {
    if (EqualNoCase(key, "Name")) {
      skin.name = value;
    } else if (EqualNoCase(key, "Picture")) {
      skin.pictureFile = value;
    } else if (EqualNoCase(key, "Launcher") || EqualNoCase(key, "StartSection") ||
               EqualNoCase(key, "StartModule")) {
      const auto number = ParseInt(value);
      if (!number) {
        reader.Fail("Skin", key, "not a number: \"" + value + "\"");
        continue;
      }
      if (EqualNoCase(key, "Launcher")) skin.launcher = *number != 0;
      if (EqualNoCase(key, "StartSection")) skin.startSection = *number;
      if (EqualNoCase(key, "StartModule")) skin.startModule = *number;
    } else {
      reader.Fail("Skin", key, "unknown key");
    }
  }
}

// "none" is a look of its own, so an unknown name must come back as nothing rather than as
// Look::kNone.
std::optional<Look> LookNamed(const std::string& name) {
  static const std::pair<const char*, Look> kLooks[] = {
      {"none", Look::kNone},   {"window", Look::kWindow}, {"button", Look::kButton},
      {"field", Look::kField}, {"panel", Look::kPanel},   {"label", Look::kLabel}};
  for (const auto& [text, look] : kLooks) {
    if (EqualNoCase(name, text)) return look;
  }
  return std::nullopt;
}

// Stores one key into element, or reports it and lets the caller go on. hasRect is raised only by
// a Rect that parsed, because element.rect cannot show whether it was set.
void ReadElementKey(Reader& reader, const std::string& section, const std::string& key,
                    const std::string& value, Element& element, bool& hasRect) {
  auto needRect = [&](std::optional<RECT>& target) {
    target = ParseRect(value);
    if (!target) reader.Fail(section, key, "wants left,top,right,bottom: \"" + value + "\"");
  };
  auto needInt = [&](int& target) {
    const auto number = ParseInt(value);
    if (!number) reader.Fail(section, key, "not a number: \"" + value + "\"");
    else target = *number;
  };
  if (EqualNoCase(key, "Rect")) {
    std::optional<RECT> rect;
    needRect(rect);
    if (rect) element.rect = *rect, hasRect = true;
  } else if (EqualNoCase(key, "TextRect")) {
    needRect(element.textRect);
  } else if (EqualNoCase(key, "Normal")) {
    needRect(element.normalImage);
  } else if (EqualNoCase(key, "Pressed")) {
    needRect(element.pressedImage);
  } else if (EqualNoCase(key, "Font")) {
    element.font = ParseFont(value);
    if (!element.font) reader.Fail(section, key, "wants face,height[,weight[,italic]]: \"" + value + "\"");
  } else if (EqualNoCase(key, "Colors")) {
    const auto colours = ParseIntList(value);
    // Exactly two numbers, text first. Each is 0xBBGGRR, so 0x503E2C is blue 0x50, green 0x3E, red
    // 0x2C; the cast turns the signed int back into those bits.
    if (!colours || colours->size() != 2) {
      reader.Fail(section, key, "wants two colours 0xBBGGRR: \"" + value + "\"");
      return;
    }
    element.hasColors = true;
    element.textColor = static_cast<COLORREF>((*colours)[0]);
    element.backColor = static_cast<COLORREF>((*colours)[1]);
  } else if (EqualNoCase(key, "Values")) {
    const auto values = ParseIntList(value);
    if (!values) reader.Fail(section, key, "wants numbers separated by commas: \"" + value + "\"");
    else element.values = *values;
  } else if (EqualNoCase(key, "Look")) {
    const auto look = LookNamed(value);
    if (!look) reader.Fail(section, key, "unknown look \"" + value + "\"");
    else element.look = *look;
  } else if (EqualNoCase(key, "Caption")) {
    element.caption = value;
  } else if (EqualNoCase(key, "Parent")) {
    needInt(element.parent);
  } else if (EqualNoCase(key, "Module")) {
    needInt(element.module);
  } else if (EqualNoCase(key, "Round")) {
    needInt(element.round);
  } else {
    reader.Fail(section, key, "unknown key");
  }
}

void ReadElement(Reader& reader, const std::string& section, int set, int id, SkinData& skin) {
  Element element;
  bool hasRect = false;
  for (const auto& [key, value] : SectionLines(section, reader.File())) {
    ReadElementKey(reader, section, key, value, element, hasRect);
  }
  // Rect may stand anywhere in the section, so its absence shows only after the last key.
  if (!hasRect) reader.Fail(section, "Rect", "missing; every element needs its rectangle");
  if (element.round < 0) reader.Fail(section, "Round", "must not be negative");
  skin.elements[{set, id}] = std::move(element);
  // elements is looked up by key; order keeps the sequence in which the sections were read, which
  // BuildPagePicture follows when it lays out its rows.
  skin.order.emplace_back(set, id);
}

void ReadModules(Reader& reader, const Lines& lines, SkinData& skin) {
  for (const auto& [key, value] : lines) {
    const auto id = ParseInt(key);
    if (!id) {
      reader.Fail("Modules", key, "module ids are numbers");
      continue;
    }
    Module module;
    // Only the first comma splits, so a command line keeps its own: "program,view.exe a,b" gives
    // the command view.exe a,b. Without a comma, rest is empty and both forms are refused.
    const size_t comma = value.find(',');
    const std::string what = Trim(value.substr(0, comma));
    const std::string rest = comma == std::string::npos ? "" : Trim(value.substr(comma + 1));
    if (EqualNoCase(what, "page")) {
      const auto type = ParseInt(rest);
      // Type 0 is refused because ModulePageType answers 0 for programs and unknown modules.
      if (!type || *type < 1) {
        reader.Fail("Modules", key, "wants page,<type>: \"" + value + "\"");
        continue;
      }
      module.pageType = *type;
    } else if (EqualNoCase(what, "program") && !rest.empty()) {
      module.program = true;
      module.command = rest;
    } else {
      reader.Fail("Modules", key, "wants page,<type> or program,<command line>: \"" + value + "\"");
      continue;
    }
    skin.modules[*id] = std::move(module);
  }
}

void ReadKind(Reader& reader, const std::string& section, int kind, SkinData& skin) {
  KindSpec kindDef;
  std::map<int, RECT> states;
  for (const auto& [key, value] : SectionLines(section, reader.File())) {
    if (EqualNoCase(key, "Picture")) {
      kindDef.pictureFile = value;
      continue;
    }
    const auto state = key.size() > 5 && EqualNoCase(key.substr(0, 5), "State") ? ParseInt(key.substr(5))
                                                                                  : std::nullopt;
    const auto rect = ParseRect(value);
    if (!state || *state < 1 || !rect) {
      reader.Fail(section, key, "wants Picture=<file> or State<n>=left,top,right,bottom");
      continue;
    }
    states[*state] = *rect;
  }
  // A kind with neither Picture nor states passes: LoadPictures then asks the engine for its own
  // drawing.
  if (kindDef.pictureFile.empty() && !states.empty()) {
    reader.Fail(section, "State", "state rectangles need a Picture");
  }
  // With as many numbers as entries, any gap leaves some n unfilled: State1 and State3 make two
  // entries, and n = 2 is reported missing. A full run lands in the vector with state n at index n
  // - 1.
  for (int n = 1; n <= static_cast<int>(states.size()); ++n) {
    if (!states.count(n)) reader.Fail(section, "State" + std::to_string(n), "missing (states are numbered from 1)");
    else kindDef.states.push_back(states[n]);
  }
  skin.kinds[kind] = std::move(kindDef);
}

void ReadStrings(Reader& reader, const Lines& lines, SkinData& skin) {
  for (const auto& [key, value] : lines) {
    const auto id = ParseInt(key);
    if (!id) reader.Fail("Strings", key, "text ids are numbers");
    else skin.texts[*id] = value;
  }
}

// "Set1.2002" -> (1, 2002); "Kind.5" -> (-1, 5).
std::optional<std::pair<int, int>> SplitSectionName(const std::string& name, std::string_view prefix) {
  if (name.size() <= prefix.size() || !EqualNoCase(name.substr(0, prefix.size()), prefix)) return std::nullopt;
  const std::string rest = name.substr(prefix.size());
  const size_t dot = rest.find('.');
  if (dot == std::string::npos) return std::nullopt;
  // A missing first number becomes -1, the mark by which ReadSection tells [Kind.5] from
  // [Set1.2002]. In "Set1.2.3" the first dot splits, leaving "2.3", which is no number, so the
  // name is refused.
  const auto first = dot == 0 ? std::optional<int>(-1) : ParseInt(rest.substr(0, dot));
  const auto second = ParseInt(rest.substr(dot + 1));
  if (!first || !second) return std::nullopt;
  return std::make_pair(*first, *second);
}

void ReadSection(Reader& reader, const std::string& name, SkinData& skin) {
  if (EqualNoCase(name, "Skin")) return ReadHeader(reader, SectionLines(name, reader.File()), skin);
  if (EqualNoCase(name, "Modules")) return ReadModules(reader, SectionLines(name, reader.File()), skin);
  if (EqualNoCase(name, "Strings")) return ReadStrings(reader, SectionLines(name, reader.File()), skin);
  // The viewer keeps its own settings in its skin file; they are not the skin's.
  if (EqualNoCase(name, "SYSTEM")) return;
  // "Set.5" gives -1 and "Kind2.5" gives 2, so both drop through to the unknown-section fault.
  if (const auto element = SplitSectionName(name, "Set"); element && element->first >= 0) {
    return ReadElement(reader, name, element->first, element->second, skin);
  }
  if (const auto kind = SplitSectionName(name, "Kind"); kind && kind->first == -1 && kind->second >= 0) {
    return ReadKind(reader, name, kind->second, skin);
  }
  reader.Fail(name, "-", "unknown section");
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<SkinData> ReadSkinFile(const std::string& iniPath, std::string* error) {
  Reader reader(iniPath);
  const DWORD attributes = GetFileAttributes(iniPath.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (error) *error = iniPath + ": no such skin file";
    return std::nullopt;
  }
  const auto sections = ReadList([&](char* b, DWORD n) {
    return GetPrivateProfileSectionNames(b, n, iniPath.c_str());
  });
  bool hasHeader = false;
  // Looked for ahead of reading, so that some other INI is refused as a whole and not for its
  // first unknown section.
  for (const auto& name : sections) hasHeader = hasHeader || EqualNoCase(name, "Skin");
  if (!hasHeader) {
    if (error) *error = iniPath + ": not a skin file (no [Skin] section)";
    return std::nullopt;
  }
  SkinData skin;
  skin.folder = FolderOf(iniPath);
  for (const auto& name : sections) ReadSection(reader, name, skin);
  for (const auto& [key, element] : skin.elements) {
    // Parent 0 means none. The parent is sought in the element's own set: Parent=7 in [Set1.2002]
    // needs [Set1.7]. This waits for the loop above, as a parent's section may follow its child's.
    if (element.parent && !skin.elements.count({key.first, element.parent})) {
      reader.Fail("Set" + std::to_string(key.first) + "." + std::to_string(key.second), "Parent",
                  "names an element the set lacks");
    }
  }
  if (reader.Failed()) {
    if (error) *error = reader.Error();
    return std::nullopt;
  }
  return skin;
}

}  // namespace vizedod
