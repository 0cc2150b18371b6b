// Section entries (sections SECTION1..SECTION9 of a device's file).
//
// Per section: `Count` (what SetSectionLength gave) and per entry i:
//   i  = position byte, representation byte, offset, length, data in hex
//   Ri = representation byte, replacement data in hex        (kind 6)
//   Ei = leading value; then each event block in hex, or "-"  (kind 7)
// Data is kept as bytes: Hexa entries as the bytes their text names, Ascii
// entries as their text.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "outside/pyrrin/pyrrin_files.h"

using namespace pyrrin::detail;

namespace {

// The one kind that may have a stored length but no entries: SetSectionLength accepts it, while
// the entry functions and GetSectionData refuse it.
constexpr int kHiddenStrings = 9;

bool KindAccepted(int kind) { return kind >= 1 && kind <= kHiddenStrings; }

std::string SectionName(int kind) { return "SECTION" + std::to_string(kind); }

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Blank-separated hex bytes of one or two digits; stops at the first token
// that is not one.
std::string BytesOfHexText(const char* text) {
  std::string out;
  const char* p = text;
  for (;;) {
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p && *p != ' ') ++p;
    const size_t length = static_cast<size_t>(p - start);
    // A length of 0 means the text has ended, so the loop leaves here in every case. The digits
    // are checked first because std::stoi throws on text without a number. "1B 4 zz 0D" gives the
    // bytes 1B 04.
    if (length == 0 || length > 2 || !IsHexDigit(start[0]) || (length == 2 && !IsHexDigit(start[1]))) break;
    out += static_cast<char>(std::stoi(std::string(start, length), nullptr, 16));
  }
  return out;
}

// The bytes to keep for an entry's text, by the representation in the high
// 4 bits (0 Hexa).
std::string EntryBytes(BYTE representation, const char* text) {
  return (representation >> 4) == 0 ? BytesOfHexText(text) : std::string(text);
}

// Writes the form ParseEntry reads back, for entries and for kind 6 replacements alike. Position
// 16, representation 16, offset 5, length 3 and the text "AB" give "16,16,5,3,4142". Hex keeps
// zero bytes, quotes and line breaks out of the profile line.
std::string EntryLine(BYTE position, BYTE representation, int offset, int length, const std::string& bytes) {
  return std::to_string(position) + "," + std::to_string(representation) + "," + std::to_string(offset) + "," +
         std::to_string(length) + "," + ToHex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Each present block must hold its full kPosEventBlockLengths[b] values, since that many are read:
// block 0 has 5 values, so 20 bytes and 40 hex digits. The bytes are taken in memory order. "-"
// keeps an absent block distinct from one filled with zeros.
std::string EventLine(const POSEVENTINFO& event) {
  std::string line = std::to_string(event.dwValue);
  for (int b = 0; b < kPosEventBlockCount; ++b) {
    line += ';';
    if (!event.pBlock[b]) {
      line += '-';
      continue;
    }
    line += ToHex(reinterpret_cast<const unsigned char*>(event.pBlock[b]),
                  sizeof(std::uint32_t) * static_cast<size_t>(kPosEventBlockLengths[b]));
  }
  return line;
}

// Kind 9 passes here, so the functions that write entries refuse it themselves.
bool KeyFor(int device, int kind, int index) { return device >= 1 && KindAccepted(kind) && index >= 0; }

}  // namespace

// The arrays GetSectionData handed out, by device and kind.
struct CPyrrinExt::HandedOut {
  // Owns everything one result points to. The byte arrays, events and blocks are separate
  // allocations, so their addresses hold while the vectors grow. The items themselves live inside
  // vectors, so `data` may point at them only once the last one is added.
  struct Section {
    POSSECTIONDATA data{};
    std::vector<POSSECTIONITEM> items;
    std::vector<POSSECTIONITEM> replace;
    std::vector<std::unique_ptr<BYTE[]>> bytes;
    std::vector<std::unique_ptr<POSEVENTINFO>> events;
    std::vector<std::unique_ptr<std::uint32_t[]>> blocks;

    BYTE* Keep(const std::string& data) {
      // Room for a terminating zero, so Ascii text ends and an empty Hexa
      // entry still has a non-null pointer.
      auto copy = std::make_unique<BYTE[]>(data.size() + 1);
      std::memcpy(copy.get(), data.data(), data.size());
      copy[data.size()] = 0;
      bytes.push_back(std::move(copy));
      return bytes.back().get();
    }
    POSEVENTINFO* KeepEvent(const std::string& line);
  };
  // One result per device and kind; putting a new one in frees the one before it.
  std::map<std::pair<int, int>, std::unique_ptr<Section>> sections;
};

// Reverses EventLine. A wrong number of fields or a block of the wrong size makes the whole record
// null; blocks kept before that stay owned by the section and go with it.
POSEVENTINFO* CPyrrinExt::HandedOut::Section::KeepEvent(const std::string& line) {
  auto event = std::make_unique<POSEVENTINFO>();
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(';', start);
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (fields.size() != 1 + kPosEventBlockCount) return nullptr;
  event->dwValue = static_cast<std::uint32_t>(std::strtoul(fields[0].c_str(), nullptr, 10));
  for (int b = 0; b < kPosEventBlockCount; ++b) {
    const std::string& text = fields[1 + b];
    // make_unique zeroed the record, so a skipped block is already null.
    if (text == "-") continue;
    const size_t words = static_cast<size_t>(kPosEventBlockLengths[b]);
    const std::string raw = FromHex(text);
    // FromHex stops quietly at a bad pair, so this size check is what catches damaged or cut hex.
    // Block 2 must give 88 * 4 = 352 bytes, or the copy below would read past the end of `raw`.
    if (raw.size() != words * sizeof(std::uint32_t)) return nullptr;
    auto block = std::make_unique<std::uint32_t[]>(words);
    std::memcpy(block.get(), raw.data(), raw.size());
    event->pBlock[b] = block.get();
    blocks.push_back(std::move(block));
  }
  events.push_back(std::move(event));
  return events.back().get();
}

CPyrrinExt::CPyrrinExt() : handedOut_(std::make_unique<HandedOut>()) {}
// Defined here because the unique_ptr needs the complete HandedOut to delete it; this frees every
// array handed out.
CPyrrinExt::~CPyrrinExt() = default;

// Changes only `Count`. Entry keys at or beyond a lowered count stay in the file but aren't handed
// out, and an entry written past the count stays out of the result until the count covers it.
void CPyrrinExt::SetSectionLength(int device, int kind, int count) {
  if (!KeyFor(device, kind, 0) || count < 0) return;
  WriteInt(SectionName(kind).c_str(), "Count", count, DeviceFilePath(device));
}

int CPyrrinExt::SetSectionData(int device, int kind, int index, BYTE representation, BYTE position,
                               const char* text, int offset, int length, POSEVENTINFO* event) {
  if (!KeyFor(device, kind, index) || kind == kHiddenStrings || !text) return 0;
  const std::string file = DeviceFilePath(device);
  const std::string section = SectionName(kind);
  const std::string key = std::to_string(index);
  const std::string line = EntryLine(position, representation, offset, length, EntryBytes(representation, text));
  // The entry and its event record are separate keys. When the event write fails, 0 is returned
  // although the entry is already stored.
  if (!WriteText(section.c_str(), key.c_str(), line.c_str(), file)) return 0;
  const std::string eventKey = "E" + key;
  if (event) return WriteText(section.c_str(), eventKey.c_str(), EventLine(*event).c_str(), file) ? 1 : 0;
  // Without this, an entry rewritten without an event would pick up the record of the one before
  // it.
  WriteText(section.c_str(), eventKey.c_str(), nullptr, file);
  return 1;
}

int CPyrrinExt::SetReplaceData(int device, int kind, int index, BYTE searchRepresentation, const char* search,
                               BYTE replaceRepresentation, const char* replacement, BYTE position, int offset, int) {
  if (!KeyFor(device, kind, index) || kind == kHiddenStrings || !search || !replacement) return 0;
  const std::string file = DeviceFilePath(device);
  const std::string section = SectionName(kind);
  const std::string key = std::to_string(index);
  // The position comes unshifted here but is stored in the high 4 bits as for other entries: 2
  // becomes 0x20, stored as 32.
  const BYTE positionByte = static_cast<BYTE>((position & 0xF) << 4);
  const std::string line =
      EntryLine(positionByte, searchRepresentation, offset, 0, EntryBytes(searchRepresentation, search));
  // The replacement uses the full entry form with zeros for position, offset and length, so
  // ParseEntry can read it too: Ascii "C" gives "0,16,0,0,43".
  const std::string replaceLine = EntryLine(0, replaceRepresentation, 0, 0, EntryBytes(replaceRepresentation, replacement));
  const std::string replaceKey = "R" + key;
  return WriteText(section.c_str(), key.c_str(), line.c_str(), file) &&
                 WriteText(section.c_str(), replaceKey.c_str(), replaceLine.c_str(), file)
             ? 1
             : 0;
}

namespace {

// Reads entry line `text` into `item`; false when it is missing or damaged.
bool ParseEntry(const std::string& text, POSSECTIONITEM* item, std::string* bytes) {
  unsigned position = 0, representation = 0;
  int offset = 0, length = 0, consumed = 0;
  // %n isn't counted in sscanf's result, so `consumed` staying 0 is the sign that the fourth comma
  // is missing. For "16,16,5,3,4142" it is 10, where the hex begins. Values above 255 are refused
  // because the casts to BYTE would wrap them. Nothing after the last comma is a valid, empty
  // entry.
  if (text.empty() ||
      std::sscanf(text.c_str(), "%u,%u,%d,%d,%n", &position, &representation, &offset, &length, &consumed) != 4 ||
      consumed == 0 || position > 255 || representation > 255) {
    return false;
  }
  *bytes = FromHex(text.substr(static_cast<size_t>(consumed)));
  *item = POSSECTIONITEM{};
  item->byPosition = static_cast<BYTE>(position);
  item->byRepresentation = static_cast<BYTE>(representation);
  item->nOffset = offset;
  item->nLength = length;
  // This is the number of stored bytes; nLength is the caller's own value and says nothing about
  // the size of pData.
  item->dwLength = static_cast<std::uint32_t>(bytes->size());
  return true;
}

}  // namespace

// Builds a fresh result from the file on each call and replaces the held one only at the end, so
// pointers from an earlier call for the same device and kind die when this one returns. Results
// for other kinds and devices stay valid.
POSSECTIONDATA* CPyrrinExt::GetSectionData(int device, int kind) {
  if (device < 1 || kind < 1 || kind >= kHiddenStrings) return nullptr;
  auto section = std::make_unique<HandedOut::Section>();
  const std::string file = DeviceFilePath(device);
  const std::string name = SectionName(kind);
  const int count = ReadInt(name.c_str(), "Count", file);
  const bool replace = kind == 6;
  for (int i = 0; i < count; ++i) {
    const std::string key = std::to_string(i);
    POSSECTIONITEM item{};
    std::string bytes;
    // Reading ends at the first missing or damaged entry, so the result has no gaps: a count of 5
    // with entry 2 missing gives entries 0 and 1.
    if (!ParseEntry(ReadText(name.c_str(), key.c_str(), file), &item, &bytes)) break;
    POSSECTIONITEM replacement{};
    std::string replacementBytes;
    // The replacement is parsed before anything is added, which keeps both lists the same length,
    // so one index serves both.
    if (replace && !ParseEntry(ReadText(name.c_str(), ("R" + key).c_str(), file), &replacement, &replacementBytes)) {
      break;
    }
    item.pData = section->Keep(bytes);
    if (kind == 7) {
      const std::string event = ReadText(name.c_str(), ("E" + key).c_str(), file);
      // A damaged event record only leaves pEvent null; the entry itself is still handed out.
      if (!event.empty()) item.pEvent = section->KeepEvent(event);
    }
    section->items.push_back(item);
    if (replace) {
      replacement.pData = section->Keep(replacementBytes);
      section->replace.push_back(replacement);
    }
  }
  // The count is taken before the closing null item is added, so that item isn't counted.
  section->data.nCount = static_cast<std::int32_t>(section->items.size());
  section->items.push_back(POSSECTIONITEM{});
  // Taken only after the last push_back, which may move the items to new memory.
  section->data.pItems = section->items.data();
  if (replace) {
    section->replace.push_back(POSSECTIONITEM{});
    section->data.pReplace = section->replace.data();
  }
  // The move below hands over ownership but leaves the Section where it is on the heap, so this
  // pointer stays good.
  POSSECTIONDATA* data = &section->data;
  handedOut_->sections[{device, kind}] = std::move(section);
  return data;
}
