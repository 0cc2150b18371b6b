// The decoder entry points of the software runtime: AVC, MPEG-2 and VC-1
// (advanced profile) decoded by libavcodec into NV12 surfaces in system
// memory.
//
// Work runs to its end inside DecodeFrameAsync; the sync point it hands out
// is settled and SyncOperation retires it. The runtime keeps no surface:
// the picture is written into the work surface, which is also the output
// surface. An application that leaves more sync points unsynchronised than
// its AsyncDepth (4 when 0) is told MFX_WRN_DEVICE_BUSY until it catches up.
#include <mfxvideo.h>

#include "script.h"
#include "session.h"
#include "stream_header.h"
#include "surface_writer.h"

namespace {

constexpr mfxU16 kOutputFrames = MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_DECODE | MFX_MEMTYPE_SYSTEM_MEMORY;

bool Decodable(mfxU32 codecId) {
  return codecId == MFX_CODEC_AVC || codecId == MFX_CODEC_MPEG2 || codecId == MFX_CODEC_VC1;
}

// What a decoder can be set up with: a codec it has, output to system
// memory, NV12 4:2:0 frames of a size aligned to 16.
mfxStatus CheckParams(const mfxVideoParam& par) {
  if (!Decodable(par.mfx.CodecId)) return MFX_ERR_UNSUPPORTED;
  // VC-1 simple and main profile streams need a container to carry their
  // header; only the advanced profile is an elementary stream.
  if (par.mfx.CodecId == MFX_CODEC_VC1 && par.mfx.CodecProfile && par.mfx.CodecProfile != MFX_PROFILE_VC1_ADVANCED)
    return MFX_ERR_UNSUPPORTED;
  if (par.IOPattern != MFX_IOPATTERN_OUT_SYSTEM_MEMORY) return MFX_ERR_INVALID_VIDEO_PARAM;
  const mfxFrameInfo& info = par.mfx.FrameInfo;
  if (info.FourCC != MFX_FOURCC_NV12 || info.ChromaFormat != MFX_CHROMAFORMAT_YUV420) return MFX_ERR_INVALID_VIDEO_PARAM;
  if (!info.Width || !info.Height || info.Width % 16 || info.Height % 16) return MFX_ERR_INVALID_VIDEO_PARAM;
  return MFX_ERR_NONE;
}

void Consume(mfxBitstream* bs, mfxU32 bytes) {
  bs->DataOffset += bytes;
  bs->DataLength -= bytes;
}

mfxStatus CheckBitstream(const mfxBitstream* bs) {
  if (bs->DataLength && !bs->Data) return MFX_ERR_NULL_PTR;
  if (bs->MaxLength && mfxU64{bs->DataOffset} + bs->DataLength > bs->MaxLength) return MFX_ERR_UNDEFINED_BEHAVIOR;
  return MFX_ERR_NONE;
}

}  // namespace

// Reads the sequence header and moves the bitstream to it. Bytes in front
// of it are consumed; without a header everything but the last three bytes
// (which may begin a start code) is consumed and more data is asked for.
mfxStatus MFXVideoDECODE_DecodeHeader(mfxSession s, mfxBitstream* bs, mfxVideoParam* par) {
  MFXSW_SCRIPTED("MFXVideoDECODE_DecodeHeader");
  if (!bs || !par) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, s);
  if (!Decodable(par->mfx.CodecId)) return MFX_ERR_UNSUPPORTED;
  if (const mfxStatus bad = CheckBitstream(bs); bad != MFX_ERR_NONE) return bad;
  const mfxsw::HeaderSearch search = mfxsw::FindSequenceHeader(par->mfx.CodecId, bs->Data + bs->DataOffset,
                                                               bs->DataLength);
  switch (search.result) {
    case mfxsw::HeaderScan::Absent:
      if (bs->DataLength > 3) Consume(bs, bs->DataLength - 3);
      return MFX_ERR_MORE_DATA;
    case mfxsw::HeaderScan::Incomplete:
      Consume(bs, static_cast<mfxU32>(search.offset));
      return MFX_ERR_MORE_DATA;
    case mfxsw::HeaderScan::Unsupported:
      Consume(bs, static_cast<mfxU32>(search.offset));
      return MFX_ERR_UNSUPPORTED;
    case mfxsw::HeaderScan::Found: break;
  }
  Consume(bs, static_cast<mfxU32>(search.offset));
  mfxsw::ToVideoParam(search.header, par);
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoDECODE_QueryIOSurf(mfxSession s, mfxVideoParam* par, mfxFrameAllocRequest* request) {
  MFXSW_SCRIPTED("MFXVideoDECODE_QueryIOSurf");
  if (!par || !request) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, s);
  if (const mfxStatus bad = CheckParams(*par); bad != MFX_ERR_NONE) return bad;
  *request = mfxsw::SurfaceRequest(*par, kOutputFrames);
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoDECODE_Init(mfxSession s, mfxVideoParam* par) {
  MFXSW_SCRIPTED("MFXVideoDECODE_Init");
  if (!par) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, s);
  if (session->decoder.initialised) return MFX_ERR_UNDEFINED_BEHAVIOR;
  if (const mfxStatus bad = CheckParams(*par); bad != MFX_ERR_NONE) return bad;
  const mfxFrameInfo& info = par->mfx.FrameInfo;
  const mfxStatus opened = mfxsw::StreamDecoder::Open(par->mfx.CodecId, info.Width, info.Height, &session->stream);
  if (opened != MFX_ERR_NONE) return opened;
  session->decoder.initialised = true;
  session->decoder.params = *par;
  session->decoder.params.NumExtParam = 0;  // the application's buffers are not kept
  session->decoder.params.ExtParam = nullptr;
  return MFX_ERR_NONE;
}

// Starts the stream over, as after a seek; the frames may not grow.
mfxStatus MFXVideoDECODE_Reset(mfxSession s, mfxVideoParam* par) {
  MFXSW_SCRIPTED("MFXVideoDECODE_Reset");
  MFXSW_SESSION(session, s);
  if (!session->decoder.initialised) return MFX_ERR_NOT_INITIALIZED;
  if (!par) return MFX_ERR_NULL_PTR;
  if (const mfxStatus bad = CheckParams(*par); bad != MFX_ERR_NONE) return bad;
  if (!mfxsw::ResetFits(session->decoder, *par)) return MFX_ERR_INCOMPATIBLE_VIDEO_PARAM;
  // A copy: the parameters it comes from are overwritten below.
  const mfxFrameInfo now = session->decoder.params.mfx.FrameInfo;
  std::unique_ptr<mfxsw::StreamDecoder> fresh;
  const mfxStatus opened = mfxsw::StreamDecoder::Open(par->mfx.CodecId, now.Width, now.Height, &fresh);
  if (opened != MFX_ERR_NONE) return opened;
  session->stream = std::move(fresh);
  session->pending.clear();
  session->decoder.params.mfx = par->mfx;
  session->decoder.params.mfx.FrameInfo.Width = now.Width;
  session->decoder.params.mfx.FrameInfo.Height = now.Height;
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoDECODE_Close(mfxSession s) {
  MFXSW_SCRIPTED("MFXVideoDECODE_Close");
  MFXSW_SESSION(session, s);
  if (!session->decoder.initialised) return MFX_ERR_NOT_INITIALIZED;
  session->decoder = {};
  session->stream.reset();
  session->pending.clear();
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoDECODE_GetVideoParam(mfxSession s, mfxVideoParam* par) {
  MFXSW_SCRIPTED("MFXVideoDECODE_GetVideoParam");
  return mfxsw::GetParams(s, par, &mfxsw::Session::decoder);
}

mfxStatus MFXVideoDECODE_DecodeFrameAsync(mfxSession s, mfxBitstream* bs, mfxFrameSurface1* work,
                                          mfxFrameSurface1** out, mfxSyncPoint* sync) {
  MFXSW_SCRIPTED("MFXVideoDECODE_DecodeFrameAsync");
  MFXSW_SESSION(session, s);
  if (!session->decoder.initialised) return MFX_ERR_NOT_INITIALIZED;
  if (!work || !out || !sync) return MFX_ERR_NULL_PTR;
  if (bs)
    if (const mfxStatus bad = CheckBitstream(bs); bad != MFX_ERR_NONE) return bad;
  *out = nullptr;
  *sync = nullptr;
  if (work->Data.Locked) return MFX_ERR_MORE_SURFACE;
  // Checked before decoding, so that no picture is decoded and then lost.
  const bool writable = (work->Data.Y && work->Data.UV) || (session->frameAllocator && work->Data.MemId);
  if (!writable) return MFX_ERR_NULL_PTR;
  if (mfxsw::DeviceBusy(*session, session->decoder)) return MFX_WRN_DEVICE_BUSY;

  const mfxStatus decoded = session->stream->Next(bs);
  if (decoded != MFX_ERR_NONE) return decoded;
  const mfxStatus written = mfxsw::WritePicture(*session->stream->Picture(), work, session->frameAllocator);
  if (written != MFX_ERR_NONE) return written;
  *out = work;
  *sync = mfxsw::NewSyncPoint(session, MFX_ERR_NONE);
  return MFX_ERR_NONE;
}
