// Writing RIFF files: chunks are opened with a size of 0 and given their
// true size when they are ascended, so a file is a valid RIFF file once
// every chunk is ascended.
#include <cstring>
#include <map>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/files/file_api.h"
#include "platform/sound/mmsystem.h"

namespace {

struct RiffFile {
  HANDLE file = nullptr;
  // Where the next append goes, kept apart from the system file pointer: patching a size field
  // moves that pointer but leaves this value alone.
  DWORD position = 0;
};

// Guards the map and the entries that Find points into, so each call holds it until its last use
// of the entry.
std::mutex g_lock;
std::map<UINT_PTR, RiffFile> g_files;
// Raised before use, so the first handle is 0x9001. Since it counts up, a closed handle isn't
// mistaken for a later file.
UINT_PTR g_next = 0x9000;

RiffFile* Find(HMMIO h) {
  auto it = g_files.find(reinterpret_cast<UINT_PTR>(h));
  return it == g_files.end() ? nullptr : &it->second;
}

// Seeks before each write, which lets mmioAscend go back to a size field without disturbing later
// appends. A short write counts as failure.
bool WriteAt(RiffFile* f, DWORD at, const void* data, DWORD length) {
  if (SetFilePointer(f->file, static_cast<LONG>(at), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  DWORD written = 0;
  return WriteFile(f->file, data, length, &written, nullptr) && written == length;
}

// Stores the low byte first whatever the host's byte order: 101 becomes 65 00 00 00 in hex.
void PutDword(BYTE* at, DWORD v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

HMMIO mmioOpen(LPSTR path, LPMMIOINFO, DWORD flags) {
  if (!path || !(flags & MMIO_CREATE) || !(flags & (MMIO_WRITE | MMIO_READWRITE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE file = CreateFile(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  std::lock_guard lock(g_lock);
  UINT_PTR id = ++g_next;
  g_files[id] = RiffFile{file, 0};
  return reinterpret_cast<HMMIO>(id);
}

MMRESULT mmioCreateChunk(HMMIO h, LPMMCKINFO ck, UINT flags) {
  std::lock_guard lock(g_lock);
  RiffFile* f = Find(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  if (!ck) return MMSYSERR_INVALPARAM;
  bool form = flags & (MMIO_CREATERIFF | MMIO_CREATELIST);
  if (flags & MMIO_CREATERIFF) ck->ckid = mmioFOURCC('R', 'I', 'F', 'F');
  if (flags & MMIO_CREATELIST) ck->ckid = mmioFOURCC('L', 'I', 'S', 'T');
  BYTE head[12];
  PutDword(head, ck->ckid);
  PutDword(head + 4, 0);
  PutDword(head + 8, ck->fccType);
  // The form type is always put into `head`, but a plain chunk writes just the first 8 bytes and
  // so leaves it out.
  DWORD length = form ? 12 : 8;
  if (!WriteAt(f, f->position, head, length)) return MMIOERR_CANNOTWRITE;
  // Points past id and size, even for RIFF and LIST, so their form type counts towards the chunk's
  // size.
  ck->dwDataOffset = f->position + 8;
  ck->cksize = form ? 4 : 0;
  f->position += length;
  return MMSYSERR_NOERROR;
}

LONG mmioWrite(HMMIO h, const char* data, LONG length) {
  std::lock_guard lock(g_lock);
  RiffFile* f = Find(h);
  if (!f || length < 0 || (!data && length > 0)) return -1;
  if (length == 0) return 0;
  if (!WriteAt(f, f->position, data, static_cast<DWORD>(length))) return -1;
  // Moves on after a complete write only, so a retry after a failure overwrites the partial bytes.
  f->position += static_cast<DWORD>(length);
  return length;
}

MMRESULT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT) {
  std::lock_guard lock(g_lock);
  RiffFile* f = Find(h);
  if (!f) return MMSYSERR_INVALHANDLE;
  // Keeps both subtractions below from wrapping, and turns away a zeroed `ck` that mmioCreateChunk
  // never filled.
  if (!ck || ck->dwDataOffset < 8 || f->position < ck->dwDataOffset) return MMSYSERR_INVALPARAM;
  DWORD size = f->position - ck->dwDataOffset;
  // `size` was taken before the pad, so 101 bytes are recorded as 101 while the position moves
  // 102; the enclosing chunk does count the pad.
  if (size & 1) {  // chunks are padded to an even length
    BYTE zero = 0;
    if (!WriteAt(f, f->position, &zero, 1)) return MMIOERR_CANNOTWRITE;
    ++f->position;
  }
  BYTE field[4];
  PutDword(field, size);
  if (!WriteAt(f, ck->dwDataOffset - 4, field, 4)) return MMIOERR_CANNOTWRITE;
  ck->cksize = size;
  return MMSYSERR_NOERROR;
}

MMRESULT mmioClose(HMMIO h, UINT) {
  std::lock_guard lock(g_lock);
  auto it = g_files.find(reinterpret_cast<UINT_PTR>(h));
  if (it == g_files.end()) return MMSYSERR_INVALHANDLE;
  BOOL ok = CloseHandle(it->second.file);
  // The entry goes even when CloseHandle fails, so the handle can't be closed twice.
  g_files.erase(it);
  return ok ? MMSYSERR_NOERROR : MMIOERR_CANNOTWRITE;
}
