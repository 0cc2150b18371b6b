// FormatMessage with FORMAT_MESSAGE_FROM_SYSTEM: the system's text for an
// error code, as Windows words it, ending in "\r\n" as Windows ends it.
//
// Only system messages exist here (no message tables of modules, no
// inserts: FORMAT_MESSAGE_IGNORE_INSERTS is implied), in one language: any
// language id is taken as the neutral one. The table holds the codes that
// the platform's functions set; another code gives 0 with
// ERROR_MR_MID_NOT_FOUND.
//
// Without FORMAT_MESSAGE_ALLOCATE_BUFFER the text goes to `buffer` (`size`
// characters with the terminating zero; too small gives 0 with
// ERROR_INSUFFICIENT_BUFFER). With it, `buffer` is really a char** that
// receives a new text, freed with LocalFree. Returns the length without the
// zero.
#pragma once

#include <cstdarg>

#include "platform/base/wintypes.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu

#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(primary, sub) ((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary))

using HLOCAL = void*;

DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
                    va_list* arguments);
// Frees a text FormatMessage allocated; NULL on success, as Windows returns.
HLOCAL LocalFree(HLOCAL memory);

#define FormatMessageA FormatMessage
