// Test support: RC2-CBC from OpenSSL's "legacy" provider, loaded into a
// private library context, as an independent reference for our own RC2.
#pragma once

#include <optional>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr::testing {

// Zero IV, PKCS#5 padding; the key's length and the effective key length
// are set before the key, as the provider's 40-bit keys need. nullopt when
// the legacy provider is not available on this machine; no bytes at all
// when it refused the work.
std::optional<std::vector<BYTE>> OpenSslRc2CbcEncrypt(const std::vector<BYTE>& key, int effectiveBits,
                                                      const std::vector<BYTE>& plain);

inline constexpr const char* kNoLegacyProvider =
    "OpenSSL's legacy provider (RC2) is not available here; cross-check skipped";

}  // namespace dvr::testing
