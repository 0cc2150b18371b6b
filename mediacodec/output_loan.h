// The caller's NV12 buffer lent to the runtime as a work surface's planes
// for one decode call, so that the decoder writes the picture where the
// caller wants it and the picture is not passed over a second time (the
// copy out of the surface was a whole extra pass over every picture, the
// one cost beyond decoding that a decoder writing straight into the
// caller's buffer does not have).
//
// Lent only where the runtime sees nothing it would not see in the
// pipeline's own surface:
// - the surface's own planes, as the frame allocator laid them out, are the
//   caller's packed layout: pitch = frame width, the chroma plane right
//   behind frame-height luma rows. Every row the runtime may write at its
//   pitch, and the padding the allocator gives, then lie inside the
//   caller's width x height x 3 / 2 bytes (a 1080-line stream's frame of
//   1920 x 1088, D1, CIF; not a 720-wide frame laid out at a pitch of 736);
// - the buffer is aligned to kAlignment, as the allocator's own planes are;
// - the surface is free (lock count 0).
//
// When the loan ends, before the pipeline returns to its caller, the
// surface gets its own planes back. A runtime may keep a work surface as a
// reference (lock count above 0 once its picture is out): the picture is
// then copied into the own planes first, so that the reference lives on in
// the pipeline's memory and not in a buffer the caller may overwrite, and
// Kept() says so (the pipeline then lends no more).
//
// Threads: the pipeline's. Not copyable; lives for one decode call.
#pragma once

#include <cstddef>

#include <mfxvideo.h>

namespace tamrix {

class OutputLoan {
 public:
  static constexpr std::size_t kAlignment = 16;

  // Lends `output` to `surface` when it may; a null surface or output lends
  // nothing.
  OutputLoan(mfxFrameSurface1* surface, mfxU8* output);
  ~OutputLoan();
  OutputLoan(const OutputLoan&) = delete;
  OutputLoan& operator=(const OutputLoan&) = delete;

  bool Lent() const { return surface_ != nullptr; }
  // Ends the loan now (the destructor then does nothing more); whether the
  // runtime kept the surface.
  bool End();

 private:
  mfxFrameSurface1* surface_ = nullptr;
  mfxU8* ownY_ = nullptr;
  mfxU8* ownUV_ = nullptr;
};

}  // namespace tamrix
