// The encoder entry points of the software runtime: NV12 surfaces in
// system memory encoded by libavcodec into AVC or MPEG-2 (stream_encoder.h).
//
// Work runs to its end inside EncodeFrameAsync; the sync point it hands out
// is settled and SyncOperation retires it. The surface is read during the
// call and never kept. An application that leaves more sync points
// unsynchronised than its AsyncDepth (4 when 0) is told
// MFX_WRN_DEVICE_BUSY until it catches up. A compressed picture that does
// not fit the application's bitstream gives MFX_ERR_NOT_ENOUGH_BUFFER and
// is kept: the application enlarges the bitstream and calls again with the
// same surface (or none), and that call writes it out.
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/packet.h>
}

#include <mfxvideo.h>

#include "script.h"
#include "session.h"
#include "surface_reader.h"

namespace {

constexpr mfxU16 kInputFrames = MFX_MEMTYPE_EXTERNAL_FRAME | MFX_MEMTYPE_FROM_ENCODE | MFX_MEMTYPE_SYSTEM_MEMORY;

mfxStatus CheckBitstream(const mfxBitstream& bs) {
  if (!bs.Data || !bs.MaxLength) return MFX_ERR_NULL_PTR;
  if (mfxU64{bs.DataOffset} + bs.DataLength > bs.MaxLength) return MFX_ERR_UNDEFINED_BEHAVIOR;
  return MFX_ERR_NONE;
}

// Appends the encoder's packet behind the data the bitstream holds.
mfxStatus WritePacket(mfxsw::Session* session, mfxBitstream* bs, mfxSyncPoint* sync) {
  const AVPacket& packet = *session->encoding->Packet();
  const size_t size = static_cast<size_t>(packet.size);
  if (size > bs->MaxLength - bs->DataOffset - bs->DataLength) {
    session->encodedHeld = true;
    return MFX_ERR_NOT_ENOUGH_BUFFER;
  }
  session->encodedHeld = false;
  std::memcpy(bs->Data + bs->DataOffset + bs->DataLength, packet.data, size);
  bs->DataLength += static_cast<mfxU32>(size);
  bs->FrameType = session->encoding->PacketFrameType();
  bs->TimeStamp = static_cast<mfxU64>(packet.pts);
  bs->DecodeTimeStamp = packet.dts;
  *sync = mfxsw::NewSyncPoint(session, MFX_ERR_NONE);
  return MFX_ERR_NONE;
}

mfxStatus Encode(mfxsw::Session* session, const mfxFrameSurface1* surface) {
  mfxsw::StreamEncoder& encoder = *session->encoding;
  if (!surface) return encoder.Encode(true);
  AVFrame* input = encoder.Input();
  if (!input) return MFX_ERR_MEMORY_ALLOC;
  const mfxStatus read = mfxsw::ReadPicture(*surface, session->frameAllocator, input);
  if (read != MFX_ERR_NONE) return read;
  return encoder.Encode(false);
}

}  // namespace

// With `in` null, `out` gets 1 in every field an encoder can be set up
// with; else `out` gets `in` when this runtime can encode it.
mfxStatus MFXVideoENCODE_Query(mfxSession s, mfxVideoParam* in, mfxVideoParam* out) {
  MFXSW_SCRIPTED("MFXVideoENCODE_Query");
  if (!out) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, s);
  if (!in) {
    mfxsw::CopyParams({}, out);
    out->IOPattern = out->AsyncDepth = 1;
    mfxInfoMFX& mfx = out->mfx;
    mfx.CodecId = mfx.TargetUsage = mfx.GopPicSize = mfx.GopRefDist = mfx.RateControlMethod = 1;
    mfx.TargetKbps = mfx.MaxKbps = mfx.InitialDelayInKB = mfx.BufferSizeInKB = 1;
    mfxFrameInfo& info = mfx.FrameInfo;
    info.FourCC = info.ChromaFormat = info.Width = info.Height = info.CropX = info.CropY = info.CropW = 1;
    info.CropH = info.FrameRateExtN = info.FrameRateExtD = info.PicStruct = 1;
    return MFX_ERR_NONE;
  }
  const mfxStatus bad = mfxsw::CheckEncodeParams(*in);
  if (bad != MFX_ERR_NONE) return bad == MFX_ERR_INVALID_VIDEO_PARAM ? MFX_ERR_UNSUPPORTED : bad;
  if (in != out) mfxsw::CopyParams(*in, out);
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoENCODE_QueryIOSurf(mfxSession s, mfxVideoParam* par, mfxFrameAllocRequest* request) {
  MFXSW_SCRIPTED("MFXVideoENCODE_QueryIOSurf");
  if (!par || !request) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, s);
  if (const mfxStatus bad = mfxsw::CheckEncodeParams(*par); bad != MFX_ERR_NONE) return bad;
  *request = mfxsw::SurfaceRequest(*par, kInputFrames);
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoENCODE_Init(mfxSession s, mfxVideoParam* par) {
  MFXSW_SCRIPTED("MFXVideoENCODE_Init");
  if (!par) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, s);
  if (session->encoder.initialised) return MFX_ERR_UNDEFINED_BEHAVIOR;
  if (const mfxStatus bad = mfxsw::CheckEncodeParams(*par); bad != MFX_ERR_NONE) return bad;
  const mfxVideoParam params = mfxsw::CompleteEncodeParams(*par);
  const mfxStatus opened = mfxsw::StreamEncoder::Open(params, &session->encoding);
  if (opened != MFX_ERR_NONE) return opened;
  session->encoder.initialised = true;
  session->encoder.params = params;
  session->encodedHeld = false;
  return MFX_ERR_NONE;
}

// Starts a new stream with new parameters; the frames may not grow and
// the codec stays.
mfxStatus MFXVideoENCODE_Reset(mfxSession s, mfxVideoParam* par) {
  MFXSW_SCRIPTED("MFXVideoENCODE_Reset");
  MFXSW_SESSION(session, s);
  if (!session->encoder.initialised) return MFX_ERR_NOT_INITIALIZED;
  if (!par) return MFX_ERR_NULL_PTR;
  if (const mfxStatus bad = mfxsw::CheckEncodeParams(*par); bad != MFX_ERR_NONE) return bad;
  if (!mfxsw::ResetFits(session->encoder, *par)) return MFX_ERR_INCOMPATIBLE_VIDEO_PARAM;
  const mfxVideoParam params = mfxsw::CompleteEncodeParams(*par);
  std::unique_ptr<mfxsw::StreamEncoder> fresh;
  const mfxStatus opened = mfxsw::StreamEncoder::Open(params, &fresh);
  if (opened != MFX_ERR_NONE) return opened;
  session->encoding = std::move(fresh);
  session->encoder.params = params;
  session->encodedHeld = false;
  session->pending.clear();
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoENCODE_Close(mfxSession s) {
  MFXSW_SCRIPTED("MFXVideoENCODE_Close");
  MFXSW_SESSION(session, s);
  if (!session->encoder.initialised) return MFX_ERR_NOT_INITIALIZED;
  session->encoder = {};
  session->encoding.reset();
  session->encodedHeld = false;
  session->pending.clear();
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoENCODE_GetVideoParam(mfxSession s, mfxVideoParam* par) {
  MFXSW_SCRIPTED("MFXVideoENCODE_GetVideoParam");
  return mfxsw::GetParams(s, par, &mfxsw::Session::encoder);
}

mfxStatus MFXVideoENCODE_GetEncodeStat(mfxSession s, mfxEncodeStat* stat) {
  MFXSW_SCRIPTED("MFXVideoENCODE_GetEncodeStat");
  MFXSW_SESSION(session, s);
  if (!session->encoder.initialised) return MFX_ERR_NOT_INITIALIZED;
  return stat ? MFX_ERR_UNSUPPORTED : MFX_ERR_NULL_PTR;
}

mfxStatus MFXVideoENCODE_EncodeFrameAsync(mfxSession s, mfxEncodeCtrl*, mfxFrameSurface1* surface, mfxBitstream* bs,
                                          mfxSyncPoint* sync) {
  MFXSW_SCRIPTED("MFXVideoENCODE_EncodeFrameAsync");
  MFXSW_SESSION(session, s);
  if (!session->encoder.initialised) return MFX_ERR_NOT_INITIALIZED;
  if (!bs || !sync) return MFX_ERR_NULL_PTR;
  *sync = nullptr;
  if (const mfxStatus bad = CheckBitstream(*bs); bad != MFX_ERR_NONE) return bad;
  if (mfxsw::DeviceBusy(*session, session->encoder)) return MFX_WRN_DEVICE_BUSY;
  if (!session->encodedHeld) {
    const mfxStatus encoded = Encode(session, surface);
    if (encoded != MFX_ERR_NONE) return encoded;
  }
  return WritePacket(session, bs, sync);
}
