#include "mediacodec/pipeline_decode.h"

#include <cstring>
#include <new>

#include "mediacodec/mfx_report.h"
#include "mediacodec/output_loan.h"
#include "mediacodec/runtime_beside.h"
#include "platform/kernel/kernel_time.h"

namespace tamrix {
namespace {

constexpr mfxU16 kDecoderFrames = MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_DECODE | MFX_MEMTYPE_SYSTEM_MEMORY;
constexpr mfxU32 kDecodeSyncWaitMs = 60000;

mfxStatus Report(mfxStatus status, int line) { return Checked(status, kDecodeSource, line); }

}  // namespace

CPipeline_Decode::~CPipeline_Decode() { Close(); }

mfxStatus CPipeline_Decode::Init(const DecodeSettings* settings) {
  if (!settings) return MFX_ERR_NULL_PTR;
  if (m_session) Close();
  mfxStatus status = OpenRuntimeSession(settings->implementation, &m_session);
  if (status != MFX_ERR_NONE) return Report(status, 68);
  m_decoderCreated = true;
  m_params = {};
  m_params.mfx.CodecId = settings->codecId;
  m_outputColour = settings->colourFourCC;

  m_bitstreamBuffer.reset(new (std::nothrow) mfxU8[kBitstreamSize]);
  m_bitstream = {};
  if (!m_bitstreamBuffer) return Report(MFX_ERR_MEMORY_ALLOC, 107);
  m_bitstream.Data = m_bitstreamBuffer.get();
  m_bitstream.MaxLength = kBitstreamSize;
  return Report(SetOutputMemory(), 111);
}

mfxStatus CPipeline_Decode::Close() {
  m_bitstreamBuffer.reset();
  m_bitstream = {};
  if (m_decoderCreated && m_session) MFXVideoDECODE_Close(m_session);
  m_decoderCreated = false;
  FreeSurfaces();
  DeleteFrameAllocator();
  mfxStatus status = MFX_ERR_NONE;
  if (m_session) status = MFXClose(m_session);
  m_session = nullptr;
  m_params = {};
  m_frameRate = 0;
  m_lastWidth = m_lastHeight = 0;
  m_surfaceCameBack = m_surfaceKept = false;
  return status;
}

// The caller announced a new picture size, or the decoder met a larger
// one: the stored header belongs to the old stream, so it is forgotten and
// the next chunk reads the new one (and sets up surfaces and decoder for
// it). Starting again with the old header would meet the larger stream
// again and fail the same way on every chunk.
mfxStatus CPipeline_Decode::Restart() {
  if (!m_session) return MFX_ERR_NOT_INITIALIZED;
  mfxStatus status = MFXVideoDECODE_Close(m_session);
  if (status != MFX_ERR_NONE && status != MFX_ERR_NOT_INITIALIZED) return status;
  FreeSurfaces();
  m_params.mfx.FrameInfo = {};
  return SetOutputMemory();
}

mfxStatus CPipeline_Decode::RecoverDevice() { return MFX_ERR_NONE; }

mfxStatus CPipeline_Decode::SetOutputMemory() {
  if (!m_decoderCreated) return MFX_ERR_NULL_PTR;
  m_params.IOPattern = MFX_IOPATTERN_OUT_SYSTEM_MEMORY;
  return MFX_ERR_NONE;
}

mfxStatus CPipeline_Decode::CreateFrameAllocator() {
  m_allocator.reset(new (std::nothrow) SysMemFrameAllocator);
  if (!m_allocator) return MFX_ERR_MEMORY_ALLOC;
  if (!m_surfaceMemory) return m_allocator->Init(nullptr);
  SysMemAllocatorParams params;
  params.pBufferAllocator = m_surfaceMemory;
  return m_allocator->Init(&params);
}

mfxStatus CPipeline_Decode::AllocateSurfaces() {
  if (!m_allocator) return Report(MFX_ERR_NOT_INITIALIZED, 584);
  mfxFrameAllocRequest request{};
  mfxStatus status = MFXVideoDECODE_QueryIOSurf(m_session, &m_params, &request);
  if (status == MFX_WRN_PARTIAL_ACCELERATION) status = MFX_ERR_NONE;
  if (status != MFX_ERR_NONE) return Report(status, 568);

  // One surface is enough, whatever the decoder asks for: each picture is
  // written out before the next decode call.
  request = {};
  request.Info = m_params.mfx.FrameInfo;
  request.Type = kDecoderFrames;
  request.NumFrameMin = request.NumFrameSuggested = 1;
  status = m_allocator->AllocFrames(&request, &m_response);
  if (status != MFX_ERR_NONE) return Report(status, 584);

  m_surfaces.assign(1, mfxFrameSurface1{});
  m_surfaces[0].Info = m_params.mfx.FrameInfo;
  m_surfaces[0].Data.MemId = m_response.mids[0];
  return Report(m_allocator->LockFrame(m_response.mids[0], &m_surfaces[0].Data), 602);
}

void CPipeline_Decode::FreeSurfaces() {
  m_surfaces.clear();
  if (m_allocator && m_response.mids) m_allocator->FreeFrames(&m_response);
  m_response = {};
}

void CPipeline_Decode::DeleteFrameAllocator() { m_allocator.reset(); }

// Only once the runtime has given a picture back (lock count 0 after its
// sync point), and never after it kept one: a runtime that keeps its work
// surfaces as references must find them in the pipeline's own memory.
bool CPipeline_Decode::Lendable() const {
  return m_outputColour == MFX_FOURCC_NV12 && m_surfaceCameBack && !m_surfaceKept;
}

mfxFrameSurface1* CPipeline_Decode::FreeSurface() {
  for (mfxFrameSurface1& surface : m_surfaces)
    if (surface.Data.Locked == 0) return &surface;
  return nullptr;
}

mfxStatus CPipeline_Decode::AppendChunk(const DecodeChunkArgs& args) {
  if (!args.data) return Report(MFX_ERR_NULL_PTR, 159);
  if (args.length == 0) return Report(MFX_ERR_MORE_DATA, 159);
  if (m_bitstream.DataOffset != 0) {
    std::memmove(m_bitstream.Data, m_bitstream.Data + m_bitstream.DataOffset, m_bitstream.DataLength);
    m_bitstream.DataOffset = 0;
  }
  // A chunk that does not fit behind the data still held is refused whole.
  if (args.length > m_bitstream.MaxLength - m_bitstream.DataLength) return Report(MFX_ERR_NOT_ENOUGH_BUFFER, 159);
  std::memcpy(m_bitstream.Data + m_bitstream.DataLength, args.data, args.length);
  m_bitstream.DataLength += args.length;
  m_bitstream.FrameType = args.frameType;
  return MFX_ERR_NONE;
}

mfxStatus CPipeline_Decode::ReadHeader() {
  mfxStatus status = MFXVideoDECODE_DecodeHeader(m_session, &m_bitstream, &m_params);
  if (status != MFX_ERR_NONE) return Report(status, 167);
  const mfxFrameInfo& info = m_params.mfx.FrameInfo;
  m_frameRate = info.FrameRateExtD ? info.FrameRateExtN / info.FrameRateExtD : 0;
  if ((status = CreateFrameAllocator()) != MFX_ERR_NONE) return Report(status, 173);
  if ((status = AllocateSurfaces()) != MFX_ERR_NONE) return Report(status, 177);
  status = MFXVideoDECODE_Init(m_session, &m_params);
  if (status == MFX_WRN_PARTIAL_ACCELERATION) status = MFX_ERR_NONE;
  return Report(status, 182);
}

mfxStatus CPipeline_Decode::DecodeChunk(const DecodeChunkArgs& args) {
  if (!m_session || !m_bitstream.Data) return MFX_ERR_NOT_INITIALIZED;
  if (m_lastWidth && m_lastHeight && (args.width != m_lastWidth || args.height != m_lastHeight)) Restart();
  mfxStatus status = AppendChunk(args);
  if (status != MFX_ERR_NONE) return status;
  if (m_params.mfx.FrameInfo.FourCC == 0 && (status = ReadHeader()) != MFX_ERR_NONE) return status;
  if (args.outFrameRate) *args.outFrameRate = m_frameRate;
  m_lastWidth = args.width;
  m_lastHeight = args.height;
  return DecodeLoop(args);
}

// Waits for a picture and writes it out; what is left of the chunk is then
// dropped. A wait that fails ends the decoding with its status: a lost
// device must reach the caller, not pass as a chunk without a picture.
mfxStatus CPipeline_Decode::TakePicture(mfxFrameSurface1* out, mfxSyncPoint sync, const DecodeChunkArgs& args,
                                        bool dropRest) {
  const mfxStatus waited = MFXVideoCORE_SyncOperation(m_session, sync, kDecodeSyncWaitMs);
  if (waited != MFX_ERR_NONE) return waited;
  if (out && out->Data.Locked)
    m_surfaceKept = true;
  else
    m_surfaceCameBack = true;
  const mfxStatus written = WriteOutputPicture(out, args);
  if (written != MFX_ERR_NONE) return written;
  if (dropRest) m_bitstream.DataLength = 0;
  return MFX_ERR_NONE;
}

mfxStatus CPipeline_Decode::DecodeLoop(const DecodeChunkArgs& args) {
  mfxStatus status = MFX_ERR_NONE;
  mfxFrameSurface1* work = nullptr;
  int busy = 0;
  for (;;) {
    if (status < MFX_ERR_NONE && status != MFX_ERR_MORE_DATA && status != MFX_ERR_MORE_SURFACE) break;
    if (status == MFX_ERR_MORE_DATA) break;
    if (status == MFX_WRN_DEVICE_BUSY) {
      if (++busy > kBusyTries) return Report(MFX_ERR_DEVICE_FAILED, 295);
      Sleep(1);  // again into the same surface
    } else if (!(work = FreeSurface())) {
      return MFX_ERR_MEMORY_ALLOC;
    }
    mfxFrameSurface1* out = nullptr;
    mfxSyncPoint sync = nullptr;
    const OutputLoan loan(Lendable() ? work : nullptr, args.output);
    status = MFXVideoDECODE_DecodeFrameAsync(m_session, &m_bitstream, work, &out, &sync);
    if (status == MFX_ERR_NONE || (status > MFX_ERR_NONE && sync)) {
      const mfxStatus taken = TakePicture(out, sync, args, true);
      if (taken != MFX_ERR_NONE) {
        status = taken;
        break;
      }
    }
  }
  if (status == MFX_ERR_MORE_DATA || status == MFX_ERR_INCOMPATIBLE_VIDEO_PARAM) {
    // After a larger stream was met the bitstream holds its header, which
    // the next chunk reads: draining must not drop it.
    const bool incompatible = status == MFX_ERR_INCOMPATIBLE_VIDEO_PARAM;
    const mfxStatus drained = Drain(MFX_ERR_NONE, args, !incompatible);
    return incompatible ? status : drained;
  }
  if (status < MFX_ERR_NONE) return Report(status, 295);
  return Drain(status, args, true);
}

// Takes out the pictures the decoder still holds.
mfxStatus CPipeline_Decode::Drain(mfxStatus status, const DecodeChunkArgs& args, bool dropRest) {
  int busy = 0;
  while (status >= MFX_ERR_NONE || status == MFX_ERR_MORE_SURFACE) {
    if (status == MFX_WRN_DEVICE_BUSY) {
      if (++busy > kBusyTries) return Report(MFX_ERR_DEVICE_FAILED, 378);
      Sleep(5);
    } else {
      busy = 0;
    }
    mfxFrameSurface1* work = FreeSurface();
    if (!work) return MFX_ERR_MEMORY_ALLOC;
    mfxFrameSurface1* out = nullptr;
    mfxSyncPoint sync = nullptr;
    const OutputLoan loan(Lendable() ? work : nullptr, args.output);
    status = MFXVideoDECODE_DecodeFrameAsync(m_session, nullptr, work, &out, &sync);
    if (status == MFX_ERR_NONE || (status > MFX_ERR_NONE && sync)) {
      const mfxStatus taken = TakePicture(out, sync, args, dropRest);
      if (taken != MFX_ERR_NONE) return Report(taken, 378);
    }
  }
  if (status == MFX_ERR_MORE_DATA) return MFX_ERR_NONE;
  return Report(status, 378);
}

}  // namespace tamrix
