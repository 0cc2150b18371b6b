// Feeds arbitrary text as a POS device's definition file (DV\devtype1.ini:
// its options, parsing order, XML parser file and section entries, which
// the text capture program or a damaged disk may have left in any shape)
// and as the device list, then reads everything the POS page reads. Each
// handed-out entry is read to its stated length and each event block to
// its fixed one, so an entry that claims more than it holds is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "platform/files/file_api.h"
#include "platform/testing/fuzz_root.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

volatile unsigned g_sink;

void Touch(const void* data, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += p[i];
  g_sink = sum;
}

void ReadSection(const POSSECTIONDATA* data, int kind) {
  Check(data != nullptr && data->nCount >= 0);
  for (int i = 0; i < data->nCount; ++i) {
    const POSSECTIONITEM& item = data->pItems[i];
    Check(item.pData != nullptr);
    Touch(item.pData, item.dwLength + 1u);  // the bytes and their terminating zero
    if (item.pEvent) {
      for (int b = 0; b < kPosEventBlockCount; ++b)
        if (item.pEvent->pBlock[b]) Touch(item.pEvent->pBlock[b], 4u * kPosEventBlockLengths[b]);
    }
    if (kind == 6) {
      Check(data->pReplace != nullptr && data->pReplace[i].pData != nullptr);
      Touch(data->pReplace[i].pData, data->pReplace[i].dwLength + 1u);
    }
  }
  Check(data->pItems[data->nCount].pData == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dvr::testing::UseFuzzRoot();
  CreateDirectory("C:\\fuzz", nullptr);
  CreateDirectory("C:\\fuzz\\DV", nullptr);
  SetCurrentDirectory("C:\\fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(dvr::testing::PutFile("C:\\fuzz\\DV\\devtype1.ini", data, size));
  Check(dvr::testing::PutFile("C:\\fuzz\\DV\\DevList.ini", data, size));
  CPyrrinExt devices;
  const int max = devices.GetMaxDeviceIndex();
  char name[64];
  for (int index : {1, 2, max}) {
    const unsigned long length = devices.GetDeviceName(index, name, sizeof name);
    Check(length < sizeof name && std::strlen(name) == length);
  }
  const int used = devices.GetMapDeviceLength("C:\\fuzz");
  for (int position = 1; position <= used && position <= 64; ++position) devices.GetMapDeviceIndex("C:\\fuzz", position);

  Check(devices.LoadDevice(1) != 0);
  devices.GetUseExternal(1);
  devices.GetParsetype(1);
  devices.GetEnableSubDevice(1);
  devices.GetEnablePolling(1);
  devices.GetEnableDeviceID(1);
  devices.GetIgnoreRepeat(1);
  devices.GetUseRtrim(1);
  devices.GetUseLtrim(1);
  devices.GetUseXML(1);
  devices.GetSubDeviceCount(1);
  devices.GetUseDatabase(1);
  char path[260];
  if (devices.GetXmlParserFile(1, path, sizeof path)) Check(std::strlen(path) < sizeof path);
  int order[10];
  Check(devices.GetParsingOrder(1, order, sizeof order) == 1);
  for (int kind = 1; kind <= 8; ++kind) ReadSection(devices.GetSectionData(1, kind), kind);
  return 0;
}
