/*
 * Reads and writes single values and whole sections of a device's ini file, and converts between
 * raw bytes, hex text and callers' buffers. No state is kept: each access builds the path again
 * from the current directory, so a change of that directory moves all later reads and writes to
 * another DV folder. Binary data passes through Hex before it is written and through Unhex after
 * it is read.
 */
#include "outside/wendrel/wendrel_files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/profile/profile.h"

namespace wendrel::detail {

namespace {

std::string Folder() {
  char current[MAX_PATH] = {};
  GetCurrentDirectory(sizeof current, current);
  return std::string(current) + "\\DV";
}

}  // namespace

std::string DeviceFile(int device) { return Folder() + "\\devtype" + std::to_string(device) + ".ini"; }

std::string Read(const char* section, const char* key, int device) {
  const std::string file = DeviceFile(device);
  std::vector<char> buffer(1024);
  for (;;) {
    const DWORD n =
        GetPrivateProfileString(section, key, "", buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    // A cut value is reported as size - 1 characters, so only a smaller count proves that the text
    // is whole. With 1024 bytes, 1022 characters are accepted and 1023 lead to another try with
    // 2048.
    if (n + 1 < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

int ReadNumber(const char* section, const char* key, int device) {
  return static_cast<int>(GetPrivateProfileInt(section, key, 0, DeviceFile(device).c_str()));
}

bool Write(const char* section, const char* key, const char* value, int device) {
  // The result is not looked at because the call also fails when the folder already exists; a
  // folder that is really missing shows up as a failed write.
  CreateDirectory(Folder().c_str(), nullptr);
  const std::string file = DeviceFile(device);
  // Null must be handled before the next line, which builds a std::string from the value.
  if (!value) return WritePrivateProfileString(section, key, nullptr, file.c_str()) != FALSE;
  return WritePrivateProfileString(section, key, ("\"" + std::string(value) + "\"").c_str(), file.c_str()) != FALSE;
}

bool WriteSection(const char* section, const std::string& lines, int device) {
  CreateDirectory(Folder().c_str(), nullptr);
  std::string list = lines;
  // Callers end each entry with a zero. This one and the terminator of c_str() close the list,
  // also when `lines` is empty.
  list.push_back('\0');
  return WritePrivateProfileSection(section, list.c_str(), DeviceFile(device).c_str()) != FALSE;
}

std::string Hex(const void* data, size_t size) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

bool Unhex(const std::string& text, void* data, size_t size) {
  // The exact length is checked first, so the pair at 2 * i lies inside the text for each i below
  // `size`.
  if (text.size() != size * 2) return false;
  auto* bytes = static_cast<unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    unsigned value = 0;
    // sscanf alone would accept a blank or a sign, as in " 5" or "+5", hence the digit tests.
    // Bytes before a bad pair are already written by then, so callers decode into a local.
    if (std::sscanf(text.c_str() + 2 * i, "%2x", &value) != 1 || !std::isxdigit(static_cast<unsigned char>(text[2 * i])) ||
        !std::isxdigit(static_cast<unsigned char>(text[2 * i + 1]))) {
      return false;
    }
    bytes[i] = static_cast<unsigned char>(value);
  }
  return true;
}

unsigned long Answer(const std::string& text, char* buffer, unsigned long size) {
  if (!buffer || size == 0) return 0;
  // An equal length is too long as well, since the zero needs a byte: 5 characters take a buffer
  // of 6.
  if (text.size() >= size) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<unsigned long>(text.size());
}

}  // namespace wendrel::detail
