// The video-processing pipeline: it processes nothing and only reports each
// call to the debugger output (OutputDebugString).
#pragma once

#include "mediacodec/pipeline.h"

namespace tamrix {

class CPipeline_VPP : public CPipeline {
 public:
  int Init(int mode);
  mfxStatus Close() override;
  int Process(int srcFrame, int srcFormat, int srcWidth, int srcHeight, int dstFrame, int dstFormat, int dstWidth,
              int dstHeight);
};

}  // namespace tamrix
