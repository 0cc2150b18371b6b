// Where Pyrrin keeps its files and how it reads and writes their keys.
#pragma once

#include <string>

namespace pyrrin::detail {

// "<current directory>\DV\DevList.ini" and "<...>\DV\devtype<n>.ini".
std::string DeviceListPath();
std::string DeviceFilePath(int device);
// Creates the DV folder when missing, so a write has a place to go.
void MakeDeviceFolder();

// Whole values of any length; "" for a missing key.
std::string ReadText(const char* section, const char* key, const std::string& file);
int ReadInt(const char* section, const char* key, const std::string& file);
// Writes a value quoted, so blanks at its ends are kept; null deletes.
bool WriteText(const char* section, const char* key, const char* value, const std::string& file);
bool WriteInt(const char* section, const char* key, long long value, const std::string& file);

// Bytes as hex pairs without separators and back; the reverse stops at the
// first pair that is not hex.
std::string ToHex(const unsigned char* data, size_t count);
std::string FromHex(const std::string& text);

}  // namespace pyrrin::detail
