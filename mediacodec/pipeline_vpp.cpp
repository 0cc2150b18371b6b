/*
 * Turns each call into one line of debugger text and returns a fixed result; no state is kept, so
 * calls may come in any order.
 */
#include "mediacodec/pipeline_vpp.h"

#include <cstdio>

#include "platform/kernel/debug_output.h"

namespace tamrix {

int CPipeline_VPP::Init(int mode) {
  char text[256];
  std::snprintf(text, sizeof text, "CPipeline_VPP::Init(nMode:%d)\n", mode);
  OutputDebugString(text);
  return 1;
}

mfxStatus CPipeline_VPP::Close() {
  OutputDebugString("CPipeline_VPP::Close()\n");
  return MFX_ERR_NONE;
}

int CPipeline_VPP::Process(int srcFrame, int srcFormat, int srcWidth, int srcHeight, int dstFrame, int dstFormat,
                           int dstWidth, int dstHeight) {
  // The fixed text and eight numbers of up to 11 characters come to 212 characters, so 256 bytes
  // hold the longest line.
  char text[256];
  std::snprintf(text, sizeof text,
                "CPipeline_VPP::Process(pSrcFrame:%d, nSrcFormat:%d, nSrcWidth:%d, nSrcHeight:%d, pDstFrame:%d, "
                "nDstFormat:%d, nDstWidth:%d, nDstHeight:%d )\n",
                srcFrame, srcFormat, srcWidth, srcHeight, dstFrame, dstFormat, dstWidth, dstHeight);
  OutputDebugString(text);
  return 1;
}

}  // namespace tamrix
