/*
 * Points a surface's planes at the caller's buffer on construction and puts its own planes back in
 * End, which the destructor also calls. A null surface_ means no loan is running, so a second End
 * does nothing.
 */
#include "mediacodec/output_loan.h"

#include <cstdint>
#include <cstring>

namespace tamrix {
namespace {

std::size_t LoanedSurfacePitch(const mfxFrameData& data) { return (std::size_t{data.PitchHigh} << 16) | data.PitchLow; }

// The surface's own planes are the packed layout of a caller's NV12
// picture at the frame size.
bool PackedLikeTheCallers(const mfxFrameSurface1& surface) {
  const mfxFrameData& data = surface.Data;
  const std::size_t width = surface.Info.Width, height = surface.Info.Height;
  return width && height && width % 2 == 0 && height % 2 == 0 && data.Y && data.UV && LoanedSurfacePitch(data) == width &&
         data.UV == data.Y + width * height;
}

}  // namespace

OutputLoan::OutputLoan(mfxFrameSurface1* surface, mfxU8* output) {
  if (!surface || !output || surface->Data.Locked || !PackedLikeTheCallers(*surface)) return;
  if (reinterpret_cast<std::uintptr_t>(output) % kAlignment) return;
  surface_ = surface;
  ownY_ = surface->Data.Y;
  ownUV_ = surface->Data.UV;
  surface->Data.Y = output;
  // The planes are packed, so this offset is the luma size: 1920 x 1088 puts UV 2088960 bytes
  // after Y.
  surface->Data.UV = output + (ownUV_ - ownY_);
}

OutputLoan::~OutputLoan() { End(); }

bool OutputLoan::End() {
  if (!surface_) return false;
  mfxFrameData& data = surface_->Data;
  const bool kept = data.Locked != 0;
  // The copy must come before the pointers are restored, while data.Y and data.UV still lead to
  // the caller's buffer.
  if (kept) {
    const std::size_t luma = static_cast<std::size_t>(ownUV_ - ownY_);
    std::memcpy(ownY_, data.Y, luma);
    std::memcpy(ownUV_, data.UV, luma / 2);
  }
  data.Y = ownY_;
  data.UV = ownUV_;
  surface_ = nullptr;
  return kept;
}

}  // namespace tamrix
