// Ambrix, the megapixel viewer's shared-memory library, as a stand-in:
// the caption by which the viewer window of one owner window and tile
// position is found, and the shared memory through which the owner hands
// that viewer a picture.
//
// The shared memory is a POSIX shared-memory object named after the system
// root, the owner's window handle and the position (SharedMemoryName). It
// holds four blocks in order, each after its size as a 32-bit
// little-endian number: the 248-byte picture header, an 80-byte block, the
// pixels and a 5,120-byte block. The writer creates the object when the
// viewer has not, and sizes it to what it writes. Thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

inline constexpr int kAmbrelHeaderSize = 248;
inline constexpr int kAmbrelBlockSize = 80;
inline constexpr int kAmbrelTrailerSize = 5120;
inline constexpr int kAmbrelCaptionSize = 100;

// Fills `caption` (at least kAmbrelCaptionSize bytes) with the viewer
// window's caption for `owner` and `position`; FALSE for a null buffer or
// owner.
BOOL Ambrel_MakeProgramCaption(char* caption, HWND owner, int position);

// Writes the four blocks for `owner` and `position`; nonzero when written,
// 0 for a null block, a negative position or a shared memory that cannot
// be opened or sized.
int Ambrel_WriteShareMemory(HWND owner, int position, const void* header, const void* block, const void* pixels,
                            DWORD pixelSize, const void* trailer, int reserved);

namespace ambrix {

// "/dvr-ambrix-<root hash>-<owner>-<position>".
std::string SharedMemoryName(HWND owner, int position);

// What a viewer reads back: the four blocks; false when the object does not
// exist or is not laid out as above.
struct SharedPicture {
  std::vector<std::uint8_t> header, block, pixels, trailer;
};
bool ReadSharedMemory(HWND owner, int position, SharedPicture* picture);

// Creates the (empty) object as a viewer does before it reports it.
bool CreateSharedMemory(HWND owner, int position);
// Removes the object; a viewer does so when it ends.
void RemoveSharedMemory(HWND owner, int position);

}  // namespace ambrix
