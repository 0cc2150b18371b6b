/*
 * Stores RSA key pairs as PEM files, one folder per container and one file per key spec.
 * Generation serialises the new pair in memory, writes it through a temporary file and hands it
 * out only once it is stored; loading parses the file anew on each call. No lock or cache is kept,
 * so the file system is the only shared state apart from a counter for temporary names. A
 * container's folder has to exist before a pair is generated, because writing does not create it.
 */
#include "platform/crypto/key_container.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/errors.h"
#include "platform/crypto/wincrypt.h"
#include "platform/files/system_root.h"

namespace dvr {
namespace {

namespace fs = std::filesystem;

// Container names are free text; hex keeps any of them a safe folder name.
fs::path ContainerFolder(const std::string& name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string folder;
  for (unsigned char c : name) {
    // The name "Al" becomes "416c". The unsigned loop variable keeps bytes above 127 from giving a
    // negative index.
    folder += kDigits[c >> 4];
    folder += kDigits[c & 15];
  }
  return SystemRoot() / "crypto" / "keys" / folder;
}

fs::path PairFile(const std::string& container, DWORD keySpec) {
  return ContainerFolder(container) / (keySpec == AT_SIGNATURE ? "signature.pem" : "exchange.pem");
}

bool WriteWhole(const fs::path& target, const std::string& bytes) {
  static std::atomic<unsigned> serial{0};
  // Process id and counter keep writers in other processes and threads off each other's file;
  // staying in the target's folder lets rename replace the target in one step.
  const fs::path temporary =
      target.string() + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(serial.fetch_add(1));
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  // The call comes before && ok so that fsync and close run even after a failed write; otherwise
  // the descriptor would leak.
  ok = (fsync(fd) == 0) && ok;
  ok = (close(fd) == 0) && ok;
  std::error_code ec;
  if (ok) fs::rename(temporary, target, ec);
  if (!ok || ec) {
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

KeyPair Own(EVP_PKEY* key) { return KeyPair(key, EVP_PKEY_free); }

}  // namespace

std::string DefaultContainerName() {
  passwd entry{};
  passwd* found = nullptr;
  char text[1024];
  if (getpwuid_r(geteuid(), &entry, text, sizeof text, &found) == 0 && found && found->pw_name && *found->pw_name)
    return found->pw_name;
  if (const char* user = std::getenv("USER"); user && *user) return user;
  return "default";
}

bool ContainerExists(const std::string& name) {
  std::error_code ec;
  // An empty name would map to the keys folder itself and seem to exist.
  return !name.empty() && fs::is_directory(ContainerFolder(name), ec);
}

DWORD CreateContainer(const std::string& name) {
  if (name.empty()) return NTE_BAD_KEYSET_PARAM;
  const fs::path folder = ContainerFolder(name);
  std::error_code ec;
  fs::create_directories(folder.parent_path(), ec);
  if (ec) return NTE_FAIL;
  // create_directory answers false when another caller made it first.
  if (!fs::create_directory(folder, ec)) return ec ? NTE_FAIL : NTE_EXISTS;
  return ERROR_SUCCESS;
}

DWORD LoadKeyPair(const std::string& container, DWORD keySpec, KeyPair* pair) {
  BIO* in = BIO_new_file(PairFile(container, keySpec).c_str(), "r");
  if (!in) return NTE_NO_KEY;
  EVP_PKEY* key = PEM_read_bio_PrivateKey(in, nullptr, nullptr, nullptr);
  BIO_free(in);
  if (!key) return NTE_NO_KEY;
  *pair = Own(key);
  return ERROR_SUCCESS;
}

DWORD GenerateKeyPair(const std::string& container, DWORD keySpec, unsigned bits, KeyPair* pair) {
  KeyPair key = Own(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)));
  if (!key) return NTE_FAIL;
  BIO* out = BIO_new(BIO_s_mem());
  if (!out) return NTE_NO_MEMORY;
  std::string pem;
  if (PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1) {
    char* text = nullptr;
    // The text belongs to the BIO, so it is copied before BIO_free.
    const long length = BIO_get_mem_data(out, &text);
    pem.assign(text, static_cast<std::size_t>(length));
  }
  BIO_free(out);
  if (pem.empty() || !WriteWhole(PairFile(container, keySpec), pem)) return NTE_FAIL;
  *pair = std::move(key);
  return ERROR_SUCCESS;
}

std::vector<BYTE> EncryptForKeyPair(EVP_PKEY* pair, const BYTE* data, std::size_t length) {
  std::vector<BYTE> result;
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(pair, nullptr);
  std::size_t size = 0;
  if (ctx && EVP_PKEY_encrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
      EVP_PKEY_encrypt(ctx, nullptr, &size, data, length) == 1) {
    result.resize(size);
    if (EVP_PKEY_encrypt(ctx, result.data(), &size, data, length) == 1) {
      // The first call gives only an upper bound for the size, the second the real one. OpenSSL
      // writes the number big-endian, hence the reversal.
      result.resize(size);
      std::reverse(result.begin(), result.end());
    } else {
      result.clear();
    }
  }
  EVP_PKEY_CTX_free(ctx);
  return result;
}

}  // namespace dvr
