/*
 * Builds, checks and reads the backup as one byte string in memory. BuildBackupFile lays down
 * header, settings and entries and passes each id and password through EncryptBackupText;
 * ReadBackupFile goes the other way through TryDecrypt and DecryptBackupText. The size checks in
 * ReadBackupFile must stay ahead of the entries, because GetU32, GetRecord and FieldText check no
 * bounds themselves. Writer and reader use the same offsets, so a change to one needs the same
 * change in the other.
 */
#include "setup/system/backup_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "setup/core/crypto/base64_decoder.h"
#include "setup/core/crypto/base64_encoder.h"
#include "setup/core/crypto/default_decryptor.h"
#include "setup/core/crypto/default_encryptor.h"

namespace corvane::system {
namespace {

// Both directions use this one descriptor; with another, files already written would no longer
// decrypt.
constexpr CryptAlgorithm kRc2{CALG_RC2, 8};
static_assert(sizeof(USERREC) == kBackupRecordSize, "the stored record is 236 bytes");

// Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
// about to be freed. The clear comes last because the loop needs the size.
void WipeBytes(std::vector<BYTE>* bytes) {
  volatile BYTE* p = bytes->data();
  for (std::size_t i = 0; i < bytes->size(); ++i) p[i] = 0;
  bytes->clear();
}

// The output of a coder or cipher, taken out whole.
template <class Source>
std::vector<BYTE> TakeAll(Source& source) {
  // Size only sets the room; the count that Get returns decides the final length. Get is not
  // called for an empty result, where data() may be null.
  std::vector<BYTE> out(source.Size());
  if (!out.empty()) out.resize(source.Get(out.data()));
  return out;
}

// The lowest byte goes first: 0x01020304 is stored as 04 03 02 01. The string must already reach
// to offset + 4.
void PutU32(std::string* out, std::size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*out)[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutI32(std::string* out, std::size_t offset, int32_t value) { PutU32(out, offset, static_cast<uint32_t>(value)); }

// Starts at the highest byte and shifts down to the lowest. The cast to unsigned char keeps bytes
// from 0x80 up from being sign-extended into the higher ones.
uint32_t GetU32(const std::string& in, std::size_t offset) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[offset + i]);
  return value;
}

// The record as stored: id and password zero, the numbers little-endian.
void PutRecord(std::string* out, std::size_t at, const USERREC& rec) {
  // Id and password are skipped, not written: they are zero because BuildBackupFile creates the
  // string filled with zeros.
  std::size_t offset = at + 2 * kUserTextSize;
  // The expression advances the offset and yields its old value, so after both loops it stands at
  // carried1.
  for (int32_t right : rec.rights) PutI32(out, (offset += 4) - 4, right);
  for (int32_t channel : rec.channels) PutI32(out, (offset += 4) - 4, channel);
  PutI32(out, offset, rec.carried1);
  PutI32(out, offset + 4, rec.isDefault);
  PutI32(out, offset + 8, rec.carried2);
  PutI32(out, offset + 12, rec.mask);
}

USERREC GetRecord(const std::string& in, std::size_t at) {
  // Starting from zeros leaves id and password empty and gives them their terminators when
  // ReadBackupFile copies the texts in.
  USERREC rec{};
  std::size_t offset = at + 2 * kUserTextSize;
  for (int32_t& right : rec.rights) right = static_cast<int32_t>(GetU32(in, (offset += 4) - 4));
  for (int32_t& channel : rec.channels) channel = static_cast<int32_t>(GetU32(in, (offset += 4) - 4));
  rec.carried1 = static_cast<int32_t>(GetU32(in, offset));
  rec.isDefault = static_cast<int32_t>(GetU32(in, offset + 4));
  rec.carried2 = static_cast<int32_t>(GetU32(in, offset + 8));
  rec.mask = static_cast<int32_t>(GetU32(in, offset + 12));
  return rec;
}

// The zero-terminated text of a fixed field.
std::string FieldText(const std::string& bytes, std::size_t at, std::size_t size) {
  const char* begin = bytes.data() + at;
  return std::string(begin, strnlen(begin, size));
}

// The slot's plain text under `digit`, or false when it does not decrypt
// with valid padding to a text that fits the record's field.
bool TryDecrypt(const std::string& slotText, char digit, std::string* plain) {
  // An exception derived from std::exception means only that this digit does not fit, so the
  // caller can try the next; anything else passes through.
  try {
    *plain = DecryptBackupText(slotText, digit);
  } catch (const std::exception&) {
    return false;
  }
  // A wrong digit can by chance give valid padding, so the length and the absence of zero bytes
  // are tested too. An empty text passes.
  if (plain->size() < kUserTextSize && plain->find('\0') == std::string::npos) return true;
  WipeText(plain);
  return false;
}

}  // namespace

void WipeText(std::string* text) {
  volatile char* p = text->data();
  for (std::size_t i = 0; i < text->size(); ++i) p[i] = 0;
  text->clear();
}

std::string EncryptBackupText(const std::string& plain, char digit) {
  // The pass phrase is handed over as a zero-terminated string of one character.
  const char phrase[2] = {digit, '\0'};
  DefaultEncryptor encryptor(&kRc2);
  encryptor.InitEncrypt(phrase);
  encryptor.processBlock(reinterpret_cast<const BYTE*>(plain.data()), static_cast<DWORD>(plain.size()));
  std::vector<BYTE> cipher = TakeAll(encryptor);
  Base64Encoder encoder(true);
  // The cipher bytes are wiped on a throw as well, then the exception goes on to the caller.
  try {
    encoder.Put(cipher.data(), static_cast<unsigned>(cipher.size()));
    encoder.Flush();
  } catch (...) {
    WipeBytes(&cipher);
    throw;
  }
  WipeBytes(&cipher);
  std::vector<BYTE> text = TakeAll(encoder);
  std::string result(text.begin(), text.end());
  WipeBytes(&text);
  return result;
}

std::string DecryptBackupText(const std::string& slotText, char digit) {
  Base64Decoder decoder;
  decoder.Put(reinterpret_cast<const BYTE*>(slotText.data()), static_cast<unsigned>(slotText.size()));
  decoder.Flush();
  std::vector<BYTE> cipher = TakeAll(decoder);
  const char phrase[2] = {digit, '\0'};
  // Declared outside the try because it is still needed after it.
  std::vector<BYTE> plain;
  try {
    DefaultDecryptor decryptor(&kRc2);
    decryptor.InitDecrypt(phrase);
    decryptor.processBlock(cipher.data(), static_cast<DWORD>(cipher.size()));
    plain = TakeAll(decryptor);
  } catch (...) {
    WipeBytes(&cipher);
    throw;
  }
  WipeBytes(&cipher);
  std::string result(plain.begin(), plain.end());
  WipeBytes(&plain);
  return result;
}

std::string BuildBackupFile(const std::string& version, const std::string& settings,
                            const std::vector<USERREC>& users, char digit) {
  // For 1000 bytes of settings and one user this is 80 + 1000 + 636 = 1716 bytes. The zero fill
  // supplies all padding and terminators, so the copies below write only content.
  std::string file(kBackupHeaderSize + settings.size() + users.size() * kBackupEntrySize, '\0');
  // The size includes the terminator, so seven bytes are copied here and compared when reading.
  std::memcpy(file.data(), kBackupMagic, sizeof kBackupMagic);
  PutU32(&file, 12, kBackupHeaderSize);
  PutU32(&file, 16, static_cast<uint32_t>(kBackupHeaderSize + settings.size()));
  PutU32(&file, 20, static_cast<uint32_t>(settings.size()));
  PutU32(&file, 24, static_cast<uint32_t>(users.size()));
  std::memcpy(file.data() + 28, version.data(), std::min(version.size(), kBackupVersionSize - 1));
  std::memcpy(file.data() + kBackupHeaderSize, settings.data(), settings.size());
  std::size_t at = kBackupHeaderSize + settings.size();
  for (const USERREC& user : users) {
    for (const char* field : {user.id, user.password}) {
      // strnlen stops at the field's end even if the text fills it without a zero. 29 characters
      // pad to 32 cipher bytes, which make 44 Base64 characters and a line feed.
      std::string text = EncryptBackupText(std::string(field, strnlen(field, kUserTextSize)), digit);
      // At least one zero stays behind the text, which is where FieldText ends it when reading.
      std::memcpy(file.data() + at, text.data(), std::min(text.size(), kBackupSlotSize - 1));
      WipeText(&text);
      at += kBackupSlotSize;
    }
    PutRecord(&file, at, user);
    at += kBackupRecordSize;
  }
  return file;
}

BackupCheck ReadBackupFile(const std::string& bytes, const std::string& version, BackupContents* contents) {
  if (bytes.size() < kBackupHeaderSize) return BackupCheck::kLength;
  if (FieldText(bytes, 28, kBackupVersionSize) != version) return BackupCheck::kVersion;
  if (std::memcmp(bytes.data(), kBackupMagic, sizeof kBackupMagic) != 0) return BackupCheck::kMagic;
  const uint64_t settingsSize = GetU32(bytes, 20);
  const uint64_t count = GetU32(bytes, 24);
  // The subtraction cannot wrap, as the file has at least a full header by now. Together with the
  // cap on the count, this keeps the sum below from overflowing.
  if (settingsSize > bytes.size() - kBackupHeaderSize) return BackupCheck::kLength;
  if (count > static_cast<uint64_t>(kBackupMaxUsers)) return BackupCheck::kTooManyUsers;
  // From here on every entry of the count lies inside the file, so the reads below need no checks.
  if (bytes.size() != kBackupHeaderSize + settingsSize + count * kBackupEntrySize) return BackupCheck::kLength;

  const std::size_t first = kBackupHeaderSize + settingsSize;
  const auto slotText = [&](std::size_t user, int field) {
    return FieldText(bytes, first + user * kBackupEntrySize + field * kBackupSlotSize, kBackupSlotSize);
  };
  // The digit this suite writes first, then the others in order.
  std::string digits(1, kBackupPassDigit);
  // With '3' as the first digit the order is 3012456789.
  for (char d = '0'; d <= '9'; ++d)
    if (d != kBackupPassDigit) digits += d;
  std::vector<USERREC> users;
  for (char digit : digits) {
    users.clear();
    bool fits = true;
    // One slot that fails rules out the digit for the whole file, and the next digit starts over
    // with an empty list. With no users the first digit fits at once.
    for (std::size_t i = 0; fits && i < count; ++i) {
      USERREC rec = GetRecord(bytes, first + i * kBackupEntrySize + 2 * kBackupSlotSize);
      std::string id;
      std::string password;
      fits = TryDecrypt(slotText(i, 0), digit, &id) && TryDecrypt(slotText(i, 1), digit, &password);
      if (fits) {
        // No terminator is copied: TryDecrypt has limited the text to less than the field, and the
        // rest of the record's field is zero.
        std::memcpy(rec.id, id.data(), id.size());
        std::memcpy(rec.password, password.data(), password.size());
        users.push_back(rec);
      }
      // Runs after a failure too, since the id may have decrypted although the password did not.
      WipeText(&id);
      WipeText(&password);
    }
    if (!fits) continue;
    contents->settings = bytes.substr(kBackupHeaderSize, settingsSize);
    contents->users = std::move(users);
    contents->digit = digit;
    return BackupCheck::kOk;
  }
  for (USERREC& rec : users) std::memset(&rec, 0, sizeof rec);
  return BackupCheck::kBadSlot;
}

}  // namespace corvane::system
