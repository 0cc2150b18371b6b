/*
 * Keeps the clipboard as one record file in the run directory, so that processes sharing that
 * directory see the same contents. Opening loads the record into a snapshot; emptying, setting,
 * reading and enumerating work on that snapshot and need the opening thread; closing writes it
 * back if something changed. One state per process, under one mutex, holds the snapshot and the
 * blocks handed to callers. The format and owner queries that need no open read the snapshot while
 * this process has the clipboard open, and the file otherwise.
 */
#include "platform/ui/clipboard/clipboard.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/files/atomic_file.h"
#include "platform/files/system_root.h"

namespace {

// The record in <root>/run/clipboard.dat, little-endian:
//   "DVRCLIP1", u32 sequence, u32 owner, u32 count, then per format
//   u32 format, u32 size, size bytes.
constexpr char kMagic[8] = {'D', 'V', 'R', 'C', 'L', 'I', 'P', '1'};
constexpr UINT kOwnerTimeoutMs = 2000;

struct Contents {
  DWORD sequence = 0;
  HWND owner{};
  std::map<UINT, std::string> formats;
};

// `pending` counts only while `open` is true. `given` outlives a close, so a block fetched earlier
// stays usable until its format is set again or fetched with other contents.
struct State {
  std::mutex lock;
  bool open = false;
  HWND opener{};
  std::thread::id openerThread;
  bool changed = false;
  Contents pending;                  // what this open is building
  std::map<UINT, HGLOBAL> given;     // blocks GetClipboardData handed out
};

// Allocated and not deleted, so that calls made while the program's statics are being destroyed
// still find a live mutex.
State& S() {
  static auto* state = new State;
  return *state;
}

std::filesystem::path SharedFile() { return dvr::RunDirectory() / "clipboard.dat"; }

void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool GetU32(const std::string& in, size_t* at, std::uint32_t* v) {
  if (*at + 4 > in.size()) return false;
  *v = 0;
  // Through unsigned char first: where char is signed, a byte 0xF0 would otherwise widen to
  // 0xFFFFFFF0 and set the higher bytes too.
  for (int i = 0; i < 4; ++i) *v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[*at + i])) << (8 * i);
  *at += 4;
  return true;
}

std::string Encode(const Contents& c) {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, c.sequence);
  PutU32(out, static_cast<std::uint32_t>(c.owner));
  PutU32(out, static_cast<std::uint32_t>(c.formats.size()));
  for (const auto& [format, bytes] : c.formats) {
    PutU32(out, format);
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
  }
  return out;
}

// The newest contents; empty when there are none or the record is damaged.
Contents Load() {
  // Stays empty and is what each failure returns; `read` is filled aside, so half of a damaged
  // record does not reach a caller.
  Contents c;
  std::string in;
  if (!dvr::ReadWholeFile(SharedFile(), &in) || in.size() < sizeof kMagic || in.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
    return c;
  }
  size_t at = sizeof kMagic;
  std::uint32_t sequence = 0, owner = 0, count = 0;
  if (!GetU32(in, &at, &sequence) || !GetU32(in, &at, &owner) || !GetU32(in, &at, &count)) return c;
  Contents read;
  read.sequence = sequence;
  read.owner = HWND(owner);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t format = 0, size = 0;
    if (!GetU32(in, &at, &format) || !GetU32(in, &at, &size) || at + size > in.size()) return c;
    read.formats[format] = in.substr(at, size);
    at += size;
  }
  return read;
}

// Needs s.lock held by the caller, as it reads the open state without locking.
bool OpenedByCaller(State& s) {
  if (s.open && s.openerThread == std::this_thread::get_id()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  State& s = S();
  std::lock_guard guard(s.lock);
  // The same thread may open again with the same window; another window or another thread is
  // refused until the close.
  if (s.open && !(s.opener == owner && s.openerThread == std::this_thread::get_id())) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  s.open = true;
  s.opener = owner;
  s.openerThread = std::this_thread::get_id();
  s.changed = false;
  s.pending = Load();
  return TRUE;
}

BOOL CloseClipboard() {
  State& s = S();
  std::lock_guard guard(s.lock);
  if (!OpenedByCaller(s)) return FALSE;
  s.open = false;
  if (!s.changed) return TRUE;
  s.changed = false;
  // Writers in other processes take turns; the sequence counts every change.
  dvr::FileLock lock(SharedFile());
  // Read again under the file lock, as another process may have written since the open: opened at
  // 5, file now at 6, this write becomes 7.
  s.pending.sequence = Load().sequence + 1;
  return dvr::ReplaceFileContents(SharedFile(), Encode(s.pending)) ? TRUE : FALSE;
}

BOOL EmptyClipboard() {
  State& s = S();
  HWND previous{};
  {
    // The mutex is released before the message below goes out: the old owner may call clipboard
    // functions while handling it, and the mutex is not recursive.
    std::lock_guard guard(s.lock);
    if (!OpenedByCaller(s)) return FALSE;
    previous = s.pending.owner;
    s.pending.formats.clear();
    s.pending.owner = s.opener;
    s.changed = true;
  }
  // The owner that loses the contents frees what it kept for them. It may
  // live in another process; a hung one does not hold the clipboard up.
  if (previous && IsWindow(previous)) {
    DWORD_PTR ignored = 0;
    SendMessageTimeout(previous, WM_DESTROYCLIPBOARD, 0, 0, SMTO_NORMAL, kOwnerTimeoutMs, &ignored);
  }
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  // Null data, in Win32 a promise to render later, is refused. So is format 0, which
  // EnumClipboardFormats uses for both start and end.
  if (!data || format == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  SIZE_T size = GlobalSize(data);
  auto* bytes = static_cast<const char*>(GlobalLock(data));
  if (!bytes) return nullptr;
  std::string copy(bytes, size);
  GlobalUnlock(data);
  State& s = S();
  std::lock_guard guard(s.lock);
  // A refusal here leaves the block with the caller; once the data is stored, the block is freed
  // below.
  if (!OpenedByCaller(s)) return nullptr;
  s.pending.formats[format] = std::move(copy);
  s.changed = true;
  GlobalFree(data);  // the clipboard took the block
  // The caller gets a block of the clipboard's, as GetClipboardData would.
  HGLOBAL kept = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(kept), s.pending.formats[format].data(), size);
  GlobalUnlock(kept);
  if (auto it = s.given.find(format); it != s.given.end()) GlobalFree(it->second);
  s.given[format] = kept;
  return kept;
}

HANDLE GetClipboardData(UINT format) {
  State& s = S();
  std::lock_guard guard(s.lock);
  if (!OpenedByCaller(s)) return nullptr;
  const Contents& c = s.pending;
  auto it = c.formats.find(format);
  if (it == c.formats.end()) return nullptr;
  // A block handed out before stays valid while it still holds the contents.
  if (auto g = s.given.find(format); g != s.given.end()) {
    // Sizes are compared first, so that memcmp does not read past a shorter block.
    bool same = GlobalSize(g->second) == it->second.size() &&
                std::memcmp(GlobalLock(g->second), it->second.data(), it->second.size()) == 0;
    GlobalUnlock(g->second);
    if (same) return g->second;
    GlobalFree(g->second);
    s.given.erase(g);
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, it->second.size());
  std::memcpy(GlobalLock(block), it->second.data(), it->second.size());
  GlobalUnlock(block);
  s.given[format] = block;
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  State& s = S();
  std::lock_guard guard(s.lock);
  const Contents c = s.open ? s.pending : Load();
  return c.formats.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
  State& s = S();
  std::lock_guard guard(s.lock);
  return static_cast<int>((s.open ? s.pending : Load()).formats.size());
}

UINT EnumClipboardFormats(UINT format) {
  State& s = S();
  std::lock_guard guard(s.lock);
  if (!OpenedByCaller(s)) return 0;
  // The first format strictly above the given one, in numeric order: with 1 and 13 present, 0
  // gives 1, 1 gives 13, and 13 gives 0. The cleared error tells that end from a clipboard not
  // open.
  auto it = s.pending.formats.upper_bound(format);
  SetLastError(NO_ERROR);
  return it == s.pending.formats.end() ? 0 : it->first;
}

HWND GetClipboardOwner() {
  State& s = S();
  std::lock_guard guard(s.lock);
  return (s.open ? s.pending : Load()).owner;
}

HWND GetOpenClipboardWindow() {
  State& s = S();
  std::lock_guard guard(s.lock);
  return s.open ? s.opener : HWND();
}

DWORD GetClipboardSequenceNumber() { return Load().sequence; }

UINT RegisterClipboardFormat(LPCSTR name) { return RegisterWindowMessage(name); }
