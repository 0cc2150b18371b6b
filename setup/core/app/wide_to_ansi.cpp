/*
 * Measures or converts UTF-16 text; both paths leave a terminating zero out of the returned length
 * and turn a replaced character into -1.
 */
#include "setup/core/app/wide_to_ansi.h"

namespace {

// Composite check and separate characters: the flags the system pages
// convert account names with.
constexpr DWORD kConversionFlags = WC_COMPOSITECHECK | WC_SEPCHARS;

}  // namespace

int WideToAnsi(char* target, const WCHAR* text, int count, int targetSize) {
  if (!text || count < -1) return -1;
  if (count == 0) return 0;
  BOOL usedDefault = FALSE;
  if (!target) {
    int needed = WideCharToMultiByte(CP_ACP, kConversionFlags, text, count, nullptr, 0, nullptr, &usedDefault);
    if (needed <= 0 || usedDefault) return -1;
    // count == -1 is tested first, since text[count - 1] would then read before the text.
    const bool endsWithZero = count == -1 || text[count - 1] == 0;
    return endsWithZero ? needed - 1 : needed;
  }
  if (targetSize <= 0) return -1;
  int written =
      WideCharToMultiByte(CP_ACP, kConversionFlags, text, count, target, targetSize, nullptr, &usedDefault);
  if (written <= 0 || usedDefault) return -1;
  // "ab" with count -1 writes 3 bytes and returns 2; with count 2 it writes 2, adds no zero and
  // returns 2.
  return target[written - 1] == '\0' ? written - 1 : written;
}
