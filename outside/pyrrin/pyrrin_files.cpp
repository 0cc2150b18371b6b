/*
 * Turns the process's current directory into the paths of the device list and the device files,
 * and reads and writes single keys there through the profile functions. Nothing is cached: each
 * read goes to the file, and each path is built anew, so a change of the current directory moves
 * all later access to another DV folder. The hex helpers turn bytes into text that fits on one
 * profile line and back.
 */
#include "outside/pyrrin/pyrrin_files.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/profile/profile.h"

namespace pyrrin::detail {

namespace {

std::string DeviceFolder() {
  char current[MAX_PATH] = {};
  GetCurrentDirectory(sizeof current, current);
  return std::string(current) + "\\DV";
}

}  // namespace

std::string DeviceListPath() { return DeviceFolder() + "\\DevList.ini"; }

std::string DeviceFilePath(int device) { return DeviceFolder() + "\\devtype" + std::to_string(device) + ".ini"; }

// The result is ignored because the folder usually exists already; a real failure shows in the
// write that follows.
void MakeDeviceFolder() { CreateDirectory(DeviceFolder().c_str(), nullptr); }

std::string ReadText(const char* section, const char* key, const std::string& file) {
  std::vector<char> buffer(512);
  for (;;) {
    // A value that fills the buffer can't be told from a cut one, so 511 characters in 512 bytes
    // are read again with twice the room. An event record with all five blocks has over 1568
    // characters and needs the 2048-byte round.
    const DWORD n = GetPrivateProfileString(section, key, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                            file.c_str());
    // A value is text: a zero byte a damaged file holds ends it.
    if (n + 1 < buffer.size()) return std::string(buffer.data(), strnlen(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

int ReadInt(const char* section, const char* key, const std::string& file) {
  return static_cast<int>(GetPrivateProfileInt(section, key, 0, file.c_str()));
}

bool WriteText(const char* section, const char* key, const char* value, const std::string& file) {
  MakeDeviceFolder();
  // Null must be handled before the std::string below is built from it.
  if (!value) return WritePrivateProfileString(section, key, nullptr, file.c_str()) != FALSE;
  const std::string quoted = "\"" + std::string(value) + "\"";
  return WritePrivateProfileString(section, key, quoted.c_str(), file.c_str()) != FALSE;
}

// The long long parameter lets an unsigned count above 2147483647 be written without turning
// negative.
bool WriteInt(const char* section, const char* key, long long value, const std::string& file) {
  MakeDeviceFolder();
  return WritePrivateProfileString(section, key, std::to_string(value).c_str(), file.c_str()) != FALSE;
}

std::string ToHex(const unsigned char* data, size_t count) {
  std::string out;
  out.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", data[i]);
    out += pair;
  }
  return out;
}

std::string FromHex(const std::string& text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  // A single digit left at the end is dropped: "0A1" gives the one byte 0A.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = digit(text[i]);
    const int low = digit(text[i + 1]);
    if (high < 0 || low < 0) break;
    out += static_cast<char>(high << 4 | low);
  }
  return out;
}

}  // namespace pyrrin::detail
