// What the sound session needs from the client object: the site's sound
// camera and recorder family, and the sound callback. The client object
// implements it; tests plug in a recording host.
//
// Threads: called on the sound session's worker thread (SoundCamera,
// Sound) and on the caller's thread (IsNewerFamily, from Send).
#pragma once

#include "platform/base/wintypes.h"

namespace quorvel {

// The 32-byte record handed to the sound callback with code 30.
struct SoundBlock {
  BYTE* data;         // decoded 16-bit PCM at 8,000 Hz, valid during the call
  DWORD length;       // its bytes
  DWORD length2;      // the same
  DWORD reserved;
  DWORD g721;         // 1 for G.721 output
  BYTE zero[32 - sizeof(BYTE*) - 4 * sizeof(DWORD)];
};
static_assert(sizeof(SoundBlock) == 32);

class SoundHost {
 public:
  virtual ~SoundHost() = default;
  // The camera whose sound the site delivers (set by the sound mode); -1
  // for none.
  virtual int SoundCamera(int site) const = 0;
  // The recorder reported network version 1003 or above.
  virtual bool IsNewerFamily(int site) const = 0;
  // The sound callback: code 30 with the channel as value and a SoundBlock.
  virtual void Sound(int site, int code, int value, const BYTE* data, unsigned long length) = 0;
};

}  // namespace quorvel
