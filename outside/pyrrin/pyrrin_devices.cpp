// The device list and the used-device maps (DV\DevList.ini).
#include <cstring>
#include <string>

#include "outside/pyrrin/pyrrin.h"
#include "outside/pyrrin/pyrrin_files.h"
#include "platform/base/handle_table.h"
#include "platform/files/file_api.h"

using namespace pyrrin::detail;

namespace {

constexpr const char* kDevices = "DEVICES";

// Hex keeps characters such as ']' out of the section name: key "C:\DV" gives "MAP 433A5C4456".
// Keys that differ only in case get separate maps; null shares the map of "".
std::string MapSection(const char* key) {
  const std::string text = key ? key : "";
  return "MAP " + ToHex(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

}  // namespace

int CPyrrinExt::GetMaxDeviceIndex() { return ReadInt(kDevices, "MaxIndex", DeviceListPath()); }

// MaxIndex is a key of its own: SetDeviceName neither raises nor lowers it, so the caller keeps
// the two in step.
void CPyrrinExt::SetMaxDeviceIndex(int index) {
  if (index < 0) return;
  WriteInt(kDevices, "MaxIndex", index, DeviceListPath());
}

void CPyrrinExt::SetDeviceLength(int count) {
  if (count < 0) return;
  WriteInt(kDevices, "Count", count, DeviceListPath());
}

unsigned long CPyrrinExt::GetDeviceName(int index, char* buffer, unsigned long size) {
  if (!buffer || size == 0) return 0;
  buffer[0] = '\0';
  if (index < 1) return 0;
  const std::string name = ReadText(kDevices, std::to_string(index).c_str(), DeviceListPath());
  // With a size of 64, a name of 63 characters fits whole; one of 70 is cut to 63, and 63 is
  // returned.
  const size_t length = name.size() < size ? name.size() : size - 1;
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return static_cast<unsigned long>(length);
}

void CPyrrinExt::SetDeviceName(int index, const char* name) {
  if (index < 1 || !name) return;
  const std::string key = std::to_string(index);
  // A null name was ignored above; only an empty one clears the device, first its list key, then
  // its file.
  if (*name) {
    WriteText(kDevices, key.c_str(), name, DeviceListPath());
    return;
  }
  WriteText(kDevices, key.c_str(), nullptr, DeviceListPath());
  DeleteFile(DeviceFilePath(index).c_str());
}

int CPyrrinExt::CheckFileExist(int index, int) {
  if (index < 1) return 0;
  const std::string path = DeviceFilePath(index);
  if (GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES) return 1;
  MakeDeviceFolder();
  // CREATE_NEW fails on an existing file, so one that appears after the check above is never
  // emptied. The second attribute check, not this call's result, decides the answer.
  HANDLE file = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

// Nothing is loaded or remembered: the getters read the file on each call and don't depend on this
// one.
int CPyrrinExt::LoadDevice(int device) {
  if (device < 1) return 0;
  return GetFileAttributes(DeviceFilePath(device).c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int CPyrrinExt::GetMapDeviceLength(const char* key) {
  const int count = ReadInt(MapSection(key).c_str(), "Count", DeviceListPath());
  return count > 0 ? count : 0;
}

// Writes the count alone; the position keys stay as they are and are set one by one with
// SetMapDeviceIndex.
void CPyrrinExt::SetMapDeviceLength(const char* key, int count) {
  if (count < 0) return;
  WriteInt(MapSection(key).c_str(), "Count", count, DeviceListPath());
}

int CPyrrinExt::GetMapDeviceIndex(const char* key, int position) {
  if (position < 1) return 0;
  const int index = ReadInt(MapSection(key).c_str(), std::to_string(position).c_str(), DeviceListPath());
  // 0 stands for no device, which covers a missing key and a negative number alike.
  return index > 0 ? index : 0;
}

void CPyrrinExt::SetMapDeviceIndex(const char* key, int position, int index) {
  if (position < 1 || index < 1) return;
  WriteInt(MapSection(key).c_str(), std::to_string(position).c_str(), index, DeviceListPath());
}
