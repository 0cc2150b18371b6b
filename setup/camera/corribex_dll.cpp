/*
 * Binds Corribex.dll at run time and packs and unpacks the binary records exchanged with it. Bind
 * loads the module, resolves the whole name table and only then raises the bound flag. A forwarder
 * asks Entry for its function by name and hands the address to CallEntry together with the
 * signature to call it by. Until Bind has succeeded Entry gives null, so Bind has to come first.
 * The channel record is kept as raw bytes addressed by offset, and picture records are read the
 * same way.
 */
#include "setup/camera/corribex_dll.h"

#include <cstring>

#include "setup/camera/library_binding.h"

using corvane::camera::CallEntry;

namespace {

constexpr char kCorribexFile[] = "Corribex.dll";

}  // namespace

// ResolveEntries and FindEntry take this table together with m_entries, so a name and its address
// share one index. The string a forwarder passes to Entry must be spelled exactly as it is here,
// or the lookup has nothing to match.
const char* const CCorribexDll::kEntryNames[kEntryCount] = {
    "Tezzo_SetupParentWnd", "Tezzo_SetupLiveStreamCallBack", "Tezzo_SetupPrimaryStreamCallBack",
    "Tezzo_SetupSecondaryStreamCallBack", "Tezzo_SetupAudioCallBack", "Tezzo_SetupAlarmCallBack",
    "Tezzo_SetupMessageCallBack", "Tezzo_OpenDevice", "Tezzo_CloseDevice", "Tezzo_GetTotalBoard",
    "Tezzo_GetTotalCamera", "Tezzo_SetupChannelInfo", "Tezzo_SetupVideoStandard", "Tezzo_SetupBufferInfo",
    "Tezzo_SetupWatchDog", "Tezzo_SetupLiveDataOutputFormat", "Tezzo_SetupPrimaryDataOutputFormat",
    "Tezzo_SetupSecondaryDataOutputFormat", "Tezzo_SetupFrameRate", "Tezzo_SetupCompressRate", "Tezzo_StartLive",
    "Tezzo_StopLive", "Tezzo_StartCapture", "Tezzo_StopCapture", "Tezzo_StartAudio", "Tezzo_StopAudio",
    "Tezzo_SetVideoAdjustment", "Tezzo_GetVideoAdjustment", "Tezzo_GetVideoBrightness", "Tezzo_SetVideoBrightness",
    "Tezzo_GetVideoContrast", "Tezzo_SetVideoContrast", "Tezzo_GetVideoSaturation", "Tezzo_SetVideoSaturation",
    "Tezzo_GetVideoHue", "Tezzo_SetVideoHue", "Tezzo_GetVideoSharpness", "Tezzo_SetVideoSharpness",
    "Tezzo_SetupMotionInfo", "Tezzo_SetupSpotOutMatrix", "Tezzo_SpotOut_Start", "Tezzo_SpotOut_Stop",
    "Tezzo_DIDO_SetBuzzer", "Tezzo_DIDO_GetIn", "Tezzo_DIDO_SetOut"};

CorribexChannelInfo::CorribexChannelInfo() {
  // Clearing comes first because the lines below set only some of the bytes: the channel number at
  // 0 and the use flag at 984, for example, start as 0.
  std::memset(m_bytes, 0, sizeof m_bytes);
  for (std::size_t i = 1; i <= 4; ++i) m_bytes[i] = 128;
  m_bytes[6] = 8;
  m_bytes[7] = 128;
  m_bytes[8] = 5;
  for (std::size_t i = 10; i <= 13; ++i) m_bytes[i] = 30;
  SetU32(20, 2);
  m_bytes[36] = 10;
  SetU32(40, 1);
  // Four blocks of 32 bytes, each opening with its own index: offsets 856, 888, 920 and 952 get 0,
  // 1, 2 and 3. The last block ends at 983, just before the use flag at 984.
  for (BYTE n = 0; n < 4; ++n) m_bytes[856 + 32 * n] = n;
  m_bytes[997] = 128;
}

// The offset is not checked. Four bytes are written from it, so 994 is the highest offset that
// stays inside the 998-byte record.
void CorribexChannelInfo::SetU32(std::size_t offset, DWORD value) { corvane::camera::PutU32(m_bytes + offset, value); }
DWORD CorribexChannelInfo::GetU32(std::size_t offset) const { return corvane::camera::GetU32(m_bytes + offset); }

void CorribexChannelInfo::SetAdjustment(BYTE a, BYTE b, BYTE c, BYTE d) {
  m_bytes[1] = a;
  m_bytes[2] = b;
  m_bytes[3] = c;
  m_bytes[4] = d;
}

void CorribexChannelInfo::SetThird(DWORD value, BYTE second, BYTE third) {
  SetU32(992, value);
  m_bytes[996] = second;
  m_bytes[997] = third;
}

bool CorribexPictureInfo::Read(const BYTE* record, CorribexPictureInfo* out) {
  if (!record || !out) return false;
  using corvane::camera::GetU32;
  // The channel is tested before anything is stored, so a refused record leaves *out as it was.
  if (!corvane::camera::IsCameraChannel(static_cast<int>(GetU32(record)))) return false;
  out->channel = static_cast<int>(GetU32(record));
  out->width = static_cast<int>(GetU32(record + 4));
  out->height = static_cast<int>(GetU32(record + 8));
  out->size = GetU32(record + 16);
  out->motion = record[22];
  return true;
}

// A module that loaded but was refused by Bind is still held in m_hModule, so it is released here
// too, not only a bound one.
CCorribexDll::~CCorribexDll() {
  if (m_hModule) FreeLibrary(m_hModule);
}

int CCorribexDll::Bind(const char* folder) {
  m_hModule = corvane::camera::LoadLibraryIn(folder, kCorribexFile);
  if (!m_hModule) return 0;
  if (corvane::camera::ResolveEntries(m_hModule, kEntryNames, m_entries, kEntryCount) != 0) {
    // Refused whole: no forwarder may reach a library that is not the one
    // the page was written for.
    for (FARPROC& e : m_entries) e = nullptr;
    corvane::camera::SayEntriesMissing(kCorribexFile);
    return 0;
  }
  // Raised only after every name has resolved, since Entry hands out addresses on the strength of
  // this flag alone.
  m_bBound = TRUE;
  return 1;
}

FARPROC CCorribexDll::Entry(const char* name) const {
  return m_bBound ? corvane::camera::FindEntry(kEntryNames, m_entries, kEntryCount, name) : nullptr;
}

int CCorribexDll::SetupParentWnd(void* context) {
  // The template argument is the signature the address is called through. The compiler cannot
  // compare it with the library's real function, so a wrong type would show only at run time.
  return CallEntry<int (*)(void*)>(Entry("Tezzo_SetupParentWnd"), context);
}
int CCorribexDll::SetupSecondaryStreamCallBack(CORRIBEX_PICTUREPROC proc) {
  return CallEntry<int (*)(CORRIBEX_PICTUREPROC)>(Entry("Tezzo_SetupSecondaryStreamCallBack"), proc);
}
int CCorribexDll::SetupSecondaryDataOutputFormat(int format) {
  return CallEntry<int (*)(int)>(Entry("Tezzo_SetupSecondaryDataOutputFormat"), format);
}
int CCorribexDll::OpenDevice() { return CallEntry<int (*)()>(Entry("Tezzo_OpenDevice")); }
// Only the low byte of the answer is kept: 0x0104 becomes 4. The 0 of an unbound library stays 0.
int CCorribexDll::GetTotalBoard() { return CallEntry<int (*)()>(Entry("Tezzo_GetTotalBoard")) & 0xFF; }
int CCorribexDll::GetTotalCamera() { return CallEntry<int (*)()>(Entry("Tezzo_GetTotalCamera")) & 0xFF; }
int CCorribexDll::SetupChannelInfo(CorribexChannelInfo* info) {
  // Tested here because Bytes() needs a real record to point into.
  if (!info) return 0;
  return CallEntry<int (*)(BYTE*)>(Entry("Tezzo_SetupChannelInfo"), info->Bytes());
}
int CCorribexDll::SetupVideoStandard(int standard) {
  return CallEntry<int (*)(int)>(Entry("Tezzo_SetupVideoStandard"), standard);
}
int CCorribexDll::SetupCompressRate(int channel, int rate) {
  return CallEntry<int (*)(int, int)>(Entry("Tezzo_SetupCompressRate"), channel, rate);
}
int CCorribexDll::SetupFrameRate(int channel, int rate) {
  return CallEntry<int (*)(int, int)>(Entry("Tezzo_SetupFrameRate"), channel, rate);
}
int CCorribexDll::SetVideoAdjustment(int channel, BYTE* adjustment) {
  return CallEntry<int (*)(int, BYTE*)>(Entry("Tezzo_SetVideoAdjustment"), channel, adjustment);
}
int CCorribexDll::StartCapture() { return CallEntry<int (*)()>(Entry("Tezzo_StartCapture")); }
int CCorribexDll::StopLive(int channel) { return CallEntry<int (*)(int)>(Entry("Tezzo_StopLive"), channel); }
int CCorribexDll::StopCapture() { return CallEntry<int (*)()>(Entry("Tezzo_StopCapture")); }
int CCorribexDll::CloseDevice() { return CallEntry<int (*)()>(Entry("Tezzo_CloseDevice")); }
int CCorribexDll::SetVideoBrightness(int channel, int value) {
  return CallEntry<int (*)(int, int)>(Entry("Tezzo_SetVideoBrightness"), channel, value);
}
int CCorribexDll::SetVideoContrast(int channel, int value) {
  return CallEntry<int (*)(int, int)>(Entry("Tezzo_SetVideoContrast"), channel, value);
}
int CCorribexDll::SetVideoSaturation(int channel, int value) {
  return CallEntry<int (*)(int, int)>(Entry("Tezzo_SetVideoSaturation"), channel, value);
}
int CCorribexDll::SetVideoHue(int channel, int value) {
  return CallEntry<int (*)(int, int)>(Entry("Tezzo_SetVideoHue"), channel, value);
}
int CCorribexDll::SetupMotionInfo(BYTE* motionInfo) {
  // No length goes with the pointer, so the caller's buffer must hold the whole record.
  return CallEntry<int (*)(BYTE*)>(Entry("Tezzo_SetupMotionInfo"), motionInfo);
}
