// The encode pipeline: one Media SDK session that encodes the caller's
// uncompressed pictures (NV12, YV12, YUY2 or UYVY, converted into NV12
// surfaces) into AVC or MPEG-2, and copies each finished compressed frame
// into the caller's buffer.
//
// Results are Media SDK statuses; errors are also reported on the standard
// output (mfx_report.h). The pipeline writes its milestones to the log.
// Ownership: the pipeline owns its session, allocator, surfaces and task
// pool. Threads: one thread at a time.
#pragma once

#include <memory>
#include <vector>

#include <mfxvideo.h>

#include "mediacodec/enc_task_pool.h"
#include "mediacodec/encode_settings.h"
#include "mediacodec/frame_allocator.h"
#include "mediacodec/pipeline.h"

namespace tamrix {

class CPipeline_Encode : public CPipeline {
 public:
  CPipeline_Encode() = default;
  ~CPipeline_Encode() override;

  // A pipeline already open is closed first. -2 without settings.
  virtual mfxStatus Init(const EncodeSettings* settings);
  mfxStatus Close() override;
  // Encodes one picture and copies the finished compressed frame to
  // `output` (out length 0 when none is finished).
  virtual mfxStatus EncodeFrame(const mfxU8* picture, mfxU32 reserved1, mfxU32 reserved2, mfxU8* output,
                                mfxU32* outLength, mfxU32* outFrameType);
  // Closes and re-initialises the encoder, its surfaces and task pool.
  virtual mfxStatus ResetMFXComponents();
  virtual mfxStatus SetEncodeParams(const EncodeSettings* settings);
  virtual mfxStatus SetResizeParams(const EncodeSettings* settings);
  virtual mfxStatus SetResizeFilters();
  virtual void FreeResizeFilters();
  virtual mfxStatus CreateFrameAllocator();
  virtual void DeleteFrameAllocator();
  virtual mfxStatus AllocateSurfaces();
  virtual void FreeSurfaces();
  // Gives the task's bitstream a larger buffer, keeping the data it holds:
  // the larger of 1000 x the encoder's maximum bitrate and twice the
  // current size. On failure the old buffer stays.
  virtual mfxStatus EnlargeBitstream(EncTask* task);

  // Copies a picture in the caller's colour into an NV12 surface. -2
  // without surface or picture, -3 for RGB3 or another colour.
  mfxStatus LoadPicture(const mfxU8* picture, mfxFrameSurface1* surface) const;

  const mfxVideoParam& EncodeParams() const { return m_params; }

 private:
  mfxFrameSurface1* WaitForFreeSurface();

  mfxSession m_session = nullptr;
  bool m_encoderCreated = false;
  mfxVideoParam m_params{};
  std::vector<mfxU32> m_disabledFilters;  // switched off in a resize stage
  std::unique_ptr<SysMemFrameAllocator> m_allocator;
  std::vector<mfxFrameSurface1> m_surfaces;
  mfxFrameAllocResponse m_response{};
  CEncTaskPool m_taskPool;
  mfxU32 m_taskCount = 0;
  mfxU32 m_colourFourCC = MFX_FOURCC_YV12;
};

}  // namespace tamrix
