/*
 * Binds an ONVIF library at run time and reads its results out of raw byte records. Bind looks up
 * the entries by name, SetConnectionInfo and GetStreamURI call through the stored pointers, and
 * Free unloads the module, so both calls belong between a Bind that returned 1 and Free. The
 * library writes straight into the records, whose accessors pick fields by fixed offset.
 */
#include "setup/camera/sirrahn_dll.h"

#include <cstring>

#include "platform/kernel/module.h"
#include "setup/camera/library_binding.h"

namespace {

constexpr char kSirrahnFileName[] = "Sirrahn.dll";

int I32(const BYTE* at) { return static_cast<int>(corvane::camera::GetU32(at)); }

}  // namespace

void OnvifProfileRecord::Clear() {
  std::memset(bytes, 0, sizeof bytes);
  // All ones in the first word read back through I32 as -1, which is what IsEmpty tests.
  corvane::camera::PutU32(bytes, 0xFFFFFFFFu);
}
bool OnvifProfileRecord::IsEmpty() const { return I32(bytes) == -1; }
int OnvifProfileRecord::Width() const { return I32(bytes + 32); }
int OnvifProfileRecord::Height() const { return I32(bytes + 36); }
int OnvifProfileRecord::Encoding() const { return I32(bytes + 40); }
int OnvifProfileRecord::Port() const { return I32(bytes + 1352); }
void OnvifProfileRecord::GetStreamAddress(char* out, std::size_t size) const {
  // The field is 1096 - 72 = 1024 bytes long; the bound keeps a text that fills it from running
  // into the option text.
  corvane::camera::CopyFieldText(bytes + 72, 1096 - 72, out, size);
}
void OnvifProfileRecord::GetOptionText(char* out, std::size_t size) const {
  corvane::camera::CopyFieldText(bytes + 1096, 1352 - 1096, out, size);
}

void CSirrahnDll::Clear() {
  m_hModule = nullptr;
  m_pSetConnectionInfo = nullptr;
  m_pGetProfile = nullptr;
  m_pGetStreamURI = nullptr;
}

int CSirrahnDll::Bind(const char* folder) {
  m_hModule = corvane::camera::LoadLibraryIn(folder, kSirrahnFileName);
  if (!m_hModule) return 0;
  m_pSetConnectionInfo = GetProcAddress(m_hModule, "ONVIF_SetConnectionInfo");
  m_pGetProfile = GetProcAddress(m_hModule, "ONVIF_GetProfile");
  m_pGetStreamURI = GetProcAddress(m_hModule, "ONVIF_GetStreamURI");
  if (!m_pSetConnectionInfo || !m_pGetProfile || !m_pGetStreamURI) {
    corvane::camera::SayEntriesMissing(kSirrahnFileName);
    return 0;
  }
  return 1;
}

int CSirrahnDll::SetConnectionInfo(const char* address, const char* user, const char* password) {
  return corvane::camera::CallEntry<int (*)(const char*, const char*, const char*)>(m_pSetConnectionInfo, address,
                                                                                     user, password);
}

int CSirrahnDll::GetStreamURI(OnvifProfileRecord* profiles, int count) {
  if (!profiles || count <= 0) return 0;
  // The records lie back to back without padding, so the first one's bytes address the whole
  // array; profiles[2] starts at byte 2712.
  return corvane::camera::CallEntry<int (*)(BYTE*, int)>(m_pGetStreamURI, profiles[0].bytes, count);
}

void CSirrahnDll::Free() {
  if (m_hModule) FreeLibrary(m_hModule);
  // Forgets the entry pointers along with the module they pointed into, and makes a second Free do
  // nothing.
  Clear();
}
