// Single-key getters and setters. "Cached" getters answer from the loaded
// SYSTEM record when there is one; the others always read the file.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setup/core/settings/camera_keys.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;
using corvane::ini::kSystem;

namespace {

// atoi turns empty or non-numeric text into 0 and stops at the first character that is not a
// digit, so "12abc" gives 12. With a default of "" a missing key therefore reads as 0.
int TextAsInt(const Profile& file, const char* section, const char* key, const char* def) {
  return std::atoi(file.String(section, key, def, 256).c_str());
}

}  // namespace

int CConfigData::GetBoardOverlay() {
  if (m_pSystem) return m_pSystem->BD_OVERLAY;
  return Profile(m_strPath).Int(kSystem, "BD_OVERLAY", 0);
}

int CConfigData::ReadBoardOverlay() {
  // -1 marks the value as not read yet. After the first read the holder keeps its answer, so a
  // later change of BD_OVERLAY in the file does not show here.
  if (m_nOverlayCache == -1) m_nOverlayCache = Profile(m_strPath).Int(kSystem, "BD_OVERLAY", 0);
  return m_nOverlayCache;
}

int CConfigData::GetBoardType() {
  if (m_pSystem) return m_pSystem->BD_TYPE;
  return Profile(m_strPath).Int(kSystem, "BD_TYPE", 2);
}

int CConfigData::GetBoardSubType() { return Profile(m_strPath).Int(kSystem, "BD_TYPE_SUB", 2); }

int CConfigData::GetImageFormat() {
  if (m_pSystem) return m_pSystem->IMAGE_FORMAT;
  return Profile(m_strPath).Int(kSystem, "IMAGE_FORMAT", 1);
}

int CConfigData::GetVideoSort() {
  if (m_pSystem) return m_pSystem->VideoSort;
  return Profile(m_strPath).Int(kSystem, "VideoSort", 0);
}

int CConfigData::GetChannelCount() {
  int count = m_pSystem ? m_pSystem->BD_CHANNEL : Profile(m_strPath).Int("System", "BD_CHANNEL", 16);
  // The mask keeps the low byte, which also rules out negative counts, and the minimum then fits
  // the result to the 32-record tables. A stored 300 becomes 44 and is cut to 32, 256 becomes 0,
  // and -1 becomes 255 and then 32.
  return std::min(count & 0xFF, kMaxChannels);
}

int CConfigData::GetSensorCount() {
  int count = m_pSystem ? m_pSystem->SensorCount : Profile(m_strPath).Int("System", "SensorCount", 16);
  return std::min(count & 0xFF, kMaxChannels);
}

int CConfigData::GetRelayCount(int which) {
  // Both numbers are masked to 0..255 before they are added, so the sum cannot be negative. With
  // RelayCount 12 and RelayExCount 8, selector 0 gives 20, cut to 16, while selectors 1 and 2 give
  // 12 and 8.
  int relays = 0;
  int extra = 0;
  if (m_pSystem) {
    relays = m_pSystem->RelayCount & 0xFF;
    extra = m_pSystem->RelayExCount & 0xFF;
  } else {
    Profile file(m_strPath);
    relays = file.Int("System", "RelayCount", 4) & 0xFF;
    extra = file.Int("System", "RelayExCount", 0) & 0xFF;
  }
  int count = 0;
  if (which == 0) count = relays + extra;
  else if (which == 1) count = relays;
  else if (which == 2) count = extra;
  return std::min(count, kMaxRelays);
}

int CConfigData::GetUseEmail() { return Profile(m_strPath).Int("System", "UseEmail", 0); }
int CConfigData::GetUseFtp() { return Profile(m_strPath).Int("System", "USE_FTP", 0); }
BOOL CConfigData::IsEmailEnabled() { return IsEmailEnabledInFile(m_strPath.c_str()); }

// Works from a bare path, so a caller needs no CConfigData. Only a stored 1 counts as on, whereas
// LoadEventAction takes any non-zero UseEmail as on.
BOOL IsEmailEnabledInFile(const char* path) {
  if (!path) return FALSE;
  return Profile(path).Int(kSystem, "UseEmail", 0) == 1 ? TRUE : FALSE;
}

int CConfigData::GetAllUser() { return Profile(m_strPath).Int(kSystem, "AllUser", 0); }
// Reads the same entry as GetAllUser, because key names are matched without regard to case, but
// takes it as text and converts it with atoi.
int CConfigData::GetAllUserText() { return TextAsInt(Profile(m_strPath), kSystem, "Alluser", ""); }
int CConfigData::GetHybridUse() { return TextAsInt(Profile(m_strPath), kSystem, "Hybrid_use", ""); }
int CConfigData::GetUseCms() { return TextAsInt(Profile(m_strPath), "CMS", "USECMS", ""); }
int CConfigData::GetOverlayInterUpdate() { return TextAsInt(Profile(m_strPath), kSystem, "OVR_INTER_UPDATE", "0"); }
int CConfigData::GetAdminPw() { return TextAsInt(Profile(m_strPath), kSystem, "ADMINPW", "0"); }

std::string CConfigData::GetVersionText() { return Profile(m_strPath).String(kSystem, "Version_type", "", 49); }

// Callers should preset out, since entries without a number keep what they held. "4.2" sets out[0]
// to 4 and out[1] to 2 and leaves out[2] alone.
void CConfigData::GetVersion(int out[3]) {
  std::string text = GetVersionText();
  if (text.empty()) return;
  // A version with fewer than three numbers fills what it has.
  std::sscanf(text.c_str(), "%d.%d.%d", &out[0], &out[1], &out[2]);
}

int CConfigData::GetDayLimitOfDb() { return Profile(m_strPath).Int(kSystem, "DAYLIMITOFDB", 0); }

// The getter reads the file even while the SYSTEM record is loaded, so it sees the stored value
// without a reload.
BOOL CConfigData::SetDayLimitOfDb(int days) {
  Profile(m_strPath).PutInt(kSystem, "DAYLIMITOFDB", days);
  return TRUE;
}

int CConfigData::GetExternalPort() { return Profile(m_strPath).Int(kSystem, "ExternalPort", 0); }

BOOL CConfigData::SetExternalPort(int port) {
  Profile(m_strPath).PutInt(kSystem, "ExternalPort", port);
  return TRUE;
}

int CConfigData::GetBackupCount() { return Profile(m_strPath).Int("BACKUP", "LEN", 0); }

int CConfigData::GetWebPtzType(int camera) {
  // There is no upper limit here because the number only names a section and indexes no table.
  if (camera < 0) return 0;
  return TextAsInt(Profile(m_strPath), corvane::cam::Section(camera).c_str(), "Web_PT_TYPE", "");
}

// The PTZ getters answer from the PTZ records once cameras are loaded.
BOOL CConfigData::IsPtzUsed(int camera) {
  // The range check has to come before the table access below, as m_pPtz holds exactly
  // kMaxChannels records.
  if (camera < 0 || camera >= kMaxChannels) return FALSE;
  if (m_pPtz) return m_pPtz[camera].PT_USE != 0 ? TRUE : FALSE;
  return Profile(m_strPath).Int(corvane::cam::Section(camera).c_str(), "PT_USE", 0) != 0 ? TRUE : FALSE;
}

int CConfigData::GetPtzId(int camera) {
  // IsPtzUsed also checks the range, so the index below is within the table. -1 keeps "no PTZ"
  // apart from a stored id of 0.
  if (!IsPtzUsed(camera)) return -1;
  if (m_pPtz) return m_pPtz[camera].PT_ID;
  return Profile(m_strPath).Int(corvane::cam::Section(camera).c_str(), "PT_ID", 0);
}

int CConfigData::GetPtzName(int camera, char* buffer, int size) {
  if (!buffer || size <= 0 || !IsPtzUsed(camera)) return 0;
  std::string name =
      m_pPtz ? Profile::FieldText(m_pPtz[camera].PT_NAME, sizeof m_pPtz[camera].PT_NAME)
             : Profile(m_strPath).String(corvane::cam::Section(camera).c_str(), "PT_NAME", "NO PANTILT", 256);
  // The name is copied whole or not at all. "DOME" needs a size of 5; with 4 the result is 0 and
  // the buffer keeps its old content. An empty name also returns 0, but it does write the
  // terminator.
  if (name.size() + 1 > static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return static_cast<int>(name.size());
}

void CConfigData::GetEnableResolutions(int set, int count, int* values, int* strings) {
  if (!values || !strings) return;
  // Limits the copies to the five entries of a set and turns a negative count into 0, which keeps
  // the pointer arithmetic below valid. Callers need room for min(count, 5) entries in both
  // arrays.
  int n = std::clamp(count, 0, 5);
  // The loaded record holds one list, so `set` matters only when the file is read.
  if (m_pSystem) {
    std::copy(m_pSystem->EnableResolutions, m_pSystem->EnableResolutions + n, values);
    std::copy(m_pSystem->EnableResolutionStrings, m_pSystem->EnableResolutionStrings + n, strings);
    return;
  }
  Profile file(m_strPath);
  std::string list = set ? file.String(kSystem, "EnableResolutions2", "1,3,5", 256)
                         : file.String(kSystem, "EnableResolutions1", "0,2,4", 256);
  std::string texts = set ? file.String(kSystem, "EnableResolutionStrings2", "0,0,0", 256)
                          : file.String(kSystem, "EnableResolutionStrings1", "0,0,0", 256);
  // The fills must come before the parsing, so that entries the text does not supply keep their
  // "none" value. For set 0 with count 5 and no key in the file, values becomes 0, 2, 4, -1, -1.
  std::fill(values, values + n, -1);
  std::fill(strings, strings + n, 0);
  corvane::ParseIntList(list.c_str(), values, n);
  corvane::ParseIntList(texts.c_str(), strings, n);
}
