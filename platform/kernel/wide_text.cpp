/*
 * Converts between UTF-16 and UTF-8. WideCharToMultiByte checks its arguments, builds the whole
 * result in a string through ToUtf8, and copies it out only if it fits, so the length query shares
 * the same path. Utf8ToUtf16 goes the other way and reports no errors: what it rejects becomes
 * U+FFFD.
 */
#include "platform/kernel/wide_text.h"

#include <cstring>
#include <string>

#include "platform/base/errors.h"

namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00FC gives 0xC0 | 3 = C3, then 0x80 | 0x3C = BC.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The UTF-8 form of `count` UTF-16 units; lone surrogates become
// `defaultChar` and set *usedDefault.
std::string ToUtf8(const WCHAR* wide, int count, const std::string& defaultChar, bool* usedDefault) {
  std::string out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    char32_t c = wide[i];
    if (IsHighSurrogate(c) && i + 1 < count && IsLowSurrogate(wide[i + 1])) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; ++i skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(wide[++i]) - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      out += defaultChar;
      *usedDefault = true;
      continue;
    }
    AppendUtf8(out, c);
  }
  return out;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCWSTR wide, int wideCount, LPSTR multiByte,
                        int multiByteSize, LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  if (codePage != CP_ACP && codePage != CP_OEMCP && codePage != CP_THREAD_ACP && codePage != CP_UTF8) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // A wideCount of 0 passes and returns 0 without touching the last error, so 0 alone does not
  // prove failure.
  if (!wide || wideCount < -1 || multiByteSize < 0 || (multiByteSize > 0 && !multiByte)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  int count = wideCount;
  if (count == -1) {
    count = 0;
    while (wide[count] != 0) ++count;
    ++count;  // the terminating zero is converted too
  }
  bool usedDefault = false;
  std::string text = ToUtf8(wide, count, defaultChar ? defaultChar : "?", &usedDefault);
  // Set before the size checks, so a length query or a too-small target reports it as well.
  if (usedDefaultChar) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  const int needed = static_cast<int>(text.size());
  if (multiByteSize == 0) return needed;
  if (needed > multiByteSize) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(multiByte, text.data(), text.size());
  return needed;
}

std::u16string dvr::Utf8ToUtf16(const char* text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*p) {
    char32_t c = *p;
    // Continuation bytes expected after the lead byte: C3 gives 1, E7 gives 2, F0 gives 3; a stray
    // continuation byte, or F8 and above, gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
      out += u'\uFFFD';
      ++p;
      continue;
    }
    // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes.
    c &= extra == 0 ? 0x7F : (0x3F >> extra);
    int taken = 1;
    // The terminating zero is not a continuation byte, so a cut-off sequence stops there. The byte
    // that breaks a sequence is not consumed: C3 followed by b gives U+FFFD, then b.
    for (; taken <= extra && (p[taken] & 0xC0) == 0x80; ++taken) c = (c << 6) | (p[taken] & 0x3F);
    p += taken;
    if (taken <= extra || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) {
      out += u'\uFFFD';
    } else if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}
