// The C-runtime and lstr helpers of the Windows toolchain that the suite's
// code calls, with Windows' results. Case folding is ASCII only (text is
// UTF-8). Null string pointers are treated as "" by the comparisons and
// refused (NULL result, nothing written) by the copies.
//
// The formatters (wsprintf, _snprintf, sprintf_s) are templates so that a
// CString argument prints its text; see printf_args.h.
//
// There is deliberately no min or max here: as macros they break the
// standard library. Use std::min and std::max.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/base/printf_args.h"
#include "platform/base/wintypes.h"

using errno_t = int;
#define _TRUNCATE (static_cast<std::size_t>(-1))
#define STRUNCATE 80

// The element count of an array; a pointer does not compile.
namespace dvr::detail {
template <typename T, std::size_t N>
char (&CountOf(T (&)[N]))[N];
}  // namespace dvr::detail
#define _countof(array) (sizeof(::dvr::detail::CountOf(array)))

// --- comparison and case ---
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, std::size_t count);
inline int stricmp(const char* a, const char* b) { return _stricmp(a, b); }
inline int strnicmp(const char* a, const char* b, std::size_t count) { return _strnicmp(a, b, count); }
char* _strupr(char* text);  // in place; returns text
char* _strlwr(char* text);

// --- numbers to text and back ---
// radix 2..36 (another radix writes ""); only radix 10 shows a minus sign,
// other radixes show the two's complement of the value's own width. The
// buffer must hold the digits and the terminator (33 bytes for 32 bits, 65
// for 64).
char* _itoa(int value, char* buffer, int radix);
char* _ltoa(LONG value, char* buffer, int radix);
char* _ultoa(ULONG value, char* buffer, int radix);
char* _i64toa(LONGLONG value, char* buffer, int radix);
// Leading blanks, a sign and decimal digits; stops at the first other
// character; out-of-range values give the largest or smallest LONGLONG.
LONGLONG _atoi64(const char* text);

// --- lstr ---
int lstrlen(LPCSTR text);
LPSTR lstrcpy(LPSTR dest, LPCSTR source);
// Copies at most maxLength - 1 characters and always terminates (when
// maxLength > 0); a longer source is cut short.
LPSTR lstrcpyn(LPSTR dest, LPCSTR source, int maxLength);
LPSTR lstrcat(LPSTR dest, LPCSTR source);
// Byte order (-1, 0, 1); Windows' lstrcmp sorts by the user's locale, which
// the suite does not depend on.
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);

// --- secure copies: 0, EINVAL, ERANGE or STRUNCATE ---
// Too small a buffer leaves dest empty and gives ERANGE.
errno_t strcpy_s(char* dest, std::size_t destSize, const char* source);
// count characters at most; count == _TRUNCATE copies what fits and gives
// STRUNCATE when that cut the source short.
errno_t strncpy_s(char* dest, std::size_t destSize, const char* source, std::size_t count);
template <std::size_t N>
errno_t strcpy_s(char (&dest)[N], const char* source) {
  return strcpy_s(dest, N, source);
}
template <std::size_t N>
errno_t strncpy_s(char (&dest)[N], const char* source, std::size_t count) {
  return strncpy_s(dest, N, source, count);
}

// --- formatting ---
namespace dvr::detail {
int WsprintfRaw(char* buffer, const char* format, ...);
int SnprintfRaw(char* buffer, std::size_t count, const char* format, ...);
int SprintfSRaw(char* buffer, std::size_t size, const char* format, ...);
}  // namespace dvr::detail

// At most 1024 bytes with the terminator, as Windows limits it; returns the
// characters stored.
template <typename... Args>
int wsprintf(LPSTR buffer, LPCSTR format, const Args&... args) {
  return dvr::detail::WsprintfRaw(buffer, format, dvr::PrintfArg(args)...);
}
// Windows rules: when the text needs count characters or more, count
// characters are stored WITHOUT a terminator; the result is the length when
// it fits (count included) and -1 when it was cut.
template <typename... Args>
int _snprintf(char* buffer, std::size_t count, const char* format, const Args&... args) {
  return dvr::detail::SnprintfRaw(buffer, count, format, dvr::PrintfArg(args)...);
}
// The text and its terminator must fit; otherwise the buffer is left empty
// and the result is -1 (Windows would first call its invalid-parameter
// handler, which ends the program by default).
template <typename... Args>
int sprintf_s(char* buffer, std::size_t size, const char* format, const Args&... args) {
  return dvr::detail::SprintfSRaw(buffer, size, format, dvr::PrintfArg(args)...);
}
template <std::size_t N, typename... Args>
int sprintf_s(char (&buffer)[N], const char* format, const Args&... args) {
  return dvr::detail::SprintfSRaw(buffer, N, format, dvr::PrintfArg(args)...);
}

// --- memory (overlapping ranges are fine for all of them) ---
inline void ZeroMemory(void* dest, SIZE_T length) {
  if (length) std::memset(dest, 0, length);
}
inline void FillMemory(void* dest, SIZE_T length, BYTE fill) {
  if (length) std::memset(dest, fill, length);
}
inline void CopyMemory(void* dest, const void* source, SIZE_T length) {
  if (length) std::memmove(dest, source, length);
}
inline void MoveMemory(void* dest, const void* source, SIZE_T length) {
  if (length) std::memmove(dest, source, length);
}
