// Error codes of the cryptographic service functions (wincrypt.h) and their
// system texts. The functions report failures through SetLastError with
// these codes or with the general codes of platform/base/errors.h.
#pragma once

#include "platform/base/wintypes.h"

#define NTE_BAD_UID 0x80090001u
#define NTE_BAD_HASH 0x80090002u
#define NTE_BAD_KEY 0x80090003u
#define NTE_BAD_LEN 0x80090004u
#define NTE_BAD_DATA 0x80090005u
#define NTE_BAD_ALGID 0x80090008u
#define NTE_BAD_FLAGS 0x80090009u
#define NTE_BAD_TYPE 0x8009000Au
#define NTE_BAD_KEY_STATE 0x8009000Bu
#define NTE_BAD_HASH_STATE 0x8009000Cu
#define NTE_NO_KEY 0x8009000Du
#define NTE_NO_MEMORY 0x8009000Eu
#define NTE_EXISTS 0x8009000Fu
#define NTE_BAD_PROV_TYPE 0x80090014u
#define NTE_BAD_KEYSET 0x80090016u
#define NTE_KEYSET_NOT_DEF 0x80090019u
#define NTE_BAD_KEYSET_PARAM 0x8009001Fu
#define NTE_FAIL 0x80090020u

namespace dvr {

// The system's one-line text for an error code, as a message table would
// give it; a generic text for codes it does not know. Never null.
const char* CryptErrorText(DWORD code);

}  // namespace dvr
