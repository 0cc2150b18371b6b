/*
 * Encodes pictures through one Media SDK session whose encoder, surfaces and task pool are rebuilt
 * together. Init opens the session and allocator and fills m_params, then ResetMFXComponents
 * allocates surfaces, starts the encoder and prepares the tasks from those parameters. EncodeFrame
 * takes a task and an unlocked surface, loads the picture, submits it and then empties the task
 * pool towards the caller's buffer. Close tears things down in dependency order, with the session
 * last.
 */
#include "mediacodec/pipeline_encode.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "mediacodec/mfx_report.h"
#include "mediacodec/runtime_beside.h"
#include "mediacodec/xarn_log.h"
#include "platform/kernel/kernel_time.h"

namespace tamrix {
namespace {

constexpr mfxU16 kEncoderFrames = MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_ENCODE | MFX_MEMTYPE_SYSTEM_MEMORY;
constexpr mfxU32 kSurfaceWaitMs = 250000;

// The numbers callers pass are fixed literals, not __LINE__, so moving code does not change what
// is reported; 959, for one, serves two returns in AllocateSurfaces.
mfxStatus Report(mfxStatus status, int line) { return Checked(status, kEncodeSource, line); }
// Integer division rounds up to a multiple of `to`: 1080 to 16 gives 1095 / 16 * 16 = 1088, and
// 240 to 32 gives 271 / 32 * 32 = 256. The result must fit 16 bits.
mfxU16 AlignUp(mfxU32 value, mfxU32 to) { return static_cast<mfxU16>((value + to - 1) / to * to); }

}  // namespace

CPipeline_Encode::~CPipeline_Encode() { Close(); }

// A failure after the session has opened leaves it open; the next Init, Close or the destructor
// releases it.
mfxStatus CPipeline_Encode::Init(const EncodeSettings* settings) {
  if (!settings) return MFX_ERR_NULL_PTR;
  if (m_session) Close();
  mfxStatus status = OpenRuntimeSession(settings->implementation, &m_session);
  if (status != MFX_ERR_NONE) return Report(status, 101);
  m_colourFourCC = settings->colourFourCC;
  if ((status = CreateFrameAllocator()) != MFX_ERR_NONE) return Report(status, 109);
  if ((status = SetEncodeParams(settings)) != MFX_ERR_NONE) return Report(status, 113);
  if ((status = SetResizeParams(settings)) != MFX_ERR_NONE) return Report(status, 116);
  // Must be set before ResetMFXComponents, which refuses to run without it.
  m_encoderCreated = true;
  // No resize stage: the destination size always equals the source size.
  m_taskCount = 1;
  if ((status = ResetMFXComponents()) != MFX_ERR_NONE) return Report(status, 145);
  WriteXarnLog(kXarnLogPath, "CPipeline_Encode::Init\n");
  return MFX_ERR_NONE;
}

mfxStatus CPipeline_Encode::Close() {
  if (m_encoderCreated && m_session) MFXVideoENCODE_Close(m_session);
  const bool wasOpen = m_session != nullptr;
  m_encoderCreated = false;
  // Surfaces go before the allocator, because FreeSurfaces needs it to give their memory back. The
  // session outlives the encoder and the task pool, which were set up with it.
  FreeSurfaces();
  DeleteFrameAllocator();
  m_taskPool.Close();
  FreeResizeFilters();
  if (m_session) MFXClose(m_session);
  m_session = nullptr;
  if (wasOpen) WriteXarnLog(kXarnLogPath, "CPipeline_Encode::Close\n");
  return MFX_ERR_NONE;
}

mfxStatus CPipeline_Encode::SetEncodeParams(const EncodeSettings* s) {
  if (!s) return MFX_ERR_NULL_PTR;
  mfxInfoMFX& mfx = m_params.mfx;
  const mfxU16 previousMax = mfx.MaxKbps;
  mfx.CodecId = s->codecId;
  mfx.TargetUsage = s->targetUsage;
  mfx.EncodedOrder = 0;
  mfx.RateControlMethod = MFX_RATECONTROL_VBR;
  mfx.TargetKbps = s->bitrateKbps;
  mfx.InitialDelayInKB = s->bitrateKbps / 2;
  // Saturated like the bitrate: the field holds 16 bits.
  mfx.MaxKbps = static_cast<mfxU16>(std::min(s->bitrateKbps + 0.2 * previousMax, 65535.0));
  const FrameRateRatio ratio = FrameRateToRatio(s->frameRate);
  mfx.FrameInfo.FrameRateExtN = ratio.numerator;
  mfx.FrameInfo.FrameRateExtD = ratio.denominator;
  mfx.GopPicSize = s->gopPicSize;
  mfx.GopRefDist = s->gopRefDist;
  m_params.IOPattern = MFX_IOPATTERN_IN_SYSTEM_MEMORY;
  mfx.FrameInfo.ChromaFormat = MFX_CHROMAFORMAT_YUV420;
  mfx.FrameInfo.FourCC = MFX_FOURCC_NV12;
  mfx.FrameInfo.PicStruct = s->picStruct;
  mfx.FrameInfo.Width = AlignUp(s->dstWidth, 16);
  // Pictures that are not progressive need a height in multiples of 32, so that each field has
  // whole 16-row macroblocks. The crop fields below keep the visible size: 240 rows become a
  // 256-row frame with CropH 240.
  mfx.FrameInfo.Height = AlignUp(s->dstHeight, s->picStruct == MFX_PICSTRUCT_PROGRESSIVE ? 16 : 32);
  mfx.FrameInfo.CropX = mfx.FrameInfo.CropY = 0;
  mfx.FrameInfo.CropW = s->dstWidth;
  mfx.FrameInfo.CropH = s->dstHeight;
  return MFX_ERR_NONE;
}

mfxStatus CPipeline_Encode::SetResizeParams(const EncodeSettings* s) {
  if (!s) return MFX_ERR_NULL_PTR;
  return SetResizeFilters();
}

mfxStatus CPipeline_Encode::SetResizeFilters() {
  m_disabledFilters = {MFX_EXTBUFF_VPP_DENOISE, MFX_EXTBUFF_VPP_SCENE_ANALYSIS, MFX_EXTBUFF_VPP_DETAIL,
                       MFX_EXTBUFF_VPP_PROCAMP};
  return MFX_ERR_NONE;
}

void CPipeline_Encode::FreeResizeFilters() { m_disabledFilters.clear(); }

mfxStatus CPipeline_Encode::CreateFrameAllocator() {
  // The nothrow form gives a null pointer on exhaustion, so the failure leaves as a status instead
  // of an exception.
  m_allocator.reset(new (std::nothrow) SysMemFrameAllocator);
  if (!m_allocator) return MFX_ERR_MEMORY_ALLOC;
  return m_allocator->Init(nullptr);
}

void CPipeline_Encode::DeleteFrameAllocator() { m_allocator.reset(); }

mfxStatus CPipeline_Encode::ResetMFXComponents() {
  if (!m_encoderCreated || !m_session) return MFX_ERR_NOT_INITIALIZED;
  mfxStatus status = MFXVideoENCODE_Close(m_session);
  // On the first pass through Init no encoder is running yet, so MFX_ERR_NOT_INITIALIZED is
  // expected here.
  if (status != MFX_ERR_NONE && status != MFX_ERR_NOT_INITIALIZED) return Report(status, 163);
  FreeSurfaces();
  m_taskPool.Close();
  if ((status = AllocateSurfaces()) != MFX_ERR_NONE) return Report(status, 180);
  status = MFXVideoENCODE_Init(m_session, &m_params);
  // Partial acceleration is only a warning that some work runs in software. Other warnings are
  // returned like errors and stop the reset.
  if (status != MFX_ERR_NONE && status != MFX_WRN_PARTIAL_ACCELERATION) return Report(status, 184);
  // Four bytes for each pixel of the aligned frame: 352 x 288 gives 405,504. EnlargeBitstream
  // handles a frame that needs more.
  const mfxU32 bufferSize = 4u * m_params.mfx.FrameInfo.Width * m_params.mfx.FrameInfo.Height;
  if ((status = m_taskPool.Init(m_session, m_taskCount, bufferSize)) != MFX_ERR_NONE) return Report(status, 195);
  WriteXarnLog(kXarnLogPath, "CPipeline_Encode::ResetMFXComponents\n");
  return MFX_ERR_NONE;
}

mfxStatus CPipeline_Encode::AllocateSurfaces() {
  if (!m_allocator) return Report(MFX_ERR_NOT_INITIALIZED, 959);
  mfxFrameAllocRequest request{};
  mfxStatus status = MFXVideoENCODE_QueryIOSurf(m_session, &m_params, &request);
  if (status < MFX_ERR_NONE) return Report(status, 927);
  // The query serves only to check that the encoder accepts the parameters; its suggested frame
  // count is dropped and one frame is requested.
  request = {};
  request.Info = m_params.mfx.FrameInfo;
  request.Type = kEncoderFrames;
  request.NumFrameMin = request.NumFrameSuggested = 1;
  if ((status = m_allocator->AllocFrames(&request, &m_response)) != MFX_ERR_NONE) return Report(status, 959);
  m_surfaces.assign(m_response.NumFrameActual, mfxFrameSurface1{});
  for (mfxU16 i = 0; i < m_response.NumFrameActual; ++i) {
    m_surfaces[i].Info = m_params.mfx.FrameInfo;
    m_surfaces[i].Data.MemId = m_response.mids[i];
    // Locking fills in the plane pointers that LoadPicture writes through. The frames stay locked
    // here until FreeSurfaces.
    status = m_allocator->LockFrame(m_response.mids[i], &m_surfaces[i].Data);
    if (status != MFX_ERR_NONE) return Report(status, 996);
  }
  return MFX_ERR_NONE;
}

void CPipeline_Encode::FreeSurfaces() {
  m_surfaces.clear();
  if (m_allocator && m_response.mids) m_allocator->FreeFrames(&m_response);
  // Clearing the response makes a second call harmless, since `mids` is then null.
  m_response = {};
}

mfxFrameSurface1* CPipeline_Encode::WaitForFreeSurface() {
  // The runtime keeps Locked above zero while it uses a surface. The scan comes before the limit
  // check, so the last sleep is still followed by one more look. Time is counted in sleeps of 10,
  // 25,000 at most, and an empty surface list waits just as long before giving null.
  for (mfxU32 waited = 0;; waited += 10) {
    for (mfxFrameSurface1& surface : m_surfaces)
      if (surface.Data.Locked == 0) return &surface;
    if (waited >= kSurfaceWaitMs) return nullptr;
    Sleep(10);
  }
}

mfxStatus CPipeline_Encode::EncodeFrame(const mfxU8* picture, mfxU32, mfxU32, mfxU8* output, mfxU32* outLength,
                                        mfxU32* outFrameType) {
  // A call that produces nothing must not leave the previous frame's
  // length for the caller to read.
  if (outLength) *outLength = 0;
  if (!m_encoderCreated || !m_session) return MFX_ERR_NOT_INITIALIZED;
  EncTask* task = nullptr;
  mfxStatus status = m_taskPool.GetFreeTask(&task, output, outLength, outFrameType);
  if (status != MFX_ERR_NONE) return status;
  mfxFrameSurface1* surface = WaitForFreeSurface();
  if (!surface) return Report(MFX_ERR_MEMORY_ALLOC, 254);
  if ((status = LoadPicture(picture, surface)) != MFX_ERR_NONE) return status;

  for (int busy = 0;;) {
    status = MFXVideoENCODE_EncodeFrameAsync(m_session, nullptr, surface, &task->bitstream, &task->syncPoint);
    // A warning that comes with a sync point means the work was accepted, so submitting again
    // would encode the picture twice.
    if (status > MFX_ERR_NONE && task->syncPoint) break;
    if (status == MFX_WRN_DEVICE_BUSY) {
      // The count covers the whole picture: kBusyTries busy answers are waited out, and the next
      // one fails the frame.
      if (++busy > kBusyTries) return Report(MFX_ERR_DEVICE_FAILED, 519);
      Sleep(1);
      continue;
    }
    if (status > MFX_ERR_NONE) continue;
    if (status == MFX_ERR_NOT_ENOUGH_BUFFER) {
      // The same surface and task are submitted again, now with room for the output.
      if ((status = EnlargeBitstream(task)) != MFX_ERR_NONE) return Report(status, 371);
      continue;
    }
    if (status == MFX_ERR_NONE) break;
    WriteXarnLog(kXarnLogPath, "Internal Error2!!\n");
    WriteXarnLog(kXarnLogPath, "Internal Error3!!\n");
    // The encoder took the picture but has no output yet. This is no error: the pool is still
    // drained and the length stays 0 if nothing is finished.
    if (status == MFX_ERR_MORE_DATA) break;
    return Report(status, 519);
  }

  // Waits for submitted tasks until the pool answers MFX_ERR_NOT_FOUND, which means none is left
  // and so counts as success.
  while ((status = m_taskPool.SynchronizeFirstTask(output, outLength, outFrameType)) == MFX_ERR_NONE) {
  }
  if (status == MFX_ERR_NOT_FOUND) return MFX_ERR_NONE;
  return Report(status, 531);
}

mfxStatus CPipeline_Encode::EnlargeBitstream(EncTask* task) {
  if (!task) return MFX_ERR_NULL_PTR;
  mfxVideoParam current{};
  mfxStatus status = MFXVideoENCODE_GetVideoParam(m_session, &current);
  if (status != MFX_ERR_NONE) return Report(status, 1052);
  // The encoder's maximum bitrate can be below the first buffer (4 bytes a
  // pixel), so the buffer at least doubles; the old one stays until the
  // new one exists, so a failure loses nothing.
  mfxBitstream& bs = task->bitstream;
  // For a maximum of 200 kbit/s and a 405,504-byte buffer this takes the larger of 200,000 and
  // 811,008. The sum is done in 64 bits because doubling a 32-bit length can overflow.
  const mfxU64 wanted = std::max<mfxU64>(1000ull * current.mfx.MaxKbps, 2ull * bs.MaxLength);
  if (wanted > 0xFFFFFFFFull) return Report(MFX_ERR_NOT_ENOUGH_BUFFER, 1056);
  const auto size = static_cast<mfxU32>(wanted);
  std::unique_ptr<mfxU8[]> bigger(new (std::nothrow) mfxU8[size]);
  if (!bigger) return Report(MFX_ERR_MEMORY_ALLOC, 1056);
  // Copy before the move below, which frees the old buffer. The data lands at the front, hence
  // DataOffset becomes 0.
  if (bs.DataLength) std::memcpy(bigger.get(), bs.Data + bs.DataOffset, bs.DataLength);
  task->buffer = std::move(bigger);
  bs.Data = task->buffer.get();
  bs.DataOffset = 0;
  bs.MaxLength = size;
  return MFX_ERR_NONE;
}

}  // namespace tamrix
