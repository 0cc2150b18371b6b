// RIFF files. Writing: chunks are opened with a size of 0 and given their
// true size when they are ascended, so a file is a valid RIFF file once
// every chunk is ascended. Reading: a descent reads chunk headers from the
// current position, skipping chunks (and their pad bytes) until one fits
// the search; an ascent moves past the chunk and its pad byte.
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/files/file_api.h"
#include "platform/sound/mmsystem.h"

namespace {

// One open file. The position is kept here and each transfer seeks to an explicit offset first, so
// the system's own file pointer carries no state between calls.
struct RiffFile {
  HANDLE file = nullptr;
  DWORD position = 0;
  bool reading = false;
  DWORD size = 0;  // reading: the file's length
};

constexpr FOURCC kRiff = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC kList = mmioFOURCC('L', 'I', 'S', 'T');

// Guards g_files and g_next. The calls on an open handle hold it to their end, file access
// included, so mmioClose cannot remove an entry in use.
std::mutex g_mmioLock;
std::map<UINT_PTR, RiffFile> g_files;
UINT_PTR g_next = 0x9000;

// Call with g_mmioLock held, and use the pointer only as long as it is held.
RiffFile* Find(HMMIO h) {
  auto it = g_files.find(reinterpret_cast<UINT_PTR>(h));
  return it == g_files.end() ? nullptr : &it->second;
}

// A short write counts as a failure. The position is left to the callers, which advance it only
// after success.
bool WriteAt(RiffFile* f, DWORD at, const void* data, DWORD length) {
  if (SetFilePointer(f->file, static_cast<LONG>(at), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  DWORD written = 0;
  return WriteFile(f->file, data, length, &written, nullptr) && written == length;
}

// RIFF numbers are little-endian: 0x12345678 is stored as 78 56 34 12, whatever the machine's byte
// order.
void PutDword(BYTE* at, DWORD v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(v >> (8 * i));
}

DWORD GetDword(const BYTE* at) {
  // The top byte is widened to unsigned first; as an int, a value of 0x80 or more would be shifted
  // into the sign bit.
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<DWORD>(at[3]) << 24);
}

// Reads up to `length` bytes at `at`; the number read, or -1.
LONG ReadAt(RiffFile* f, DWORD at, void* data, DWORD length) {
  if (at >= f->size) return 0;
  // Cuts the read at the end of the file: at 96 in a file of 100 bytes, a request for 8 reads 4.
  // The check above keeps the subtraction from wrapping.
  if (length > f->size - at) length = f->size - at;
  if (SetFilePointer(f->file, static_cast<LONG>(at), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return -1;
  DWORD read = 0;
  if (!ReadFile(f->file, data, length, &read, nullptr)) return -1;
  return static_cast<LONG>(read);
}

HMMIO Keep(RiffFile file) {
  std::lock_guard lock(g_mmioLock);
  // Counted up before use, so the first handle is 0x9001. Numbers are not handed out again after a
  // close, so an old handle does not reach a newer file.
  UINT_PTR id = ++g_next;
  g_files[id] = file;
  return reinterpret_cast<HMMIO>(id);
}

HMMIO OpenForReading(LPSTR path) {
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  if (size == INVALID_FILE_SIZE || high != 0) {  // RIFF sizes are 32-bit
    CloseHandle(file);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Keep(RiffFile{file, 0, true, size});
}

// The first matching flag decides. For RIFF and LIST the form type is compared and the wanted ckid
// is ignored; without a flag the next chunk fits, whatever it is.
bool Fits(const MMCKINFO& found, const MMCKINFO* wanted, UINT flags) {
  if (flags & MMIO_FINDRIFF) return found.ckid == kRiff && found.fccType == wanted->fccType;
  if (flags & MMIO_FINDLIST) return found.ckid == kList && found.fccType == wanted->fccType;
  if (flags & MMIO_FINDCHUNK) return found.ckid == wanted->ckid;
  return true;
}

}  // namespace

HMMIO mmioOpen(LPSTR path, LPMMIOINFO, DWORD flags) {
  // Reading is the case with neither a write flag nor MMIO_CREATE. Writing needs both, and empties
  // an existing file.
  const DWORD access = flags & (MMIO_WRITE | MMIO_READWRITE);
  if (path && access == 0 && !(flags & MMIO_CREATE)) return OpenForReading(path);
  if (!path || !(flags & MMIO_CREATE) || access == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  return Keep(RiffFile{file, 0, false, 0});
}

MMRESULT mmioDescend(HMMIO h, LPMMCKINFO ck, const MMCKINFO* parent, UINT flags) {
  std::lock_guard lock(g_mmioLock);
  RiffFile* f = Find(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (!ck || !f->reading) return MMSYSERR_INVALPARAM;
  DWORD end = f->size;
  // Added in 64 bits, as a damaged parent size could wrap a 32-bit sum. A parent reaching past the
  // file is cut to the file's length.
  if (parent && static_cast<std::uint64_t>(parent->dwDataOffset) + parent->cksize < end) {
    end = parent->dwDataOffset + parent->cksize;
  }
  DWORD at = f->position;
  while (static_cast<std::uint64_t>(at) + 8 <= end) {
    BYTE head[12];
    if (ReadAt(f, at, head, 8) != 8) return MMIOERR_CANNOTREAD;
    MMCKINFO found{};
    found.ckid = GetDword(head);
    found.cksize = GetDword(head + 4);
    found.dwDataOffset = at + 8;
    const std::uint64_t chunkEnd = static_cast<std::uint64_t>(found.dwDataOffset) + found.cksize;
    // A chunk that claims more than its parent (or the file) holds is
    // damage: nothing past it can be trusted, and a reader would size
    // buffers for bytes that are not there.
    if (chunkEnd > end) return MMIOERR_CHUNKNOTFOUND;
    // A form chunk too short for its form type is skipped as a plain one.
    const bool form = (found.ckid == kRiff || found.ckid == kList) && found.cksize >= 4;
    if (form) {
      if (ReadAt(f, at + 8, head + 8, 4) != 4) return MMIOERR_CANNOTREAD;
      found.fccType = GetDword(head + 8);
    }
    if (Fits(found, ck, flags)) {
      *ck = found;
      // In a form the type has been read already, so the position goes past it to the first
      // subchunk: for a RIFF chunk at 0 the data offset is 8 and the position 12.
      f->position = found.dwDataOffset + (form ? 4 : 0);
      return MMSYSERR_NOERROR;
    }
    // An odd chunk is followed by a pad byte that its size leaves out: a chunk at 12 with 5 bytes
    // has its data at 20, ends at 25, and the next begins at 26.
    const std::uint64_t next = chunkEnd + (found.cksize & 1);
    if (next > end) break;
    at = static_cast<DWORD>(next);
  }
  // The position changes only on a match, so after a failed search another can start from the same
  // place.
  return MMIOERR_CHUNKNOTFOUND;
}

LONG mmioRead(HMMIO h, HPSTR data, LONG length) {
  std::lock_guard lock(g_mmioLock);
  RiffFile* f = Find(h);
  if (!f || !f->reading || length < 0 || (!data && length > 0)) return -1;
  // Limited by the end of the file, not of the chunk: a caller that wants just the chunk's data
  // must keep count against cksize. At the end of the file the result is 0.
  const LONG read = ReadAt(f, f->position, data, static_cast<DWORD>(length));
  if (read > 0) f->position += static_cast<DWORD>(read);
  return read;
}

MMRESULT mmioCreateChunk(HMMIO h, LPMMCKINFO ck, UINT flags) {
  std::lock_guard lock(g_mmioLock);
  RiffFile* f = Find(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (!ck) return MMSYSERR_INVALPARAM;
  if (f->reading) return MMIOERR_CANNOTWRITE;
  bool form = flags & (MMIO_CREATERIFF | MMIO_CREATELIST);
  if (flags & MMIO_CREATERIFF) ck->ckid = mmioFOURCC('R', 'I', 'F', 'F');
  if (flags & MMIO_CREATELIST) ck->ckid = mmioFOURCC('L', 'I', 'S', 'T');
  BYTE head[12];
  PutDword(head, ck->ckid);
  PutDword(head + 4, 0);
  PutDword(head + 8, ck->fccType);
  DWORD length = form ? 12 : 8;
  if (!WriteAt(f, f->position, head, length)) return MMIOERR_CANNOTWRITE;
  // The data begins right after the size field, and mmioAscend relies on this offset to find that
  // field again. A form's type counts as data, which is why its size starts at 4.
  ck->dwDataOffset = f->position + 8;
  ck->cksize = form ? 4 : 0;
  f->position += length;
  return MMSYSERR_NOERROR;
}

LONG mmioWrite(HMMIO h, const char* data, LONG length) {
  std::lock_guard lock(g_mmioLock);
  RiffFile* f = Find(h);
  if (!f || f->reading || length < 0 || (!data && length > 0)) return -1;
  if (length == 0) return 0;
  if (!WriteAt(f, f->position, data, static_cast<DWORD>(length))) return -1;
  f->position += static_cast<DWORD>(length);
  return length;
}

MMRESULT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT) {
  std::lock_guard lock(g_mmioLock);
  RiffFile* f = Find(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (f->reading) {
    if (!ck) return MMSYSERR_INVALPARAM;
    // Where the final pad byte is absent, the position stops at the end of the file.
    const std::uint64_t next = static_cast<std::uint64_t>(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1);
    f->position = next > f->size ? f->size : static_cast<DWORD>(next);
    return MMSYSERR_NOERROR;
  }
  if (!ck || ck->dwDataOffset < 8 || f->position < ck->dwDataOffset) return MMSYSERR_INVALPARAM;
  // Taken before padding, so the pad byte is left out of this chunk's size but counts in its
  // parent's. Inner chunks must therefore be ascended first. With data from 20 to 25 the size is 5
  // and the position becomes 26; a RIFF chunk around it, with its data at 8, then gets 18.
  DWORD size = f->position - ck->dwDataOffset;
  if (size & 1) {  // chunks are padded to an even length
    BYTE zero = 0;
    if (!WriteAt(f, f->position, &zero, 1)) return MMIOERR_CANNOTWRITE;
    ++f->position;
  }
  BYTE field[4];
  PutDword(field, size);
  // The size field lies 4 bytes before the data. Writing there does not move f->position, so the
  // next chunk still follows at the end.
  if (!WriteAt(f, ck->dwDataOffset - 4, field, 4)) return MMIOERR_CANNOTWRITE;
  ck->cksize = size;
  return MMSYSERR_NOERROR;
}

MMRESULT mmioClose(HMMIO h, UINT) {
  std::lock_guard lock(g_mmioLock);
  auto it = g_files.find(reinterpret_cast<UINT_PTR>(h));
  if (it == g_files.end()) return MMSYSERR_INVALHANDLE;
  BOOL ok = CloseHandle(it->second.file);
  // The entry goes even when closing the file failed, so the handle is invalid afterwards either
  // way.
  g_files.erase(it);
  return ok ? MMSYSERR_NOERROR : MMIOERR_CANNOTWRITE;
}
