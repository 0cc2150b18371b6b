// Who and where: GetUserName (the login name) and GetComputerName (the
// host name's first label in upper case, at most MAX_COMPUTERNAME_LENGTH
// characters, as Windows reports NetBIOS names).
//
// Sizes as Windows counts them: GetUserName's *size includes the
// terminating zero on success and on ERROR_INSUFFICIENT_BUFFER (then the
// size needed); GetComputerName's *size excludes it on success and, on
// ERROR_BUFFER_OVERFLOW, includes it (the size needed).
#pragma once

#include "platform/base/wintypes.h"

#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256

#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif

BOOL GetUserName(LPSTR buffer, LPDWORD size);
BOOL GetComputerName(LPSTR buffer, LPDWORD size);

#define GetUserNameA GetUserName
#define GetComputerNameA GetComputerName
