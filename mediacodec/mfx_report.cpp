/*
 * Prints an error report and flushes it, so it never waits in stdio's buffer.
 */
#include "mediacodec/mfx_report.h"

#include <cstdio>

namespace tamrix {

void ReportError(mfxStatus status, const char* source, int line) {
  std::printf("\nReturn on error: error code %d,\t%s\t%d\n\n", static_cast<int>(status), source, line);
  std::fflush(stdout);
}

}  // namespace tamrix
