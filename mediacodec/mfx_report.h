// Errors inside the pipelines are printed on the standard output, with the
// source file and line that found them, before they are returned:
//   "\nReturn on error: error code %d,\t%s\t%d\n\n"
// The file names and line numbers are fixed texts known to the people who
// read these reports, not this build's own.
#pragma once

#include <mfxdefs.h>

namespace tamrix {

inline constexpr const char* kDecodeSource = "Pipeline_Decode.cpp";
inline constexpr const char* kEncodeSource = "Pipeline_Encode.cpp";
inline constexpr const char* kTaskSource = "Pipeline_EncTask.cpp";
inline constexpr const char* kUtilsSource = "..\\depends\\pipeline_utils.cpp";

// The runtime answers busy while it holds more unfinished work than the
// session's depth. It catches up by itself; one that stays busy for this
// many tries for one piece of work is treated as a failed device instead of being
// waited for without end.
inline constexpr int kBusyTries = 1000;

void ReportError(mfxStatus status, const char* source, int line);

// Reports and returns `status` when it is an error (negative).
inline mfxStatus Checked(mfxStatus status, const char* source, int line) {
  if (status < MFX_ERR_NONE) ReportError(status, source, line);
  return status;
}

}  // namespace tamrix
