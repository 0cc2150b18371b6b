// The device file that Wendrel shares with Pyrrin, and how it keeps its
// values there (the profile functions: atomic replacement under a lock).
#pragma once

#include <string>

namespace wendrel::detail {

// "<current directory>\DV\devtype<n>.ini".
std::string DeviceFile(int device);

std::string Read(const char* section, const char* key, int device);
int ReadNumber(const char* section, const char* key, int device);
// Quoted, so blanks at the ends stay; null deletes the key.
bool Write(const char* section, const char* key, const char* value, int device);
// Replaces a whole section by "key=value\0...\0\0" (empty: no keys).
bool WriteSection(const char* section, const std::string& lines, int device);

std::string Hex(const void* data, size_t size);
// False when the text is not exactly `size` bytes of hex.
bool Unhex(const std::string& text, void* data, size_t size);

// Copies `text` with its zero when it fits; else an empty buffer. Returns
// the length copied (0 also for an empty text).
unsigned long Answer(const std::string& text, char* buffer, unsigned long size);

}  // namespace wendrel::detail
