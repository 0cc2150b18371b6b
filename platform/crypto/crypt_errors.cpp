/*
 * Turns an error code into fixed English text with one switch, covering both general system codes
 * and the provider codes that begin at 0x80090001. It keeps no state and does not read the
 * thread's last error, so the caller passes the code in. The result points at a string literal,
 * which stays valid for the whole run and must not be freed or written to.
 */
#include "platform/crypto/crypt_errors.h"

#include "platform/base/errors.h"

namespace dvr {

const char* CryptErrorText(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_INVALID_HANDLE: return "The handle does not name a live object.";
    case ERROR_NOT_ENOUGH_MEMORY: return "There is not enough memory for this operation.";
    case ERROR_INVALID_PARAMETER: return "A parameter is missing or out of range.";
    case ERROR_MORE_DATA: return "The buffer is too small for the result.";
    case NTE_BAD_UID: return "The provider does not know this identifier.";
    case NTE_BAD_HASH: return "The hash cannot be used here.";
    case NTE_BAD_KEY: return "The key cannot be used here.";
    case NTE_BAD_LEN: return "The length is not valid.";
    case NTE_BAD_DATA: return "The data is not valid for this key.";
    case NTE_BAD_ALGID: return "The algorithm is not valid for this operation.";
    case NTE_BAD_FLAGS: return "The flags are not valid.";
    case NTE_BAD_TYPE: return "The type is not valid.";
    case NTE_BAD_KEY_STATE: return "The key cannot be used in its present state.";
    case NTE_BAD_HASH_STATE: return "The hash cannot be used in its present state.";
    case NTE_NO_KEY: return "The key does not exist.";
    case NTE_NO_MEMORY: return "The provider ran out of memory.";
    case NTE_EXISTS: return "The object already exists.";
    case NTE_BAD_PROV_TYPE: return "The provider type is not valid.";
    case NTE_BAD_KEYSET: return "The key container does not exist.";
    case NTE_KEYSET_NOT_DEF: return "The requested provider does not exist.";
    case NTE_BAD_KEYSET_PARAM: return "The key container name is not valid.";
    case NTE_FAIL: return "An internal error occurred in the provider.";
    // A code without a case, such as 0x80090006, ends here, so callers get printable text for
    // whatever number they pass.
    default: return "Unknown error.";
  }
}

}  // namespace dvr
