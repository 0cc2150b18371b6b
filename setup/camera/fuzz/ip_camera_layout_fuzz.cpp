// Feeds arbitrary text as the IP camera layout file (Skin\WebcamString.ini)
// and the IP device map (IpDevMap.ini) of the current directory: the input
// up to its first form feed is the layout file, the rest the map. Then
// reads what the camera pages read: the type list, each type's layout and
// definition lines (parsed into items, their texts and list entries) and
// the input-source list built from the map. Every text must come back
// terminated within its buffer and every count within its limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/testing/fuzz_root.h"
#include "setup/camera/content_item.h"
#include "setup/camera/ip_device_map.h"
#include "setup/camera/webcam_string_file.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A text written into `buffer` of `size` bytes must end inside it.
void CheckText(const char* buffer, int size, int length) {
  Check(length >= 0 && length < size && std::strlen(buffer) == static_cast<std::size_t>(length));
}

void ReadItem(int type, int line, const CWebcamStringFile& file) {
  char text[kWebcamTextSize];
  const int length = file.ReadContentLine(type, line, text, sizeof text);
  CheckText(text, sizeof text, length);
  CContentItem item(line % 4);
  item.Parse(text);
  char out[kWebcamTextSize];
  CheckText(out, sizeof out, item.GetKey(out, sizeof out));
  CheckText(out, sizeof out, item.GetLabel(out, sizeof out));
  CheckText(out, sizeof out, item.GetValue(out, sizeof out, "7"));
  char small[8];
  CheckText(small, sizeof small, item.GetLabel(small, sizeof small));
  item.GetValueInt();
  item.GetValueIntDefault(3);
  for (const ContentListEntry& e : item.GetListEntries()) Check(e.text.size() < kWebcamTextSize);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dvr::testing::UseFuzzRoot();
  CreateDirectory("C:\\fuzz", nullptr);
  CreateDirectory("C:\\fuzz\\Skin", nullptr);
  SetCurrentDirectory("C:\\fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* split = std::find(data, data + size, '\f');
  Check(dvr::testing::PutFile("C:\\fuzz\\Skin\\WebcamString.ini", data, static_cast<std::size_t>(split - data)));
  const std::uint8_t* map = split == data + size ? split : split + 1;
  Check(dvr::testing::PutFile("C:\\fuzz\\IpDevMap.ini", map, static_cast<std::size_t>(data + size - map)));

  const CWebcamStringFile types = CWebcamStringFile::InCurrentDirectory();
  const int count = types.GetTypeCount();
  Check(count >= 0 && count <= kMaxWebcamTypes);
  // The first types and the last: the pages walk the whole list, the
  // fuzzer needs no more than a few to reach every branch.
  std::vector<int> wanted{0, 1, 2, 3, count, count + 1};
  for (int type : wanted) {
    char name[kWebcamTextSize];
    types.GetTypeName(type, name, sizeof name);
    Check(std::strlen(name) < sizeof name);
    types.GetTypeClass(type);
    types.GetStoredClass(type);
    const WebcamLayout layout = types.ReadLayout(type);
    Check(layout.count >= 0 && layout.count <= kMaxContentLines);
    Check(std::memchr(layout.fontName, 0, sizeof layout.fontName) != nullptr);
    LOGFONT font;
    MakeContentFont(layout, &font);
    for (int line = 0; line < std::min(layout.count, 16); ++line) ReadItem(type, line, types);
  }

  const std::vector<IpDevice> devices = ReadIpDeviceMap(IpDeviceMapPath());
  Check(devices.size() <= static_cast<std::size_t>(kMaxIpDevices));
  int listed = 0;
  const std::vector<InputSource> sources = ReadInputSources(devices, types, &listed);
  Check(!sources.empty() && sources.front().type == 0);
  return 0;
}
