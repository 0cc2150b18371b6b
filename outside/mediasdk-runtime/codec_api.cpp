// Video-processing and optional entry points of the software runtime.
//
// Decoding lives in decode_api.cpp and encoding in encode_api.cpp; here
// are the decoder's optional queries, which this runtime does not offer,
// and the video processor, which it does not have: initialising one
// answers MFX_ERR_UNSUPPORTED, and every operation on a component that was
// never initialised answers MFX_ERR_NOT_INITIALIZED, as the Media SDK does. A
// test drives the callers through other statuses by scripting them
// (runtime_script.h).
#include <mfxvideo.h>
// The split-encoding and plug-in headers build on mfxvideo.h.
#include <mfxenc.h>
#include <mfxpak.h>
#include <mfxplugin.h>

#include "script.h"
#include "session.h"

namespace {

// Closes the component that the member pointer picks out of the session. A second close in a row
// answers MFX_ERR_NOT_INITIALIZED, because the first one cleared the flag.
mfxStatus CloseComponent(mfxSession handle, mfxsw::Component mfxsw::Session::*member) {
  MFXSW_SESSION(session, handle);
  // A reference, so that the reset below reaches the session's own record and not a copy.
  mfxsw::Component& component = session->*member;
  if (!component.initialised) return MFX_ERR_NOT_INITIALIZED;
  // Clears the stored parameters together with the flag.
  component = {};
  return MFX_ERR_NONE;
}

// For operations this runtime lacks: the state decides which error the caller sees, and an
// initialised component gets MFX_ERR_UNSUPPORTED. Nothing in the session changes.
mfxStatus NeedsInitialised(mfxSession handle, mfxsw::Component mfxsw::Session::*member) {
  MFXSW_SESSION(session, handle);
  return (session->*member).initialised ? MFX_ERR_UNSUPPORTED : MFX_ERR_NOT_INITIALIZED;
}

// The handle is still resolved first, although the answer does not depend on the session's
// contents.
mfxStatus Unsupported(mfxSession handle) {
  MFXSW_SESSION(session, handle);
  return MFX_ERR_UNSUPPORTED;
}

// A null parameter pointer is reported before the session handle is looked at, so it wins when
// both are wrong.
mfxStatus UnsupportedWithParams(mfxSession handle, const void* params) {
  if (!params) return MFX_ERR_NULL_PTR;
  return Unsupported(handle);
}

// The same record that MFXVideoDECODE_Init and MFXVideoDECODE_Close set and clear in
// decode_api.cpp, so the optional decoder queries follow the real decoder's state.
constexpr auto kDecoder = &mfxsw::Session::decoder;
constexpr auto kVpp = &mfxsw::Session::vpp;

}  // namespace

// ---- decode ----
mfxStatus MFXVideoDECODE_Query(mfxSession s, mfxVideoParam*, mfxVideoParam* out) {
  // The scripting hook comes first in each entry point, ahead of the argument checks, and carries
  // the function's own name. A new entry point needs the same line.
  MFXSW_SCRIPTED("MFXVideoDECODE_Query");
  // Only the output pointer is checked; the input parameters are not read, and nothing is written
  // to the output.
  return UnsupportedWithParams(s, out);
}
mfxStatus MFXVideoDECODE_GetDecodeStat(mfxSession s, mfxDecodeStat*) {
  MFXSW_SCRIPTED("MFXVideoDECODE_GetDecodeStat");
  // Answers MFX_ERR_NOT_INITIALIZED before MFXVideoDECODE_Init and MFX_ERR_UNSUPPORTED after it.
  // The statistics pointer is not looked at, so a null one changes nothing.
  return NeedsInitialised(s, kDecoder);
}
mfxStatus MFXVideoDECODE_SetSkipMode(mfxSession s, mfxSkipMode) {
  MFXSW_SCRIPTED("MFXVideoDECODE_SetSkipMode");
  return NeedsInitialised(s, kDecoder);
}
mfxStatus MFXVideoDECODE_GetPayload(mfxSession s, mfxU64*, mfxPayload*) {
  MFXSW_SCRIPTED("MFXVideoDECODE_GetPayload");
  // Neither the time stamp nor the payload is written, so the caller's values stay as they were.
  return NeedsInitialised(s, kDecoder);
}

// ---- video processing ----
mfxStatus MFXVideoVPP_Query(mfxSession s, mfxVideoParam*, mfxVideoParam* out) {
  MFXSW_SCRIPTED("MFXVideoVPP_Query");
  return UnsupportedWithParams(s, out);
}
mfxStatus MFXVideoVPP_QueryIOSurf(mfxSession s, mfxVideoParam* par, mfxFrameAllocRequest request[2]) {
  MFXSW_SCRIPTED("MFXVideoVPP_QueryIOSurf");
  // Checked here because the helper takes a single pointer; a null request and null parameters
  // give the same status.
  if (!request) return MFX_ERR_NULL_PTR;
  return UnsupportedWithParams(s, par);
}
mfxStatus MFXVideoVPP_Init(mfxSession s, mfxVideoParam* par) {
  MFXSW_SCRIPTED("MFXVideoVPP_Init");
  // Never sets the component's initialised flag, so a failed Init leaves the later video
  // processing calls answering MFX_ERR_NOT_INITIALIZED.
  return UnsupportedWithParams(s, par);
}
mfxStatus MFXVideoVPP_Reset(mfxSession s, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoVPP_Reset");
  // The new parameters are not examined; only the component's state decides the answer.
  return NeedsInitialised(s, kVpp);
}
mfxStatus MFXVideoVPP_Close(mfxSession s) {
  MFXSW_SCRIPTED("MFXVideoVPP_Close");
  // After a refused Init there is nothing to close, and the caller gets MFX_ERR_NOT_INITIALIZED.
  return CloseComponent(s, kVpp);
}
mfxStatus MFXVideoVPP_GetVideoParam(mfxSession s, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoVPP_GetVideoParam");
  return NeedsInitialised(s, kVpp);
}
mfxStatus MFXVideoVPP_GetVPPStat(mfxSession s, mfxVPPStat*) {
  MFXSW_SCRIPTED("MFXVideoVPP_GetVPPStat");
  return NeedsInitialised(s, kVpp);
}
mfxStatus MFXVideoVPP_RunFrameVPPAsync(mfxSession s, mfxFrameSurface1*, mfxFrameSurface1*, mfxExtVppAuxData*,
                                       mfxSyncPoint*) {
  MFXSW_SCRIPTED("MFXVideoVPP_RunFrameVPPAsync");
  // No surface is touched and no sync point is written, so the caller has nothing to pass to
  // SyncOperation.
  return NeedsInitialised(s, kVpp);
}
mfxStatus MFXVideoVPP_RunFrameVPPAsyncEx(mfxSession s, mfxFrameSurface1*, mfxFrameSurface1*, mfxFrameSurface1**,
                                         mfxSyncPoint*) {
  MFXSW_SCRIPTED("MFXVideoVPP_RunFrameVPPAsyncEx");
  return NeedsInitialised(s, kVpp);
}

// ---- split encoding (ENC and PAK) and plug-ins: never offered ----
mfxStatus MFXVideoENC_Query(mfxSession s, mfxVideoParam*, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoENC_Query");
  // Unlike the decoder and video processing queries, this one does not check its output pointer: a
  // null one also gives MFX_ERR_UNSUPPORTED.
  return Unsupported(s);
}
mfxStatus MFXVideoENC_QueryIOSurf(mfxSession s, mfxVideoParam*, mfxFrameAllocRequest*) {
  MFXSW_SCRIPTED("MFXVideoENC_QueryIOSurf");
  return Unsupported(s);
}
mfxStatus MFXVideoENC_Init(mfxSession s, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoENC_Init");
  return Unsupported(s);
}
mfxStatus MFXVideoENC_Reset(mfxSession s, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoENC_Reset");
  return Unsupported(s);
}
mfxStatus MFXVideoENC_Close(mfxSession s) {
  MFXSW_SCRIPTED("MFXVideoENC_Close");
  // Init is always refused here, so there is no state to look up: the answer is fixed once the
  // handle is resolved.
  MFXSW_SESSION(session, s);
  return MFX_ERR_NOT_INITIALIZED;
}
mfxStatus MFXVideoENC_ProcessFrameAsync(mfxSession s, mfxENCInput*, mfxENCOutput*, mfxSyncPoint*) {
  MFXSW_SCRIPTED("MFXVideoENC_ProcessFrameAsync");
  // The sync point is left unwritten, so callers must go by the status.
  return Unsupported(s);
}
mfxStatus MFXVideoENC_GetVideoParam(mfxSession s, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoENC_GetVideoParam");
  return Unsupported(s);
}
mfxStatus MFXVideoPAK_Query(mfxSession s, mfxVideoParam*, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoPAK_Query");
  return Unsupported(s);
}
mfxStatus MFXVideoPAK_QueryIOSurf(mfxSession s, mfxVideoParam*, mfxFrameAllocRequest[2]) {
  MFXSW_SCRIPTED("MFXVideoPAK_QueryIOSurf");
  return Unsupported(s);
}
mfxStatus MFXVideoPAK_Init(mfxSession s, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoPAK_Init");
  return Unsupported(s);
}
mfxStatus MFXVideoPAK_Reset(mfxSession s, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoPAK_Reset");
  return Unsupported(s);
}
mfxStatus MFXVideoPAK_Close(mfxSession s) {
  MFXSW_SCRIPTED("MFXVideoPAK_Close");
  // As with ENC, no PAK component can have been initialised, so a close has only this answer.
  MFXSW_SESSION(session, s);
  return MFX_ERR_NOT_INITIALIZED;
}
mfxStatus MFXVideoPAK_ProcessFrameAsync(mfxSession s, mfxPAKInput*, mfxPAKOutput*, mfxSyncPoint*) {
  MFXSW_SCRIPTED("MFXVideoPAK_ProcessFrameAsync");
  return Unsupported(s);
}
mfxStatus MFXVideoPAK_GetVideoParam(mfxSession s, mfxVideoParam*) {
  MFXSW_SCRIPTED("MFXVideoPAK_GetVideoParam");
  return Unsupported(s);
}
mfxStatus MFXVideoUSER_Register(mfxSession s, mfxU32, const mfxPlugin*) {
  MFXSW_SCRIPTED("MFXVideoUSER_Register");
  // The plug-in is not stored and none of its callbacks is called, so its owner may release it
  // straight away.
  return Unsupported(s);
}
mfxStatus MFXVideoUSER_Unregister(mfxSession s, mfxU32) {
  MFXSW_SCRIPTED("MFXVideoUSER_Unregister");
  return Unsupported(s);
}
mfxStatus MFXVideoUSER_GetPlugin(mfxSession s, mfxU32, mfxPlugin*) {
  MFXSW_SCRIPTED("MFXVideoUSER_GetPlugin");
  // The caller's plug-in record is not filled in.
  return Unsupported(s);
}
mfxStatus MFXVideoUSER_ProcessFrameAsync(mfxSession s, const mfxHDL*, mfxU32, const mfxHDL*, mfxU32,
                                         mfxSyncPoint*) {
  MFXSW_SCRIPTED("MFXVideoUSER_ProcessFrameAsync");
  return Unsupported(s);
}
