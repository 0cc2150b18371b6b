/*
 * Supplies Microsoft C-runtime and Win32 string functions on top of the standard library.
 * Case-insensitive comparisons run through CompareFolded, and integer conversions end in
 * WriteNumber, the signed ones by way of SignedToText. The copying functions differ in how they
 * treat null and text that does not fit. The printf variants at the end hand their arguments to
 * vsnprintf and differ in what they return and leave in the buffer when the text is too long.
 */
#include "platform/base/crt.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged.
char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Null compares as an empty string. Bytes are compared unsigned, so those from 0x80 up sort after
// ASCII, and the loop ends at the first difference or at a shared terminator, which makes SIZE_MAX
// usable as "no limit".
int CompareFolded(const char* a, const char* b, std::size_t count) {
  a = a ? a : "";
  b = b ? b : "";
  for (std::size_t i = 0; i < count; ++i) {
    int ca = static_cast<unsigned char>(FoldCase(a[i]));
    int cb = static_cast<unsigned char>(FoldCase(b[i]));
    if (ca != cb || ca == 0) return ca - cb;
  }
  return 0;
}

// Digits of `magnitude` in `radix`, with a leading minus when asked.
char* WriteNumber(std::uint64_t magnitude, bool negative, char* buffer, int radix) {
  if (!buffer) return nullptr;
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    return buffer;
  }
  // Radix 2 needs up to 64 digits for a 64-bit value; the minus sign goes straight to the output.
  char digits[65];
  int n = 0;
  // The body runs once even for zero, which yields "0". Digits come out lowest first, so they are
  // copied backwards afterwards.
  do {
    int d = static_cast<int>(magnitude % static_cast<unsigned>(radix));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (n) *out++ = digits[--n];
  *out = '\0';
  return buffer;
}

char* SignedToText(std::int64_t value, std::uint64_t asUnsigned, char* buffer, int radix) {
  // Subtracting in unsigned arithmetic gives the right magnitude even for the most negative value,
  // whose signed negation would overflow.
  if (radix == 10 && value < 0) return WriteNumber(0 - static_cast<std::uint64_t>(value), true, buffer, radix);
  // Outside radix 10 a negative value prints as its bit pattern, without a sign.
  return WriteNumber(asUnsigned, false, buffer, radix);
}

}  // namespace

int _stricmp(const char* a, const char* b) { return CompareFolded(a, b, SIZE_MAX); }
int _strnicmp(const char* a, const char* b, std::size_t count) { return CompareFolded(a, b, count); }

char* _strupr(char* text) {
  for (char* p = text; p && *p; ++p) {
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  }
  return text;
}

char* _strlwr(char* text) {
  for (char* p = text; p && *p; ++p) *p = FoldCase(*p);
  return text;
}

char* _itoa(int value, char* buffer, int radix) {
  // Narrowing to 32 bits first keeps -1 in radix 16 at "ffffffff" instead of sixteen digits.
  return SignedToText(value, static_cast<std::uint32_t>(value), buffer, radix);
}
char* _ltoa(LONG value, char* buffer, int radix) {
  return SignedToText(value, static_cast<std::uint32_t>(value), buffer, radix);
}
char* _ultoa(ULONG value, char* buffer, int radix) { return WriteNumber(value, false, buffer, radix); }
char* _i64toa(LONGLONG value, char* buffer, int radix) {
  return SignedToText(value, static_cast<std::uint64_t>(value), buffer, radix);
}

LONGLONG _atoi64(const char* text) {
  if (!text) return 0;
  // strtoll sets errno when the value is out of range and clamps the result; the caller's errno is
  // put back.
  int saved = errno;
  LONGLONG value = std::strtoll(text, nullptr, 10);
  errno = saved;
  return value;
}

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR lstrcpy(LPSTR dest, LPCSTR source) {
  if (!dest || !source) return nullptr;
  return static_cast<LPSTR>(std::memmove(dest, source, std::strlen(source) + 1));
}

LPSTR lstrcpyn(LPSTR dest, LPCSTR source, int maxLength) {
  if (!dest || !source) return nullptr;
  if (maxLength <= 0) return dest;
  // The limit includes the terminator: with maxLength 4, "hello" becomes "hel".
  std::size_t n = strnlen(source, static_cast<std::size_t>(maxLength - 1));
  std::memmove(dest, source, n);
  dest[n] = '\0';
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR source) {
  if (!dest || !source) return nullptr;
  // Both lengths are taken before any byte moves, so a string can be appended to itself if the
  // buffer has room.
  std::memmove(dest + std::strlen(dest), source, std::strlen(source) + 1);
  return dest;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
  int r = std::strcmp(a ? a : "", b ? b : "");
  return (r > 0) - (r < 0);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  int r = CompareFolded(a, b, SIZE_MAX);
  return (r > 0) - (r < 0);
}

errno_t strcpy_s(char* dest, std::size_t destSize, const char* source) {
  if (!dest || destSize == 0) return EINVAL;
  if (!source) {
    dest[0] = '\0';
    return EINVAL;
  }
  std::size_t n = std::strlen(source);
  // The terminator needs a byte too: "abc" fits from size 4 up. Otherwise the destination is left
  // empty, not cut short.
  if (n >= destSize) {
    dest[0] = '\0';
    return ERANGE;
  }
  std::memmove(dest, source, n + 1);
  return 0;
}

errno_t strncpy_s(char* dest, std::size_t destSize, const char* source, std::size_t count) {
  if (!dest || destSize == 0) return EINVAL;
  if (!source) {
    dest[0] = '\0';
    return count == 0 ? 0 : EINVAL;
  }
  std::size_t n = strnlen(source, count);
  // Only the part within count has to fit: "hello" with count 3 goes into 4 bytes as "hel".
  if (n < destSize) {
    std::memmove(dest, source, n);
    dest[n] = '\0';
    return 0;
  }
  // With _TRUNCATE the text is cut to fit and STRUNCATE reports it; any other count leaves an
  // empty string and ERANGE.
  if (count == _TRUNCATE) {
    std::memmove(dest, source, destSize - 1);
    dest[destSize - 1] = '\0';
    return STRUNCATE;
  }
  dest[0] = '\0';
  return ERANGE;
}

namespace dvr::detail {

namespace {
// Includes the terminator, so at most 1023 characters are written. WsprintfRaw is not told the
// buffer's size; the caller must provide room.
constexpr std::size_t kWsprintfLimit = 1024;
}

int WsprintfRaw(char* buffer, const char* format, ...) {
  if (!buffer || !format) return 0;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, kWsprintfLimit, format, args);
  va_end(args);
  if (n < 0) {
    buffer[0] = '\0';
    return 0;
  }
  // vsnprintf returns the untruncated length; 2000 is reported as the 1023 characters actually
  // stored.
  return std::min(n, static_cast<int>(kWsprintfLimit - 1));
}

int SnprintfRaw(char* buffer, std::size_t count, const char* format, ...) {
  if (!format) return -1;
  va_list args;
  va_start(args, format);
  va_list measure;
  // Measuring consumes a va_list, so it works on a copy and leaves args for the real formatting.
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  int result = length;
  if (length < 0 || (!buffer && count > 0)) {
    result = -1;
  } else if (static_cast<std::size_t>(length) < count) {
    std::vsnprintf(buffer, count, format, args);
  } else if (count > 0) {
    // The whole text goes to a scratch buffer so that exactly `count`
    // characters, and no terminator, reach the caller's.
    std::string full(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(full.data(), full.size(), format, args);
    std::memcpy(buffer, full.data(), count);
    // For "abc", count 4 stores it with a terminator and returns 3, count 3 stores it without one
    // and returns 3, and count 2 stores "ab" and returns -1.
    if (static_cast<std::size_t>(length) > count) result = -1;
  } else if (buffer) {
    // With count 0 nothing is written: a real buffer gives -1 unless the text is empty, while a
    // null buffer returns the measured length.
    result = length == 0 ? 0 : -1;
  }
  va_end(args);
  return result;
}

int SprintfSRaw(char* buffer, std::size_t size, const char* format, ...) {
  if (!buffer || size == 0) return -1;
  if (!format) {
    buffer[0] = '\0';
    return -1;
  }
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  // A length equal to size leaves no room for the terminator, so it counts as too long and the cut
  // text is discarded.
  if (n < 0 || static_cast<std::size_t>(n) >= size) {
    buffer[0] = '\0';
    return -1;
  }
  return n;
}

}  // namespace dvr::detail
