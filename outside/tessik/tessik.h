// Tessik, the recorder's shared-memory library, as a FAKE: the recorder
// (Halbrek) lies outside the system and is not here, so this library
// stands in for both of its sides. The camera page (program mode 3) reads
// the recorder's current encoded frame of a camera with
// Tesk_ReadCurrentEncodeInfoEx; tests play the recorder with
// Tesk_WriteCurrentFrame.
//
// One POSIX shared-memory segment per camera (shm_open), named after the
// system root (DVR_ROOT) and the camera, so that tests and roots never
// meet: a header (sequence number, the 40-byte encode record) and the
// frame's bytes.
//
// Encode record (40 bytes) as the reader gets it: u32 status at 16 (0 a
// picture present), u8 codec at 20 (6 MPEG-4, 9 JPEG), u16 width at 22,
// u16 height at 24, u32 length at 32; the rest 0. The length is the one the
// writer declared; the bytes copied are at most what was written and what
// the reader's buffer holds.
//
// Threads: any; each call opens, maps and unmaps the segment.
#pragma once

#include <cstdint>

extern "C" {

inline constexpr int kTessikInfoSize = 40;

// The camera's current frame into `info` (40 bytes) and `frame` (up to
// `frameSize` bytes). 1 when a frame was read: a frame written since this
// process last read the camera, or any current frame when `reread` is 1
// (which leaves it unread: the next read without the flag gets it again);
// 0 otherwise (also for a camera outside 0..31 or no segment).
int Tesk_ReadCurrentEncodeInfoEx(int camera, int reread, std::uint8_t* info, std::uint8_t* frame, int frameSize,
                                 int reserved1, int reserved2);

// The recorder's side: makes `data` (dataLength bytes, at most the shared
// frame buffer's 1,244,260) the camera's current frame, with the record's
// status, codec, size and the declared length (which may differ from the
// bytes written, as a damaged record would). 1 done, 0 refused.
int Tesk_WriteCurrentFrame(int camera, int status, int codec, int width, int height, const std::uint8_t* data,
                           int dataLength, int declaredLength);

// Removes the camera's segment (tests clean up with it).
void Tesk_RemoveCamera(int camera);

// How many frames Tesk_ReadCurrentEncodeInfoEx handed out in this process.
int Tesk_ReadCount();

}
