// The decode pipeline: one Media SDK session that decodes a compressed
// stream (AVC, MPEG-2 or VC-1) arriving in chunks into one system-memory
// surface, and writes each decoded picture into the caller's buffer in the
// colour layout the caller asked for.
//
// The runtime writes into the pipeline's own surface, laid out by the
// frame allocator (pitch and height rounded up to 32), and the picture is
// then converted or copied into the caller's buffer. NV12 is the surface's
// own layout: where the caller's packed buffer is byte for byte the layout
// the allocator gives the surface, it is lent to the runtime as the
// surface's planes (output_loan.h), so the decoder writes the picture
// straight into it. Elsewhere a runtime may write whole rows at its pitch,
// for which the caller's buffer has no room, and NV12 is copied out too.
//
// Results are Media SDK statuses (0 done, negative errors, positive
// warnings); errors are also reported on the standard output
// (mfx_report.h). The pipeline keeps its session after an error: the
// exported functions decide on a reset.
//
// Ownership: the pipeline owns its session, bitstream buffer, allocator and
// surfaces. Threads: one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <mfxvideo.h>

#include "mediacodec/frame_allocator.h"
#include "mediacodec/pipeline.h"

namespace tamrix {

// What Init needs, converted from the caller's XarnCodecParams.
struct DecodeSettings {
  mfxU32 codecId = 0;       // MFX_CODEC_AVC, MFX_CODEC_MPEG2 or MFX_CODEC_VC1
  mfxIMPL implementation = 0;
  mfxU32 colourFourCC = 0;  // layout written to the caller
};

// One chunk, as the caller's XarnDecodeFrame gives it.
struct DecodeChunkArgs {
  const mfxU8* data = nullptr;
  mfxU32 length = 0;
  mfxU16 frameType = 0;
  mfxU16 width = 0, height = 0;  // what the caller expects
  mfxU8* output = nullptr;
  mfxU16* outWidth = nullptr;
  mfxU16* outHeight = nullptr;
  mfxU32* outColourType = nullptr;
  mfxU32* outFrameRate = nullptr;
};

class CPipeline_Decode : public CPipeline {
 public:
  static constexpr mfxU32 kBitstreamSize = 0x80000;

  CPipeline_Decode() = default;
  ~CPipeline_Decode() override;

  // Opens the session (asking for API 1.0), readies the decoder and the
  // bitstream buffer. A pipeline already open is closed first. -2 without
  // settings.
  virtual mfxStatus Init(const DecodeSettings* settings);
  // The status of closing the session (0 when none was open).
  mfxStatus Close() override;
  // Appends one chunk behind the data still held and decodes it; the first
  // chunk (and the first after Restart) reads the stream header. A change
  // of the caller's width or height restarts the decoder first. The
  // caller's buffer receives the last picture the chunk completed, and the
  // frame rate is written once the header is known. -2 without data, -10
  // for an empty chunk, -5 for a chunk that does not fit behind the held
  // data (which stays), -3 for an unknown output colour (after decoding),
  // -14 when the stream grew larger than its header said (the caller
  // restarts).
  virtual mfxStatus DecodeChunk(const DecodeChunkArgs& args);
  // Closes the decoder and its surfaces and forgets the stream header: the
  // next chunk reads the header again and sets them up anew. The data held
  // in the bitstream stays.
  virtual mfxStatus Restart();
  // There is nothing to recover on this device: 0.
  virtual mfxStatus RecoverDevice();
  virtual mfxStatus SetOutputMemory();
  virtual mfxStatus CreateFrameAllocator();
  virtual mfxStatus AllocateSurfaces();
  virtual void FreeSurfaces();
  virtual void DeleteFrameAllocator();

  // Writes a decoded NV12 surface at its frame size (Info.Width x
  // Info.Height from its first row and column, the crop ignored: a 1080-line
  // stream gives 1088 lines) to `args.output` in the output colour, rows and
  // planes packed without gaps, and reports that frame size and the colour
  // type. The caller's buffer must hold the layout at the
  // frame size: width x height x 3 / 2 bytes for NV12 and YV12, x 2 for
  // YUY2 and UYVY, x 3 for RGB3 (frame sizes are even; an odd one has
  // chroma planes of (width + 1) / 2 by (height + 1) / 2 samples and NV12
  // chroma rows of 2 * ((width + 1) / 2) bytes). -2 without surface, planes
  // or output, -3 for an output colour other than NV12, YV12, YUY2, UYVY and
  // RGB3.
  mfxStatus WriteOutputPicture(const mfxFrameSurface1* surface, const DecodeChunkArgs& args) const;

  // For tests: where the surfaces' memory comes from (the frame
  // allocator's own buffers when null). Not owned; set before the first
  // chunk and kept alive as long as the pipeline.
  void SetSurfaceMemory(MFXBufferAllocator* memory) { m_surfaceMemory = memory; }
  // For tests: the state a reset must restore.
  bool IsOpen() const { return m_session != nullptr; }
  const mfxBitstream& Bitstream() const { return m_bitstream; }
  const mfxFrameSurface1* Surface() const { return m_surfaces.empty() ? nullptr : &m_surfaces[0]; }

 private:
  mfxFrameSurface1* FreeSurface();
  bool Lendable() const;
  mfxStatus AppendChunk(const DecodeChunkArgs& args);
  mfxStatus ReadHeader();
  mfxStatus DecodeLoop(const DecodeChunkArgs& args);
  mfxStatus TakePicture(mfxFrameSurface1* out, mfxSyncPoint sync, const DecodeChunkArgs& args, bool dropRest);
  mfxStatus Drain(mfxStatus status, const DecodeChunkArgs& args, bool dropRest);

  mfxU16 m_lastWidth = 0, m_lastHeight = 0;
  mfxU32 m_frameRate = 0;
  mfxU32 m_outputColour = MFX_FOURCC_YV12;
  std::unique_ptr<mfxU8[]> m_bitstreamBuffer;
  mfxBitstream m_bitstream{};
  mfxSession m_session = nullptr;
  bool m_decoderCreated = false;
  mfxVideoParam m_params{};
  std::unique_ptr<SysMemFrameAllocator> m_allocator;
  MFXBufferAllocator* m_surfaceMemory = nullptr;
  std::vector<mfxFrameSurface1> m_surfaces;
  mfxFrameAllocResponse m_response{};
  // What the runtime did with the surfaces of the pictures it gave out:
  // handed back (lock count 0) or kept as a reference.
  bool m_surfaceCameBack = false, m_surfaceKept = false;
};

}  // namespace tamrix
