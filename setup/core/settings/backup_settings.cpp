// The backup schedule (section BACKUP) and the start-up record of the
// backup program (GENERAL_SETUP).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;

namespace {

constexpr const char* kBackup = "BACKUP";
constexpr const char* kGeneral = "GENERAL_SETUP";

// Entries count from 0 in memory and from 1 in the file: k = 0 gives "TYPE1".
std::string Key(const char* name, int k) { return name + std::to_string(k + 1); }

// Expects a zeroed record, as LoadBackup provides: weekday flags are only ever set here, never
// cleared.
void LoadEntry(const Profile& f, int k, int channels, BACKUPREC& b) {
  b.TYPE = f.Int(kBackup, Key("TYPE", k).c_str(), 2) & 0xFF;
  int days[7];
  // Day 0 is valid, so -1 marks the places the list did not fill and ends the loop below.
  std::fill(days, days + 7, -1);
  corvane::ParseIntList(f.String(kBackup, Key("WEEK", k).c_str(), "", 256).c_str(), days, 7);
  for (int day : days) {
    if (day < 0) break;
    // A day above 6 is skipped without ending the loop: "1, 9, 3" sets days 1 and 3.
    if (day <= 6) b.WEEK[day] = 1;
  }
  b.CameraCount = CConfigData::ParseChannelList(channels, f.String(kBackup, Key("CAMERA", k).c_str(), "", 256).c_str(), b.CAMERA);
  corvane::ParseIntList(f.String(kBackup, Key("TIME", k).c_str(), "", 256).c_str(), b.TIME, 2);
  f.Field(kBackup, Key("PATH", k).c_str(), "", b.PATH);
  b.BACKUP_FOLDER_SIZE = f.Int(kBackup, Key("BACKUP_FOLDER_SIZE", k).c_str(), 0);
  b.BACKUP_METHOD = f.Int(kBackup, Key("BACKUP_METHOD", k).c_str(), 0);
  b.BACKUP_LASTPOS = f.Int(kBackup, Key("BACKUP_LASTPOS", k).c_str(), 0);
}

// Turns the flags back into lists under the keys that LoadEntry reads. CameraCount is not written,
// since loading derives it again from the camera list.
void SaveEntry(const Profile& f, int k, int channels, const BACKUPREC& b) {
  f.PutInt(kBackup, Key("TYPE", k).c_str(), b.TYPE);
  std::string week;
  for (int day = 0; day < 7; ++day) {
    if (!b.WEEK[day]) continue;
    if (!week.empty()) week += ", ";
    week += std::to_string(day);
  }
  f.PutText(kBackup, Key("WEEK", k).c_str(), week);
  f.PutText(kBackup, Key("CAMERA", k).c_str(), CConfigData::FormatChannelList(channels, b.CAMERA, TRUE));
  char time[32];
  // Hour 7 and minute 5 become "07,05".
  std::snprintf(time, sizeof time, "%02d,%02d", b.TIME[0], b.TIME[1]);
  f.PutText(kBackup, Key("TIME", k).c_str(), time);
  f.PutField(kBackup, Key("PATH", k).c_str(), b.PATH);
  f.PutInt(kBackup, Key("BACKUP_FOLDER_SIZE", k).c_str(), b.BACKUP_FOLDER_SIZE);
  f.PutInt(kBackup, Key("BACKUP_METHOD", k).c_str(), b.BACKUP_METHOD);
  f.PutInt(kBackup, Key("BACKUP_LASTPOS", k).c_str(), b.BACKUP_LASTPOS);
}

}  // namespace

int CConfigData::LoadBackup(int channels) {
  if (!m_pBackup) m_pBackup = std::make_unique<BACKUPREC[]>(kMaxBackups);
  // The array is kept between loads, so clearing it removes old entries and blanks those past the
  // new count.
  std::memset(static_cast<void*>(m_pBackup.get()), 0, sizeof(BACKUPREC) * kMaxBackups);
  Profile f(m_strPath);
  // LEN=25 loads 20 entries and a negative LEN loads none, which keeps the loop inside the array.
  const int count = std::clamp(f.Int(kBackup, "LEN", 0), 0, kMaxBackups);
  for (int k = 0; k < count; ++k) LoadEntry(f, k, channels, m_pBackup[k]);
  return count;
}

// Fails unless LoadBackup has created the array.
BOOL CConfigData::SaveBackup(int count, int channels) {
  if (!m_pBackup) return FALSE;
  const int n = std::clamp(count, 0, kMaxBackups);
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  Profile f(m_strPath);
  // LEN decides how many entries the next load reads, so higher-numbered keys left in the file are
  // ignored.
  f.PutInt(kBackup, "LEN", n);
  for (int k = 0; k < n; ++k) SaveEntry(f, k, channels, m_pBackup[k]);
  return save.Commit();
}

void CConfigData::LoadStartup() {
  if (!m_pStartup) m_pStartup = std::make_unique<STARTUPREC>();
  STARTUPREC& s = *m_pStartup;
  Profile f(m_strPath);
  s.STARTUP = f.Int(kGeneral, "STARTUP", 0);
  s.OVERWRITE = f.Int(kGeneral, "OVERWRITE", 0);
  // This total lies in the BACKUP section, unlike the other start-up values; SaveStartup must use
  // the same section.
  s.BACKUP_LASTPOS_TOTAL = f.Int(kBackup, "BACKUP_LASTPOS_TOTAL", 0);
  f.Field(kGeneral, "BACKUPEXE", "", s.BACKUPEXE);
  f.Field(kGeneral, "BACKUPCAP", "", s.BACKUPCAP);
}

// Needs an earlier LoadStartup. BACKUPEXE and BACKUPCAP are loaded but not written back, so edits
// to them in memory are lost.
BOOL CConfigData::SaveStartup() {
  if (!m_pStartup) return FALSE;
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  Profile f(m_strPath);
  f.PutInt(kGeneral, "STARTUP", m_pStartup->STARTUP);
  f.PutInt(kGeneral, "OVERWRITE", m_pStartup->OVERWRITE);
  f.PutInt(kBackup, "BACKUP_LASTPOS_TOTAL", m_pStartup->BACKUP_LASTPOS_TOTAL);
  return save.Commit();
}
