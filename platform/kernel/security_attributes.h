// The security description that Windows creation functions take. Access
// control does not exist here: the record is accepted and ignored, and no
// handle is inherited by a started process.
#pragma once

#include "platform/base/wintypes.h"

#ifndef DVR_HAVE_SECURITY_ATTRIBUTES
#define DVR_HAVE_SECURITY_ATTRIBUTES
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
#endif
