// Sensors (Sensor%d), VS sensors (VS_SENSOR%d), relays (RELAY%d) and the
// sound keys of System.
#include <algorithm>
#include <cstring>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;

namespace {

// Indexes are 0-based and section numbers 1-based: index 0 is "Sensor1".
std::string SensorSection(int index) { return "Sensor" + std::to_string(index + 1); }
std::string VsSection(int index) { return "VS_SENSOR" + std::to_string(index + 1); }

// The keys before the event action, shared by sensors and VS sensors; TRUE
// when the sensor is in use and the rest is to be written.
bool SaveSensorHead(const Profile& f, const char* s, const SENSORREC& r, const std::string& cameras) {
  f.PutInt(s, "SENSOR_USE", r.SENSOR_USE);
  // The other keys stay in the file as they are, so an unused sensor keeps its settings there. The
  // false result also keeps the callers from writing the event action.
  if (r.SENSOR_USE == 0) return false;
  f.PutInt(s, "SENSOR_TYPE", r.SENSOR_TYPE);
  f.PutInt(s, "CheckInterval", r.CheckInterval);
  f.PutField(s, "SENSOR_POS", r.SENSOR_POS);
  f.PutText(s, "Sen_Camera", cameras);
  f.PutInt(s, "ForceSave", r.ForceSave);
  f.PutInt(s, "Sensor_Event", r.Sensor_Event);
  return true;
}

// A missing count means 4. Clamping keeps a damaged value from sizing the table: -3 gives 0 and
// 100000 gives 255.
int RelayCountInFile(const Profile& f) { return std::clamp(f.Int("SYSTEM", "RELAYCOUNT", 4), 0, kMaxRelayRecords); }

}  // namespace

void CConfigData::LoadSensorSection(const char* s, int channels, int kind, int index, SENSORREC* r) {
  Profile f(m_strPath);
  r->SENSOR_USE = f.Int(s, "SENSOR_USE", 0);
  f.Field(s, "SENSOR_POS", "", r->SENSOR_POS);
  r->SENSOR_TYPE = f.Int(s, "SENSOR_TYPE", 0);
  r->CheckInterval = f.Int(s, "CheckInterval", 0);
  // At most 255 characters of the list are read. The parser sets the flags and returns the number
  // of linked cameras, so CameraCount and Sen_Camera agree after a load.
  r->CameraCount = ParseChannelList(channels, f.String(s, "Sen_Camera", "", 256).c_str(), r->Sen_Camera);
  r->RunState = 0;
  r->RunCamera = -1;
  r->ForceSave = f.Int(s, "ForceSave", 0);
  // Must come before LoadEventAction, which is handed this pointer to fill.
  EnsureAction(r->pAction);
  r->Sensor_Event = f.Int(s, "Sensor_Event", 0);
  LoadEventAction(kind, index, r->pAction, r->Sensor_Event);
}

void CConfigData::LoadSensor(int channels, int index) {
  if (index < 0 || index >= kMaxChannels) return;
  // The table is made zeroed at the first load. Load a sensor before saving it, since an entry not
  // loaded yet would be saved as unused.
  if (!m_pSensors) m_pSensors.reset(new SENSORREC[kMaxChannels]());
  // The temporary section name lives until the call returns, so its c_str() is valid throughout
  // the load.
  LoadSensorSection(SensorSection(index).c_str(), channels, kEventSensor, index, &m_pSensors[index]);
}

BOOL CConfigData::SaveSensor(int channels, int index) {
  if (!m_pSensors || index < 0 || index >= kMaxChannels) return FALSE;
  const SENSORREC& r = m_pSensors[index];
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  const std::string section = SensorSection(index);
  if (SaveSensorHead(Profile(m_strPath), section.c_str(), r, FormatChannelList(channels, r.Sen_Camera, TRUE)) &&
      r.Sensor_Event != 0) {
    // SaveEventMask's writes join this save, and the Commit below reports for them too. With
    // Sensor_Event 0 the action's section is left as it is.
    SaveEventMask(kEventSensor, index, r.pAction);
  }
  return save.Commit();
}

// The caller owns the record and its action. pAction must be null or a valid action on entry, so
// zero a new record first.
BOOL CConfigData::GetVsSensor(int index, int channels, SENSORREC* record) {
  if (!record || index < 0) return FALSE;
  LoadSensorSection(VsSection(index).c_str(), channels, kEventVsSensor, index, record);
  return TRUE;
}

BOOL CConfigData::SaveVsSensor(int index, int count, const SENSORREC* record) {
  if (!record || index < 0 || index >= count) return FALSE;
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  const std::string section = VsSection(index);
  // The record's own camera flags are ignored: index 4 writes Sen_Camera=4.
  if (SaveSensorHead(Profile(m_strPath), section.c_str(), *record, std::to_string(index)) &&
      record->Sensor_Event != 0) {
    SaveEventMask(kEventVsSensor, index, record->pAction);
  }
  return save.Commit();
}

void CConfigData::LoadRelays() {
  Profile f(m_strPath);
  const int count = RelayCountInFile(f);
  // Pages index relays up to GetRelayCount (at most 16), whatever this
  // file's RELAYCOUNT says.
  const int room = std::max(count, kMaxRelays);
  // The table only grows. Growing replaces it, so pointers taken from GetRelayData before that are
  // no longer valid.
  if (m_nRelayRoom < room) {
    m_pRelays.reset(new RELAYREC[room]);
    m_nRelayRoom = room;
  }
  // Clears the whole table, not just the first count entries: new memory is uninitialised, and
  // after a drop from 40 relays to 6 the old entries 7 to 40 must not remain.
  std::memset(static_cast<void*>(m_pRelays.get()), 0, sizeof(RELAYREC) * static_cast<size_t>(m_nRelayRoom));
  for (int r = 0; r < count; ++r) {
    const std::string section = "RELAY" + std::to_string(r + 1);
    RELAYREC& relay = m_pRelays[r];
    f.Field(section.c_str(), "RELAY_NAME", "", relay.RELAY_NAME);
    relay.TRIGGER_USE = f.Int(section.c_str(), "TRIGGER_USE", 0);
    relay.TRIGGER_VAL = f.Int(section.c_str(), "TRIGGER_VAL", 0);
  }
}

BOOL CConfigData::SaveRelays() {
  if (!m_pRelays) return FALSE;
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  Profile f(m_strPath);
  // The count is read from the file again and may have changed since the load. The table's room
  // limits it, so 20 in the file with room for 16 writes 16.
  const int count = std::min(RelayCountInFile(f), m_nRelayRoom);
  for (int r = 0; r < count; ++r) {
    const std::string section = "RELAY" + std::to_string(r + 1);
    f.PutField(section.c_str(), "RELAY_NAME", m_pRelays[r].RELAY_NAME);
    f.PutInt(section.c_str(), "TRIGGER_USE", m_pRelays[r].TRIGGER_USE);
    f.PutInt(section.c_str(), "TRIGGER_VAL", m_pRelays[r].TRIGGER_VAL);
  }
  return save.Commit();
}

void CConfigData::LoadSound(int /*channels*/) {
  // The record is made once and refilled by later loads, so a pointer from GetSoundData stays
  // valid across them.
  if (!m_pSound) m_pSound = std::make_unique<SOUNDREC>();
  Profile f(m_strPath);
  m_pSound->SoundUse = f.Int("System", "SoundUse", 0);
  m_pSound->SoundChannel = f.Int("System", "SoundChannel", 1);
  m_pSound->SoundVolume = f.Int("System", "SoundVolume", 255);
}

BOOL CConfigData::SaveSound() {
  // Without a load there are no values to write, and the file is left alone.
  if (!m_pSound) return FALSE;
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  Profile f(m_strPath);
  f.PutInt("System", "SoundUse", m_pSound->SoundUse);
  f.PutInt("System", "SoundChannel", m_pSound->SoundChannel);
  f.PutInt("System", "SoundVolume", m_pSound->SoundVolume);
  return save.Commit();
}
