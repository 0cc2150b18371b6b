// The camera's CameraEx section and holidays, the camera-type reset and the
// per-channel network table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "setup/core/settings/camera_ex_section.h"
#include "setup/core/settings/camera_keys.h"
#include "setup/core/settings/camera_types.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;

namespace corvane::cam {

// Builds the key names and count limits that the camera loaders share, and moves CameraEx records,
// holidays and the network table between CConfigData and the settings file. Loads replace what is
// in memory and limit a stored count before it sizes or indexes an array. Each save opens a
// SaveSession, gives up if it is not ready, puts its keys and reports the result of Commit. The
// holiday functions need m_pCameras to exist, and SaveNetResolutions needs the table that
// LoadNetResolutions creates.
std::string Section(int index) { return "Camera" + std::to_string(index + 1); }

// The name is cut at 63 characters. "NET_RESOLUTION_%02d" with 1 gives NET_RESOLUTION_01.
std::string Numbered(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

int MotionCount(int stored) { return std::clamp(stored, 0, kMaxMotionAreas); }

// The test for 50 has to come before the clamp, which would turn such counts into the maximum: 60
// gives 5, 40 gives 30, and -1 gives 0.
int MaskAreaCount(int stored) {
  if (stored > 50) return 5;
  return std::clamp(stored, 0, kMaxMaskAreas);
}

// A count of 6 stays 6, while 7 falls back to 5 rather than to the maximum.
int MaskRectCount(int stored) {
  if (stored > kMaxMaskRects) return 5;
  return std::max(stored, 0);
}

}  // namespace corvane::cam

namespace {

// Has to build the same name as CameraExSection does, or a saved record would not be found by the
// next load.
std::string ExSection(int index) { return "CameraEx" + std::to_string(index + 1); }

// "date:h,h,...,h" of one holiday; a part that does not fit its field is
// left empty (date) or zero (hours).
void ParseHoliday(const std::string& text, HOLIDAYREC& h) {
  const auto colon = text.find(':');
  // Without a colon, find returns npos and the whole text is the date.
  const std::string date = text.substr(0, colon);
  // memcpy adds no terminator; the date ends properly because LoadHolidays allocates its records
  // zeroed.
  if (date.size() < 11) std::memcpy(h.Date, date.data(), date.size());
  if (colon == std::string::npos) return;
  const std::string hours = text.substr(colon + 1);
  // Twenty-four one-digit hours with 23 commas take 47 characters, which fits under this bound.
  if (hours.size() < 49) corvane::ParseIntList(hours.c_str(), h.Hours, 24);
}

}  // namespace

void CConfigData::LoadCameraEx(int index, CAMERAEXREC* r) {
  if (index < 0 || index >= kMaxChannels || !r) return;
  // The default Load takes the audio source keys too and uses 0 for a missing OUTPUT_FORMAT.
  corvane::CameraExSection(m_strPath, index).LoadRecord(*r, {});
}

BOOL CConfigData::SaveCameraEx(int index, const CAMERAEXREC* r) {
  if (index < 0 || index >= kMaxChannels || !r) return FALSE;
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  const std::string section = ExSection(index);
  const char* s = section.c_str();
  Profile f(m_strPath);
  f.PutField(s, "KEY1", r->KEY1);
  f.PutInt(s, "KEY2", r->KEY2);
  f.PutInt(s, "KEY3", r->KEY3);
  f.PutInt(s, "KEY4", r->KEY4);
  f.PutInt(s, "KEY5", r->KEY5);
  f.PutInt(s, "KEY6", r->KEY6);
  f.PutField(s, "KEY7", r->KEY7);
  f.PutField(s, "KEY8", r->KEY8);
  f.PutInt(s, "Cel_PosPort", r->Cel_PosPort);
  f.PutInt(s, "Cel_PTZPort", r->Cel_PTZPort);
  f.PutInt(s, "AUDIO", r->AUDIO);
  f.PutInt(s, "Audio_Method", r->Audio_Method);
  f.PutInt(s, "Audio_Type", r->Audio_Type);
  f.PutInt(s, "Audio_Index", r->Audio_Index);
  f.PutInt(s, "CONNECT_MODE", r->CONNECT_MODE);
  f.PutInt(s, "OUTPUT_FORMAT", r->OUTPUT_FORMAT);
  return save.Commit();
}

void CConfigData::LoadHolidays(int index) {
  if (!m_pCameras || index < 0 || index >= kMaxChannels) return;
  CAMERAREC& c = m_pCameras[index];
  const std::string section = corvane::cam::Section(index);
  Profile f(m_strPath);
  // The clamp keeps a negative or oversized count in the file from reaching the allocation below.
  const int count = std::clamp(f.Int(section.c_str(), "Holiday_Count", 0), 0, kMaxHolidays);
  // Holiday_Count is always the length of pHolidays.
  delete[] c.pHolidays;
  // The parentheses zero each record, which ParseHoliday relies on for parts it leaves out.
  c.pHolidays = count > 0 ? new HOLIDAYREC[count]() : nullptr;
  c.Holiday_Count = count;
  for (int k = 0; k < count; ++k) {
    const std::string key = "Holiday_Data_" + std::to_string(k + 1);
    // A missing key reads as "0", which has no colon, so the date becomes "0" and all hours stay
    // zero.
    ParseHoliday(f.String(section.c_str(), key.c_str(), "0", 256), c.pHolidays[k]);
  }
}

BOOL CConfigData::SaveHolidays(int index) {
  if (!m_pCameras || index < 0 || index >= kMaxChannels) return FALSE;
  const CAMERAREC& c = m_pCameras[index];
  const std::string section = corvane::cam::Section(index);
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  Profile f(m_strPath);
  // Without an array the saved count is 0, whatever Holiday_Count says, so the loop never reads
  // through a null pointer.
  const int count = c.pHolidays ? std::clamp(c.Holiday_Count, 0, kMaxHolidays) : 0;
  f.PutInt(section.c_str(), "Holiday_Count", count);
  for (int k = 0; k < count; ++k) {
    const HOLIDAYREC& h = c.pHolidays[k];
    f.PutText(section.c_str(), ("Holiday_Data_" + std::to_string(k + 1)).c_str(),
              Profile::FieldText(h.Date, sizeof h.Date) + ":" + corvane::JoinIntList(h.Hours, 24, ","));
  }
  return save.Commit();
}

// Changes just the records in memory and writes nothing to the file; a flag other than 0 makes the
// call do nothing.
void CConfigData::ResetCameraTypes(int flag) {
  if (flag != 0 || !m_pCameras) return;
  // At most the records' room: the types are held in them.
  const std::vector<int> types = corvane::camera_types::Load(m_strPath, kMaxChannels);
  for (std::size_t i = 0; i < types.size(); ++i) {
    CAMERAREC& c = m_pCameras[i];
    c.TYPE = types[i];
    if (c.TYPE == 0) continue;
    delete c.pCameraEx;
    // Set to null because LoadCameraRecording reuses a pointer that is not null.
    c.pCameraEx = nullptr;
    c.TYPE = 0;
  }
}

void CConfigData::LoadNetResolutions(int channels) {
  if (!m_pNetTable) m_pNetTable = std::make_unique<NETTABLE>();
  NETTABLE& t = *m_pNetTable;
  // Limits the count to the table's room: 40 channels become 32, and a negative number becomes 0.
  const int n = std::clamp(channels, 0, kMaxChannels);
  Profile f(m_strPath);
  // Every entry is read, not only the first `channels`: the saver writes
  // all 32, and an entry never read would overwrite the file's value.
  for (int i = 0; i < kMaxChannels; ++i) {
    t.Channel[i] = static_cast<uint8_t>(i + 1);
    t.NetResolution[i] = static_cast<uint8_t>(f.Int("NETWORK_CONTROL", corvane::cam::Numbered("NET_RESOLUTION_%02d", i + 1).c_str(), 1));
  }
  // Entries from n on keep their earlier value, or the zero of a newly made table.
  for (int i = 0; i < n; ++i) {
    t.ImageResolution[i] = static_cast<uint8_t>(f.Int(corvane::cam::Section(i).c_str(), "Image_Resolution", 0));
  }
  t.ChannelCount = static_cast<uint8_t>(n);
}

BOOL CConfigData::SaveNetResolutions() {
  if (!m_pNetTable) return FALSE;
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  Profile f(m_strPath);
  for (int i = 0; i < kMaxChannels; ++i) {
    // Written from the table alone, under the same two-digit names that LoadNetResolutions reads.
    f.PutInt("NETWORK_CONTROL", corvane::cam::Numbered("NET_RESOLUTION_%02d", i + 1).c_str(), m_pNetTable->NetResolution[i]);
  }
  return save.Commit();
}
