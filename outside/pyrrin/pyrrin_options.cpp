// A device's options and definition keys (section DEVICE of its file).
#include <cstdlib>
#include <cstring>
#include <string>

#include "outside/pyrrin/pyrrin.h"
#include "outside/pyrrin/pyrrin_files.h"

using namespace pyrrin::detail;

namespace {

constexpr const char* kDevice = "DEVICE";

// Indexes below 1 stop here, so no getter built on this opens a file such as devtype0.ini. A
// missing file or key reads as 0.
int Get(int device, const char* key) { return device < 1 ? 0 : ReadInt(kDevice, key, DeviceFilePath(device)); }

// A refused index is dropped silently, and a failed write isn't reported either, since the setters
// built on this return nothing.
void Set(int device, const char* key, long long value) {
  if (device >= 1) WriteInt(kDevice, key, value, DeviceFilePath(device));
}

}  // namespace

int CPyrrinExt::GetUseExternal(int device) { return Get(device, "UseExternal"); }
int CPyrrinExt::GetParsetype(int device) { return Get(device, "ParseType"); }
int CPyrrinExt::GetEnableSubDevice(int device) { return Get(device, "EnableSubDevice"); }
int CPyrrinExt::GetEnablePolling(int device) { return Get(device, "EnablePolling"); }
int CPyrrinExt::GetEnableDeviceID(int device) { return Get(device, "EnableDeviceID"); }

// The option setters store the number exactly as given; nothing reduces it to 0 or 1.
int CPyrrinExt::GetIgnoreRepeat(int device) { return Get(device, "IgnoreRepeat"); }
void CPyrrinExt::SetIgnoreRepeat(int device, int value) { Set(device, "IgnoreRepeat", value); }
int CPyrrinExt::GetUseRtrim(int device) { return Get(device, "UseRtrim"); }
void CPyrrinExt::SetUseRtrim(int device, int value) { Set(device, "UseRtrim", value); }
int CPyrrinExt::GetUseLtrim(int device) { return Get(device, "UseLtrim"); }
void CPyrrinExt::SetUseLtrim(int device, int value) { Set(device, "UseLtrim", value); }
int CPyrrinExt::GetUseXML(int device) { return Get(device, "UseXML"); }
void CPyrrinExt::SetUseXML(int device, int value) { Set(device, "UseXML", value); }
unsigned int CPyrrinExt::GetSubDeviceCount(int device) { return static_cast<unsigned int>(Get(device, "SubDeviceCount")); }
// The count widens to long long on its way to the file, so 3000000000 is written with those
// digits.
void CPyrrinExt::SetSubDeviceCount(int device, unsigned int count) { Set(device, "SubDeviceCount", count); }
int CPyrrinExt::GetUseDatabase(int device) { return Get(device, "UseDatabase"); }
void CPyrrinExt::SetUseDatabase(int device, int use) { Set(device, "UseDatabase", use); }

int CPyrrinExt::GetXmlParserFile(int device, char* buffer, unsigned long size) {
  if (!buffer || size == 0) return 0;
  buffer[0] = '\0';
  if (device < 1) return 0;
  const std::string path = ReadText(kDevice, "XmlParserFile", DeviceFilePath(device));
  // Unlike a device name, a path is never cut, since a shortened one would name another file. With
  // a size of 260, 259 characters fit and 260 are refused. A key never written gives 1 with an
  // empty path.
  if (path.size() >= size) return 0;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return 1;
}

void CPyrrinExt::SetXmlParserFile(int device, const char* path) {
  if (device >= 1 && path) WriteText(kDevice, "XmlParserFile", path, DeviceFilePath(device));
}

int CPyrrinExt::GetParsingOrder(int device, int* order, int size) {
  if (!order || size <= 0) return 0;
  // Clearing comes before the device check, so even a refused device leaves zeros rather than old
  // values in the caller's array.
  std::memset(order, 0, static_cast<size_t>(size));
  if (device < 1) return 0;
  const std::string text = ReadText(kDevice, "ParsingOrder", DeviceFilePath(device));
  // The size is in bytes: 40 gives ten entries. Bytes beyond the last whole int stay 0.
  const int entries = size / static_cast<int>(sizeof(int));
  const char* p = text.c_str();
  for (int i = 0; i < entries && *p; ++i) {
    char* end = nullptr;
    order[i] = static_cast<int>(std::strtol(p, &end, 10));
    // No digits were found, so parsing ends and the remaining entries stay 0: "3,1,x,2" gives 3, 1
    // and then zeros. This also keeps the loop from standing still on a bad character.
    if (end == p) {
      order[i] = 0;
      break;
    }
    // A missing comma is tolerated: the next round starts where the number ended, and strtol skips
    // blanks there, so "5 7" reads as 5 and 7.
    p = *end == ',' ? end + 1 : end;
  }
  return 1;
}

int CPyrrinExt::SetParsingOrder(int device, int* order, int size) {
  if (device < 1 || !order || size < 0) return 0;
  std::string text;
  // The order becomes one comma-separated value, such as "3,1,2". A size of 0 stores an empty
  // text, which reads back as all zeros.
  for (int i = 0; i < size / static_cast<int>(sizeof(int)); ++i) {
    if (i) text += ',';
    text += std::to_string(order[i]);
  }
  return WriteText(kDevice, "ParsingOrder", text.c_str(), DeviceFilePath(device)) ? 1 : 0;
}
