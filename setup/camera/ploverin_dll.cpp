/*
 * Loads the camera library at run time and calls it through a table of function pointers. Bind
 * fills the table by matching indexes with the name list and must succeed before a forwarder
 * reaches the library; a forwarder then finds its entry by name and casts it to the signature
 * written at the call. The channel record and the display record are handled as raw bytes at fixed
 * offsets, so neither depends on the compiler's structure layout.
 */
#include "setup/camera/ploverin_dll.h"

#include <cstring>

#include "setup/camera/library_binding.h"

using corvane::camera::CallEntry;

namespace {

// The one entry point the camera page can do without.
constexpr char kOptionalEntry[] = "VSAPI_SetNetworkDataProc";

}  // namespace

// Position i here belongs to m_entries[i], and Bind compares the names one by one, so the list
// must hold exactly kEntryCount names. A shorter list would still compile, but would leave null
// pointers at the end for strcmp to read.
const char* const CPloverinDll::kEntryNames[kEntryCount] = {
    "VSAPI_Initialize", "VSAPI_InitializeChannel", "VSAPI_Uninitialize", "VSAPI_StartCapture", "VSAPI_StopCapture",
    "VSAPI_SetImageDataProc", "VSAPI_SetImageColorProc", "VSAPI_SetIoProc", "VSAPI_SetAudioDataProc",
    "VSAPI_SetBright", "VSAPI_SetContrast", "VSAPI_SetSaturation", "VSAPI_SetHue", "VSAPI_GetBright",
    "VSAPI_GetContrast", "VSAPI_GetSaturation", "VSAPI_GetHue", "VSAPI_SetColorValues", "VSAPI_SetResolution",
    "VSAPI_GetResolutionRange", "VSAPI_GetResolutionValue", "VSAPI_GetResolutionRangeByType",
    "VSAPI_GetResolutionValueByType", "VSAPI_GetPtzUseType", "VSAPI_GetIoUseType", "VSAPI_SendPtzCommand",
    "VSAPI_SendPtzData", "VSAPI_SendPtzRepeatData", "VSAPI_SendIoCommand", "VSAPI_SendIoData",
    "VSAPI_IsEnableColorControl", "VSAPI_IsEnablePtzControl", "VSAPI_GetDefaultColorValue",
    "VSAPI_SetDefaultColorValue", "VSAPI_SetContainer", "VSAPI_SetPosition", "VSAPI_SetOutputFormat",
    "VSAPI_GetIoOutCount", "VSAPI_GetIoInCount", "VSAPI_SetSelectCamera", "VSAPI_SetCommPortEvent",
    "VSAPI_SendCommPortData", "VSAPI_SendCommPortRepeatData", "VSAPI_SetupConnectInfo", "VSAPI_SetSetupDataProc",
    "VSAPI_BoardMultiAudioData", "VSAPI_SetMotionDataProc", "VSAPI_EnableMotion", "VSAPI_SetMotionValue",
    "VSAPI_SetMotionArea", "VSAPI_SetConnectMode", "VSAPI_GetDefaultCodec", "VSAPI_GetMotionSetting",
    "VSAPI_SetDisplayDataProc", "VSAPI_SetPrimaryDataProc", "VSAPI_SetNetworkDataProc", "VSAPI_SetDisplaySize",
    "VSAPI_GetDefaultOutputFormat"};

// The bytes no setter touches reach the library as zero, and a text field that is never set reads
// as an empty string.
IpChannelRecord::IpChannelRecord() { std::memset(m_bytes, 0, sizeof m_bytes); }

// Stored low byte first and cut to 16 bits: type 50 becomes the bytes 50 and 0, and 300 would
// become 44 and 1.
void IpChannelRecord::SetType(int type) {
  m_bytes[0] = static_cast<BYTE>(type);
  m_bytes[1] = static_cast<BYTE>(type >> 8);
}

void IpChannelRecord::SetCamera(int index) {
  m_bytes[2] = static_cast<BYTE>(index);
  m_bytes[3] = static_cast<BYTE>(index >> 8);
}

void IpChannelRecord::SetResolution(int value) { corvane::camera::PutU32(m_bytes + 4, static_cast<DWORD>(value)); }

void IpChannelRecord::SetAudio(int flag, int audio) {
  corvane::camera::PutU32(m_bytes + 8, static_cast<DWORD>(flag));
  corvane::camera::PutU32(m_bytes + 12, static_cast<DWORD>(audio));
}

// The whole field is cleared first, so a shorter text leaves nothing of a longer one behind it. At
// most size - 1 characters are copied, which keeps the last byte as terminator: a 50-byte field
// takes 49 characters and drops the rest. A null text leaves the field empty. Offset and size are
// not checked against the record.
void IpChannelRecord::PutText(std::size_t offset, std::size_t size, const char* text) {
  std::memset(m_bytes + offset, 0, size);
  if (!text) return;
  const std::size_t n = strnlen(text, size - 1);
  std::memcpy(m_bytes + offset, text, n);
}

// The field takes the 258 bytes up to where KEY2 starts at 284, so an address of up to 257
// characters is kept whole.
void IpChannelRecord::SetAddress(const char* key1) { PutText(26, 284 - 26, key1); }

void IpChannelRecord::SetKeys(int key2, int key3, int key4) {
  corvane::camera::PutU32(m_bytes + 284, static_cast<DWORD>(key2));
  corvane::camera::PutU32(m_bytes + 288, static_cast<DWORD>(key3));
  corvane::camera::PutU32(m_bytes + 292, static_cast<DWORD>(key4));
}

void IpChannelRecord::SetUser(const char* key7) { PutText(304, 50, key7); }
void IpChannelRecord::SetPassword(const char* key8) { PutText(354, 50, key8); }

// The two fields lie back to back and close the record: 414 + 255 = 669, and 669 + 255 = 924,
// which is kSize. Making either longer would write past the end of m_bytes.
void IpChannelRecord::SetStreamOptions(const char* first, const char* second) {
  PutText(414, 255, first);
  PutText(669, 255, second);
}

// The record must have at least kSize bytes, since the last field read ends at 48 + 4 = 52. Only
// the channel is checked here; width, height, format and status are passed on as found, so the
// caller has to test them before it works out a picture size.
bool IpDisplayInfo::Read(const BYTE* record, IpDisplayInfo* out) {
  if (!record || !out) return false;
  using corvane::camera::GetU32;
  const int channel = static_cast<int>(GetU32(record + 24));
  // Tested before the first write, so a refused record leaves out as it was. A caller with fewer
  // cameras in use must still compare the channel with its own count.
  if (!corvane::camera::IsCameraChannel(channel)) return false;
  out->channel = channel;
  out->width = static_cast<int>(GetU32(record + 28));
  out->height = static_cast<int>(GetU32(record + 32));
  out->format = static_cast<int>(GetU32(record + 40));
  out->status = static_cast<int>(GetU32(record + 48));
  return true;
}

// Only unloads the library. Whoever owns the binding has to call Uninitialize first, as
// IpCameraPreview::Close does.
CPloverinDll::~CPloverinDll() {
  if (m_hModule) FreeLibrary(m_hModule);
}

// All or nothing: one missing required name undoes the load, so a later call starts again from
// LoadLibrary. Only the optional entry may stay null after a result of 1.
int CPloverinDll::Bind() {
  if (m_hModule) return 1;
  m_hModule = LoadLibrary("Ploverin.dll");
  if (!m_hModule) return 0;
  corvane::camera::ResolveEntries(m_hModule, kEntryNames, m_entries, kEntryCount);
  for (int i = 0; i < kEntryCount; ++i) {
    if (!m_entries[i] && std::strcmp(kEntryNames[i], kOptionalEntry) != 0) {
      FreeLibrary(m_hModule);
      m_hModule = nullptr;
      // The addresses pointed into the module just freed and must not outlive it.
      for (FARPROC& e : m_entries) e = nullptr;
      return 0;
    }
  }
  return 1;
}

// Names are looked up again on every call, so a forwarder keeps no pointer of its own that could
// go stale.
FARPROC CPloverinDll::Entry(const char* name) const {
  return m_hModule ? corvane::camera::FindEntry(kEntryNames, m_entries, kEntryCount, name) : nullptr;
}

// In this and the following forwarders the function type in the template argument has to match the
// library's own signature. The entry is an untyped address, so the compiler cannot notice a wrong
// parameter list.
int CPloverinDll::Initialize(void* context) { return CallEntry<int (*)(void*)>(Entry("VSAPI_Initialize"), context); }
int CPloverinDll::Uninitialize() { return CallEntry<int (*)()>(Entry("VSAPI_Uninitialize")); }
// The library gets the address of the record's own bytes, not a copy made here; a null record
// answers 0 before Bytes() would be called on it.
int CPloverinDll::InitializeChannel(IpChannelRecord* record) {
  if (!record) return 0;
  return CallEntry<int (*)(BYTE*)>(Entry("VSAPI_InitializeChannel"), record->Bytes());
}
int CPloverinDll::SetOutputFormat(int camera, int format) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_SetOutputFormat"), camera, format);
}
int CPloverinDll::SetDisplaySize(int camera, int size) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_SetDisplaySize"), camera, size);
}
int CPloverinDll::SetConnectMode(int camera, int mode) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_SetConnectMode"), camera, mode);
}
// Takes a camera type, not a camera index as SetOutputFormat does; GetDefaultCodec and the two
// ByType calls work the same way.
int CPloverinDll::GetDefaultOutputFormat(int type) {
  return CallEntry<int (*)(int)>(Entry("VSAPI_GetDefaultOutputFormat"), type);
}
int CPloverinDll::GetDefaultCodec(int type) { return CallEntry<int (*)(int)>(Entry("VSAPI_GetDefaultCodec"), type); }
int CPloverinDll::SetImageDataProc(PLOVERIN_IMAGEDATAPROC proc) {
  return CallEntry<int (*)(PLOVERIN_IMAGEDATAPROC)>(Entry("VSAPI_SetImageDataProc"), proc);
}
int CPloverinDll::SetDisplayDataProc(PLOVERIN_DISPLAYDATAPROC proc) {
  return CallEntry<int (*)(PLOVERIN_DISPLAYDATAPROC)>(Entry("VSAPI_SetDisplayDataProc"), proc);
}
int CPloverinDll::SetSelectCamera(int camera) {
  return CallEntry<int (*)(int)>(Entry("VSAPI_SetSelectCamera"), camera);
}
int CPloverinDll::StartCapture(int flag) { return CallEntry<int (*)(int)>(Entry("VSAPI_StartCapture"), flag); }
int CPloverinDll::StopCapture() { return CallEntry<int (*)()>(Entry("VSAPI_StopCapture")); }
int CPloverinDll::SetContainer(int camera, void* window) {
  return CallEntry<int (*)(int, void*)>(Entry("VSAPI_SetContainer"), camera, window);
}
int CPloverinDll::SetPosition(int camera, int left, int top, int right, int bottom) {
  return CallEntry<int (*)(int, int, int, int, int)>(Entry("VSAPI_SetPosition"), camera, left, top, right, bottom);
}
int CPloverinDll::SetBright(int camera, int value) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_SetBright"), camera, value);
}
int CPloverinDll::SetContrast(int camera, int value) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_SetContrast"), camera, value);
}
int CPloverinDll::SetSaturation(int camera, int value) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_SetSaturation"), camera, value);
}
int CPloverinDll::SetHue(int camera, int value) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_SetHue"), camera, value);
}
int CPloverinDll::GetBright(int camera) { return CallEntry<int (*)(int)>(Entry("VSAPI_GetBright"), camera); }
int CPloverinDll::GetContrast(int camera) { return CallEntry<int (*)(int)>(Entry("VSAPI_GetContrast"), camera); }
int CPloverinDll::GetSaturation(int camera) {
  return CallEntry<int (*)(int)>(Entry("VSAPI_GetSaturation"), camera);
}
int CPloverinDll::GetHue(int camera) { return CallEntry<int (*)(int)>(Entry("VSAPI_GetHue"), camera); }
int CPloverinDll::IsEnableColorControl(int camera) {
  return CallEntry<int (*)(int)>(Entry("VSAPI_IsEnableColorControl"), camera);
}
int CPloverinDll::SetDefaultColorValue(int camera) {
  return CallEntry<int (*)(int)>(Entry("VSAPI_SetDefaultColorValue"), camera);
}
// The four result pointers are passed through unchecked, so nothing here sets them to a default
// when the library is not bound.
int CPloverinDll::GetDefaultColorValue(int camera, int* bright, int* contrast, int* saturation, int* hue) {
  return CallEntry<int (*)(int, int*, int*, int*, int*)>(Entry("VSAPI_GetDefaultColorValue"), camera, bright,
                                                          contrast, saturation, hue);
}
int CPloverinDll::SetResolution(int camera, int value) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_SetResolution"), camera, value);
}
int CPloverinDll::GetResolutionRangeByType(int type, int flag) {
  return CallEntry<int (*)(int, int)>(Entry("VSAPI_GetResolutionRangeByType"), type, flag);
}
int CPloverinDll::GetResolutionValueByType(int type, int flag, int index, int* width, int* height) {
  return CallEntry<int (*)(int, int, int, int*, int*)>(Entry("VSAPI_GetResolutionValueByType"), type, flag, index,
                                                        width, height);
}
int CPloverinDll::GetPtzUseType(int camera) { return CallEntry<int (*)(int)>(Entry("VSAPI_GetPtzUseType"), camera); }
int CPloverinDll::GetIoOutCount(int camera) { return CallEntry<int (*)(int)>(Entry("VSAPI_GetIoOutCount"), camera); }
int CPloverinDll::GetIoInCount(int camera) { return CallEntry<int (*)(int)>(Entry("VSAPI_GetIoInCount"), camera); }
