/*
 * Walks a datagram record by record and, in the other direction, builds the bytes of one record.
 * ParseNotifyDatagram checks a record's sizes before touching its text or date, then fills a fresh
 * NotifyRecord, classifies it and hands it over before moving on. Records delivered ahead of a
 * malformed one therefore stand, and the returned count covers just those.
 */
#include "netclient/notify/notify_records.h"

namespace quorvel {
namespace {

constexpr std::size_t kDateBytes = 16;

std::uint32_t Dword(const std::uint8_t* at) {
  // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more shifted by 24 as
  // an int would reach the sign bit.
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
int Word(const std::uint8_t* at) { return at[0] | (at[1] << 8); }

std::size_t HeadSize(std::uint32_t kind) { return kind == 9 ? 16 : 28; }

int EventType(const NotifyRecord& r) {
  // State 0 decides first, whatever the kind or sub-state.
  if (r.state == 0) return 50;
  if (r.kind == 11) return r.sub_state == 1 ? 52 : 51;
  return 51;
}

void ReadText(const std::uint8_t* text, std::size_t length, NotifyRecord* r) {
  if (length == 0) return;  // no text: no number, no name
  // Six bytes "3Gate" plus terminator give number 3 and name "Gate". A first character that is no
  // digit leaves number at 0 and is still cut from the name.
  std::string t(reinterpret_cast<const char*>(text), length - 1);  // the last byte is the terminator
  t = t.substr(0, t.find('\0'));
  if (!t.empty() && t[0] >= '0' && t[0] <= '9') r->number = t[0] - '0';
  if (t.size() > 1) r->name = t.substr(1);
}

void ReadDate(const std::uint8_t* at, NotifyRecord* r) {
  r->has_time = true;
  r->year = Word(at);
  r->month = Word(at + 2);
  r->day_of_week = Word(at + 4);
  r->day = Word(at + 6);
  r->hour = Word(at + 8);
  r->minute = Word(at + 10);
  r->second = Word(at + 12);
  r->millisecond = Word(at + 14);
}

void PutDword(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutWord(std::string& s, int v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

int ParseNotifyDatagram(const std::uint8_t* data, std::size_t length,
                        const std::function<void(const NotifyRecord&)>& record) {
  int count = 0;
  std::size_t at = 0;
  // The unsigned subtraction cannot wrap, because at grows only by record sizes already checked
  // against what is left.
  while (length - at >= 4) {
    const std::uint8_t* p = data + at;
    std::uint32_t kind = Dword(p);
    if (kind > 11 || kind == 10) break;
    std::size_t head = HeadSize(kind);
    std::size_t left = length - at;
    if (left < head) break;
    NotifyRecord r;
    r.kind = static_cast<int>(kind);
    std::uint32_t state = Dword(p + 4), camera, textLength;
    if (kind == 11) {
      r.value1 = static_cast<int>(Dword(p + 8));
      camera = Dword(p + 12);
      r.sub_state = static_cast<int>(Dword(p + 16));
      r.value2 = static_cast<int>(Dword(p + 20));
      textLength = Dword(p + 24);
    } else {
      camera = Dword(p + 8);
      textLength = Dword(p + 12);
    }
    // Compared while still unsigned, so 0xFFFFFFFF is rejected instead of becoming -1, and the
    // size sum below stays small: a kind 9 record with 6 text bytes takes 16 + 6 + 16 = 38.
    if (state > 255 || textLength > 255 || camera > 31) break;
    std::size_t dated = kind == 9 || kind == 11 ? kDateBytes : 0;
    if (head + textLength + dated > left) break;  // the record runs past the datagram
    r.state = static_cast<int>(state);
    r.camera = static_cast<int>(camera);
    ReadText(p + head, textLength, &r);
    if (dated) ReadDate(p + head + textLength, &r);
    r.event_type = EventType(r);
    record(r);
    ++count;
    at += head + textLength + dated;
  }
  return count;
}

// The text must include its terminator, since ReadText discards the last byte counted.
std::string NotifyRecordBytes(const NotifyRecord& r, const std::string& text) {
  std::string s;
  PutDword(s, static_cast<std::uint32_t>(r.kind));
  PutDword(s, static_cast<std::uint32_t>(r.state));
  if (r.kind == 11) {
    PutDword(s, static_cast<std::uint32_t>(r.value1));
    PutDword(s, static_cast<std::uint32_t>(r.camera));
    PutDword(s, static_cast<std::uint32_t>(r.sub_state));
    PutDword(s, static_cast<std::uint32_t>(r.value2));
    PutDword(s, static_cast<std::uint32_t>(text.size()));
  } else {
    PutDword(s, static_cast<std::uint32_t>(r.camera));
    PutDword(s, static_cast<std::uint32_t>(text.size()));
    // Pads the 16 bytes written so far to the 28 that HeadSize gives for these kinds.
    if (r.kind != 9) s.append(12, '\0');
  }
  s += text;
  if (r.kind == 9 || r.kind == 11) {
    for (int v : {r.year, r.month, r.day_of_week, r.day, r.hour, r.minute, r.second, r.millisecond}) PutWord(s, v);
  }
  return s;
}

}  // namespace quorvel
