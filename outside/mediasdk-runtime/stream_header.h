// Finding and reading the sequence header of an elementary stream: the AVC
// sequence parameter set, the MPEG-2 sequence header with its extension,
// and the VC-1 advanced-profile sequence header. The header gives what a
// decoder must know before its first picture: the frame size (aligned to
// 16, or 32 for interlaced streams), the visible part of it, the frame
// rate, the profile and the level.
//
// Only 8-bit 4:2:0 streams are decodable into NV12; any other is
// reported as Unsupported. VC-1 simple and main profile streams carry no
// start codes, so no header is ever found in them.
//
// Pure functions over bytes; no state, thread-safe.
#pragma once

#include <cstddef>

#include <mfxvideo.h>

namespace mfxsw {

struct StreamHeader {
  mfxU16 width = 0, height = 0;  // coded frame, aligned
  mfxU16 cropX = 0, cropY = 0, cropW = 0, cropH = 0;
  mfxU32 frameRateN = 0, frameRateD = 0;
  mfxU16 profile = 0, level = 0;
  mfxU16 picStruct = MFX_PICSTRUCT_PROGRESSIVE;
};

enum class HeaderScan {
  Found,        // `offset` is where the header's start code begins
  Incomplete,   // a header begins at `offset` but the data ends inside it
  Absent,       // no header in the data
  Unsupported,  // a header at `offset` describes a stream not decodable to NV12
};

struct HeaderSearch {
  HeaderScan result = HeaderScan::Absent;
  size_t offset = 0;
  StreamHeader header;
};

// Searches `data` for the first sequence header of the codec
// (MFX_CODEC_AVC, MFX_CODEC_MPEG2 or MFX_CODEC_VC1; other codecs find
// nothing).
HeaderSearch FindSequenceHeader(mfxU32 codecId, const mfxU8* data, size_t size);

// Fills the frame information, profile and level of `params` from a header
// (FourCC NV12, 4:2:0).
void ToVideoParam(const StreamHeader& header, mfxVideoParam* params);

}  // namespace mfxsw
