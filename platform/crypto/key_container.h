// Key containers: named stores of a signature and an exchange RSA key pair,
// kept under <system root>/crypto/keys so that they outlive the process and
// are shared by every program of the machine. Each pair is one PEM file,
// written whole (temporary file, then rename) and readable by the owner
// only. Thread-safe; two processes that generate the same pair at once
// each get a valid pair and the file holds one of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

typedef struct evp_pkey_st EVP_PKEY;

namespace dvr {

using KeyPair = std::shared_ptr<EVP_PKEY>;

// The logged-on user's name, the name of the default container.
std::string DefaultContainerName();

bool ContainerExists(const std::string& name);
// ERROR_SUCCESS, NTE_EXISTS, NTE_BAD_KEYSET_PARAM (empty name) or NTE_FAIL.
DWORD CreateContainer(const std::string& name);

// keySpec: AT_SIGNATURE or AT_KEYEXCHANGE. ERROR_SUCCESS or NTE_NO_KEY.
DWORD LoadKeyPair(const std::string& container, DWORD keySpec, KeyPair* pair);
// A new pair of the given modulus length, stored in place of the old one.
// ERROR_SUCCESS or NTE_FAIL.
DWORD GenerateKeyPair(const std::string& container, DWORD keySpec, unsigned bits, KeyPair* pair);

// RSA PKCS#1 v1.5 encryption under the pair's public key, the result in
// little-endian order as the provider's blobs carry it. Empty on failure.
std::vector<BYTE> EncryptForKeyPair(EVP_PKEY* pair, const BYTE* data, std::size_t length);

}  // namespace dvr
