/*
 * Prints debug strings unchanged if an environment variable, read once, exists.
 */
#include "platform/kernel/debug_output.h"

#include <cstdio>
#include <cstdlib>

void OutputDebugString(LPCSTR text) {
  static const bool enabled = std::getenv("DVR_DEBUG") != nullptr;
  if (enabled && text) std::fputs(text, stderr);
}
