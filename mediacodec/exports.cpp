// The exported functions of Tamrix: handles in, 1 or 0 out. The pipelines
// behind them speak Media SDK statuses; this file reduces those to what the
// outside caller expects and decides when to reset.
#include "mediacodec/include/Tamrix.h"

#include <new>

#include "mediacodec/encode_settings.h"
#include "mediacodec/pipeline_decode.h"
#include "mediacodec/pipeline_encode.h"
#include "mediacodec/pipeline_vpp.h"
#include "mediacodec/xarn_log.h"
#include "platform/kernel/debug_output.h"

// C linkage keeps the names unmangled, which outside callers look up and which the alias
// attributes further down refer to. Default visibility keeps the symbols exported even when the
// library is built with hidden visibility.
#define TAMRIX_EXPORT extern "C" __attribute__((visibility("default")))

namespace tamrix {
namespace {

// A handle is a CPipeline*; a handle of another family is refused rather
// than used as the wrong kind of pipeline.
template <typename T>
T* As(void* handle) {
  // The void* has to come from ToHandle: the static_cast is right only for a pointer that was a
  // CPipeline* when it became void*. dynamic_cast then yields null for another family, so one null
  // test at the caller covers both a null and a foreign handle.
  return handle ? dynamic_cast<T*>(static_cast<CPipeline*>(handle)) : nullptr;
}

// Converts to the base pointer before the type is lost, so that the cast back to CPipeline* in As
// and in the shared close functions is exact.
void* ToHandle(CPipeline* pipeline) { return pipeline; }

// Nothing may escape into a C caller.
template <typename F>
int Guarded(F body) {
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

// Only codec values 0 to 2 are accepted. The colour type is passed through ColourTypeToFourCC
// without a check here, so a refusal of it has to come from a later step.
mfxStatus ToDecodeSettings(const XarnCodecParams* params, DecodeSettings* settings) {
  if (!params) return MFX_ERR_NULL_PTR;
  switch (params->codec) {
    case 0: settings->codecId = MFX_CODEC_AVC; break;
    case 1: settings->codecId = MFX_CODEC_MPEG2; break;
    case 2: settings->codecId = MFX_CODEC_VC1; break;
    default: return MFX_ERR_UNSUPPORTED;
  }
  settings->implementation = params->implementation;
  settings->colourFourCC = ColourTypeToFourCC(params->colourType);
  return MFX_ERR_NONE;
}

// A new pipeline behind *handle: 1, or 0 and a null handle when memory is short.
template <typename Pipeline>
int NewPipeline(void** handle) {
  if (!handle) return 0;
  // The nothrow form turns a shortage of memory into a null pointer, which is then both stored in
  // *handle and reported as 0.
  auto* pipeline = new (std::nothrow) Pipeline;
  *handle = pipeline ? ToHandle(pipeline) : nullptr;
  return pipeline ? 1 : 0;
}

// A new pipeline that `open` readies, behind *handle: 1, or 0 and a null
// handle (the pipeline closed and gone) when it cannot be made or opened.
template <typename Pipeline, typename Open>
int NewOpenedPipeline(void** handle, Open open) {
  if (!handle) return 0;
  *handle = nullptr;
  // The handle is already null at this point and is set only after `open` succeeds, so no early
  // return or exception can leave the caller's old value in it.
  return Guarded([&] {
    auto* pipeline = new (std::nothrow) Pipeline;
    if (!pipeline) return 0;
    if (!open(pipeline)) {
      // The pipeline was never handed out, so it has to be closed and deleted here; Init may have
      // stopped halfway.
      pipeline->Close();
      delete pipeline;
      return 0;
    }
    *handle = ToHandle(pipeline);
    return 1;
  });
}

// Used for a new pipeline and for reopening an existing one. Bad parameters fail before Init is
// called, so the pipeline isn't touched by them.
bool OpenDecode(CPipeline_Decode* pipeline, const XarnCodecParams* params) {
  DecodeSettings settings;
  if (ToDecodeSettings(params, &settings) != MFX_ERR_NONE) return false;
  return pipeline->Init(&settings) == MFX_ERR_NONE;
}

// The log tells the two refusals apart: "Fail 1" means the parameters were rejected before the
// pipeline saw them, "Fail 2" that the pipeline could not start with them.
bool OpenEncode(CPipeline_Encode* pipeline, const XarnEncodeParams* params, const char* caller) {
  EncodeSettings settings;
  if (BuildEncodeSettings(params, &settings) != MFX_ERR_NONE) {
    WriteXarnLog(kXarnLogPath, "%s Fail 1\n", caller);
    return false;
  }
  if (pipeline->Init(&settings) != MFX_ERR_NONE) {
    WriteXarnLog(kXarnLogPath, "%s Fail 2\n", caller);
    return false;
  }
  return true;
}

bool IsDeviceFailure(mfxStatus status) { return status == MFX_ERR_DEVICE_LOST || status == MFX_ERR_DEVICE_FAILED; }

}  // namespace
}  // namespace tamrix

using namespace tamrix;

// ---- decode ----

TAMRIX_EXPORT int XarnDECODE_Init(void** handle) { return NewPipeline<CPipeline_Decode>(handle); }

TAMRIX_EXPORT int XarnDECODE_Initiailize(void** handle, const XarnCodecParams* params) {
  return NewOpenedPipeline<CPipeline_Decode>(
      handle, [&](CPipeline_Decode* pipeline) { return OpenDecode(pipeline, params); });
}

// A failed open leaves the handle alive, and the caller still has to release it.
TAMRIX_EXPORT int XarnDECODE_Open(void* handle, const XarnCodecParams* params) {
  auto* pipeline = As<CPipeline_Decode>(handle);
  if (!pipeline) return 0;
  return Guarded([&] { return OpenDecode(pipeline, params) ? 1 : 0; });
}

// Only a reset of the decoder makes this 0: a caller feeding a stream chunk
// by chunk goes on past any other error, which the log keeps.
TAMRIX_EXPORT int XarnDECODE_Process(void* handle, XarnDecodeFrame* frame) {
  auto* pipeline = As<CPipeline_Decode>(handle);
  if (!pipeline || !frame) return 0;
  return Guarded([&] {
    DecodeChunkArgs args;
    args.data = frame->data;
    args.length = frame->length;
    args.frameType = static_cast<mfxU16>(frame->frameType);
    args.width = static_cast<mfxU16>(frame->width);
    args.height = static_cast<mfxU16>(frame->height);
    args.output = frame->output;
    // The pipeline writes 16-bit sizes, while the frame's fields are wider, hence the locals. They
    // start from the fields' low halves, so a call that reports no size leaves the fields as they
    // were.
    mfxU16 outWidth = static_cast<mfxU16>(frame->outWidth), outHeight = static_cast<mfxU16>(frame->outHeight);
    args.outWidth = &outWidth;
    args.outHeight = &outHeight;
    args.outColourType = &frame->outColourType;
    args.outFrameRate = &frame->outFrameRate;
    const mfxStatus status = pipeline->DecodeChunk(args);
    // Only the low half is replaced: a field holding 0x00010000 becomes 0x00010060 when the
    // pipeline reports 96.
    frame->outWidth = (frame->outWidth & 0xFFFF0000u) | outWidth;
    frame->outHeight = (frame->outHeight & 0xFFFF0000u) | outHeight;

    if (status == MFX_ERR_INCOMPATIBLE_VIDEO_PARAM || IsDeviceFailure(status)) {
      // The device is recovered before the decoder restarts on it. Incompatible parameters need
      // only the restart, as the device still works.
      if (IsDeviceFailure(status)) pipeline->RecoverDevice();
      pipeline->Restart();
      return 0;
    }
    // Media SDK errors are negative and warnings positive, so warnings pass without a log line.
    if (status < MFX_ERR_NONE) WriteXarnLog(kXarnLogPath, "XarnDECODE_Process Error :%d", static_cast<int>(status));
    return 1;
  });
}

// ---- shared by both families: through the pipeline's own virtual table ----

TAMRIX_EXPORT int XarnDECODE_Close(void* handle) {
  // No family check: Close is reached through the base class, so any pipeline handle works. The
  // object survives and can be opened again.
  if (!handle) return 0;
  static_cast<CPipeline*>(handle)->Close();
  return 1;
}

TAMRIX_EXPORT int XarnDECODE_Uninit(void* handle) {
  if (!handle) return 0;
  auto* pipeline = static_cast<CPipeline*>(handle);
  // Close runs while the object is still whole; called from the base destructor, it would no
  // longer reach the derived class's override. Afterwards the handle dangles and must not be used.
  pipeline->Close();
  delete pipeline;
  return 1;
}

TAMRIX_EXPORT int XarnDECODE_Uninitiailize(void* handle) {
  if (!handle) return 0;
  auto* pipeline = static_cast<CPipeline*>(handle);
  pipeline->Close();
  // This depends on Close doing no harm when it is repeated.
  pipeline->Close();
  delete pipeline;
  return 1;
}

// An alias gives the existing function a second name, with no body of its own. It needs its target
// defined in this same source file, and a change to a decode function changes its encode twin too.
TAMRIX_EXPORT int XarnENCODE_Close(void* handle) __attribute__((alias("XarnDECODE_Close")));
TAMRIX_EXPORT int XarnENCODE_Uninit(void* handle) __attribute__((alias("XarnDECODE_Uninit")));
TAMRIX_EXPORT int XarnENCODE_Uninitiailize(void* handle) __attribute__((alias("XarnDECODE_Uninitiailize")));

// ---- encode ----

TAMRIX_EXPORT int XarnENCODE_Init(void** handle) { return NewPipeline<CPipeline_Encode>(handle); }

TAMRIX_EXPORT int XarnENCODE_Initiailize(void** handle, const XarnEncodeParams* params) {
  return NewOpenedPipeline<CPipeline_Encode>(handle, [&](CPipeline_Encode* pipeline) {
    return OpenEncode(pipeline, params, "XarnENCODE_Initiailize");
  });
}

TAMRIX_EXPORT int XarnENCODE_Open(void* handle, const XarnEncodeParams* params) {
  auto* pipeline = As<CPipeline_Encode>(handle);
  if (!pipeline) return 0;
  return Guarded([&] { return OpenEncode(pipeline, params, "XarnENCODE_Initiailize") ? 1 : 0; });
}

TAMRIX_EXPORT int XarnENCODE_Process(void* handle, XarnEncodeFrame* frame) {
  auto* pipeline = As<CPipeline_Encode>(handle);
  if (!pipeline || !frame) return 0;
  return Guarded([&] {
    const mfxStatus status = pipeline->EncodeFrame(frame->picture, frame->reserved1, frame->reserved2, frame->output,
                                                   &frame->outLength, &frame->outFrameType);
    if (IsDeviceFailure(status)) {
      WriteXarnLog(kXarnLogPath, "Reset Encoder by Device Lost!!! :%d \n", static_cast<int>(status));
      pipeline->ResetMFXComponents();
    }
    // The status tested is that of the encode call, not of the reset, so a lost device gives 0
    // even when the encoder is ready again.
    return status == MFX_ERR_NONE ? 1 : 0;
  });
}

// ---- video processing ----

TAMRIX_EXPORT int XarnVPP_Initiailize(void** handle, const int* mode) {
  // Unlike the other creating functions, a refusal here leaves *handle as it was.
  if (!handle || !mode) return 0;
  auto* pipeline = new (std::nothrow) CPipeline_VPP;
  if (!pipeline) return 0;
  OutputDebugString("CPipeline_VPP::CPipeline_VPP()\n");
  pipeline->Init(*mode);
  *handle = ToHandle(pipeline);
  return 1;
}

TAMRIX_EXPORT int XarnVPP_Process(void* handle) {
  auto* pipeline = As<CPipeline_VPP>(handle);
  if (!pipeline) return 0;
  // The export takes only a handle, so all eight picture arguments are zero; the pipeline's result
  // is returned unchanged.
  return pipeline->Process(0, 0, 0, 0, 0, 0, 0, 0);
}

TAMRIX_EXPORT int XarnVPP_Uninitiailize(void* handle) {
  auto* pipeline = As<CPipeline_VPP>(handle);
  if (!pipeline) return 0;
  pipeline->Close();
  // Written after Close and just before the delete, which gives the trace its order: Close first,
  // then the destructor line.
  OutputDebugString("CPipeline_VPP::~CPipeline_VPP()\n");
  delete pipeline;
  return 1;
}
