// UTF-16 text and its conversion to the ANSI code page: WCHAR and
// WideCharToMultiByte.
//
// The ANSI code page here is UTF-8, so CP_ACP and CP_UTF8 convert alike and
// one UTF-16 character may take up to three bytes (a surrogate pair four):
// size the target with a length query (target size 0) first.
//
// A character that UTF-8 cannot carry (a lone surrogate) becomes the
// default character ("?" unless one is given) and sets *usedDefaultChar.
// The conversion flags of the ANSI pages (WC_COMPOSITECHECK, WC_SEPCHARS,
// WC_DEFAULTCHAR, WC_NO_BEST_FIT_CHARS, ...) are accepted and change
// nothing, since UTF-8 needs no composition or best fit.
//
// Errors: 0 with ERROR_INVALID_PARAMETER for a null text, a count below -1
// or a negative size; ERROR_INSUFFICIENT_BUFFER when the target is too
// small (nothing is promised about its content then); ERROR_INVALID_PARAMETER
// for a code page other than CP_ACP, CP_OEMCP, CP_THREAD_ACP and CP_UTF8.
// Thread-safe.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using PWSTR = WCHAR*;

#define CP_ACP 0u
#define CP_OEMCP 1u
#define CP_THREAD_ACP 3u
#define CP_UTF8 65001u

#define WC_DISCARDNS 0x0010u
#define WC_SEPCHARS 0x0020u
#define WC_DEFAULTCHAR 0x0040u
#define WC_COMPOSITECHECK 0x0200u
#define WC_NO_BEST_FIT_CHARS 0x0400u

// Converts `wideCount` UTF-16 characters of `wide` (-1: up to and with its
// terminating zero) into `multiByte`, which holds `multiByteSize` bytes.
// Returns the bytes written, or with a size of 0 the bytes needed (the
// zero counted when wideCount is -1); 0 on failure.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte, int multiByteSize,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

namespace dvr {
// UTF-8 text as UTF-16; bytes that are not UTF-8 become U+FFFD.
std::u16string Utf8ToUtf16(const char* text);
}  // namespace dvr
