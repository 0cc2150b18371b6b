// Snapshot files: the JPEG writer and the information trailer appended
// behind a snapshot's JPEG end marker.
//
// The trailer, at e + 2 where e is the position of the last 0xFF 0xD9 pair
// (the file's length when there is none): "XX", two table indexes (0..19),
// two one-byte sums over the JPEG data, and the 444-byte
// SnapshotInfoRecord (key 1..9, the local time of saving, the frame's time
// and camera, an optional site name and text, and three facts of the
// Windows installation), numbers "spread" and texts scrambled with the key.
// A reader outside the program relies on this layout as it stands (the sums
// stop at the first end marker while the trailer follows the last; a text
// byte equal to 10 - key scrambles to 0 and reads back as 0).
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

inline constexpr int kSnapshotRecordSize = 444;
inline constexpr int kSnapshotTrailerSize = 6 + kSnapshotRecordSize;

// Writes `width` x `height` 24-bit pixels as a JPEG file at the Windows
// path `path`, quality 80. Mode 0: B, G, R rows top row first. Mode 1: the
// first 3 bytes are skipped and the rest are Y, Cb, Cr rows bottom row
// first. 0 written; 1 when the library failed (ijlInit's failure is printed
// to standard output) or `size` does not hold the picture (in mode 1
// after its 3 skipped bytes).
int WriteJpegFile(const BYTE* pixels, int size, int width, int height, int mode, const char* path);

// Appends the trailer to the JPEG file at the Windows path `path` (see
// above); `frameTimeText` is "year,month,day,hour,minute,second". The key
// and the table indexes are drawn from the C library's generator seeded
// with the current time. A missing, unreadable or empty file, and one that
// already carries a trailer ("X" and more than 8 bytes after the last end
// marker), are left as they are. Returns 1.
int AppendSnapshotInfo(const char* path, short cameraNumber, const char* siteName, const char* frameTimeText,
                       const char* text);

// "Spreads" a value with `digits` digits of the key: 0 stays 0, any other v
// becomes v + key * 11...1 (`digits` ones).
int SpreadValue(int value, int key, int digits);
