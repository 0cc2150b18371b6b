// What every pipeline behind a Tamrix handle has in common: the shared
// Close, Uninit and Uninitiailize exports reach a pipeline of any kind
// through these virtual operations.
#pragma once

#include <mfxdefs.h>

namespace tamrix {

class CPipeline {
 public:
  virtual ~CPipeline() = default;
  // Releases everything the pipeline opened; safe to call again, and on a
  // pipeline never opened.
  virtual mfxStatus Close() = 0;
};

}  // namespace tamrix
