// LoadSystem: the SYSTEM section and what hangs off it, read in the order
// the recorder writes it.
#include <algorithm>
#include <cstring>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"
#include "common/password_scramble.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;
using corvane::ini::kSystem;
using corvane::kAllHours;

namespace {

// Copies at most N-1 bytes of `text` into a zero-filled field.
template <std::size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  // The whole field is cleared first, so the terminator is there whatever the length of the text,
  // and no bytes of a longer text from an earlier load remain behind it.
  std::memset(field, 0, N);
  // Stops at N-1 so that the last byte keeps its zero: a 30-byte text in a 21-byte field gives its
  // first 20 bytes.
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Parses a list only when the file holds one, so an empty key keeps the
// values the record already has.
void ParseIfPresent(const Profile& f, const char* key, const char* def, int* out, int max) {
  std::string text = f.String(kSystem, key, def, 256);
  // ParseIntList writes the numbers it finds and leaves the remaining entries of `out` as they
  // were, so a list shorter than `max` also keeps the old tail.
  if (!text.empty()) corvane::ParseIntList(text.c_str(), out, max);
}

// Runs before LoadVideoLists, which looks at VideoSort to pick the resolution keys.
void LoadBoard(const Profile& f, SYSTEMREC& s) {
  // The byte-sized fields keep the low 8 bits of the number read, so a stored 256 becomes 0.
  s.KILL_FOR_SETUP = static_cast<uint8_t>(f.Int(kSystem, "KILL_FOR_SETUP", 0));
  s.AUTOSTART = f.Int(kSystem, "AUTOSTART", 0);
  s.CCTV_TYPE = static_cast<uint8_t>(f.Int(kSystem, "CCTV_TYPE", 0));
  s.BD_OVERLAY = f.Int(kSystem, "BD_OVERLAY", 0);
  s.BD_TYPE = f.Int(kSystem, "BD_TYPE", 2);
  s.IMAGE_FORMAT = f.Int(kSystem, "IMAGE_FORMAT", 1);
  s.VideoSort = f.Int(kSystem, "VideoSort", 0);
  // The mask folds a value into 0..255 instead of rejecting it: 300 is held as 44 and -1 as 255.
  s.SensorCount = f.Int(kSystem, "SensorCount", 16) & 0xFF;
  s.RelayCount = f.Int(kSystem, "RelayCount", 4) & 0xFF;
  s.RelayExCount = f.Int(kSystem, "RelayExCount", 0) & 0xFF;
  s.RELAY_EXTEND_MODE = f.Int(kSystem, "RELAY_EXTEND_MODE", 0);
  f.Field(kSystem, "DVR_Location", "", s.DVR_Location);
  f.Field(kSystem, "DVR_NAME", "", s.DVR_NAME);
  s.DATE_MODE = static_cast<uint8_t>(f.Int(kSystem, "DATE_MODE", 1));
  s.BD_CHANNEL = static_cast<uint8_t>(f.Int(kSystem, "BD_CHANNEL", 16));
  s.LineCompare = f.Int(kSystem, "LineCompare", 1);
  s.VideoLevel = f.Int(kSystem, "VideoLevel", 0);
  s.VideoDelay = f.Int(kSystem, "VideoDelay", 0);
}

// Sets AutoShutDown, which LoadAutoShutdownTimes tests later to decide whether the list of times
// is read.
void LoadDisplay(const Profile& f, SYSTEMREC& s) {
  s.Logoff_time = f.Int(kSystem, "Logoff_time", 10);
  s.INIT_SCR = f.Int(kSystem, "INIT_SCR", 4);
  // A one-way change: SaveSystemFront writes the held 9, so a stored 8 is gone from the file after
  // the next save.
  if (s.INIT_SCR == 8) s.INIT_SCR = 9;
  s.FULL_SCREEN_Mode = f.Int(kSystem, "FULL_SCREEN_Mode", 0);
  s.WatchDog_USE = f.Int(kSystem, "WatchDog_USE", 0);
  s.WatchDog_Time = f.Int(kSystem, "WatchDog_Time", 60);
  s.WatchDog_Option = f.Int(kSystem, "WatchDog_Option", 0);
  s.WatchDog_Bell = f.Int(kSystem, "WatchDog_Bell", 1);
  s.AutoShutDown = f.Int(kSystem, "AutoShutDown", 0);
  s.OutCCTVMode = f.Int(kSystem, "OutCCTVMode", 0);
  s.OutCCTVInterval = f.Int(kSystem, "OutCCTVInterval", 3);
  s.SCR_AutoChange = f.Int(kSystem, "SCR_AutoChange", 2);
}

void LoadNotify(const Profile& f, SYSTEMREC& s) {
  s.RemoteNetUse = f.Int(kSystem, "RemoteNetUse", 0);
  f.Field(kSystem, "MainCode", "", s.MainCode);
  s.NotifyUSE = f.Int(kSystem, "NotifyUSE", 0);
  s.NotifyMethod = f.Int(kSystem, "NotifyMethod", 0);
  // Stored 0, 1, 2, 3 are held as 0, 1, 1, 2. As 1 and 2 share a held value, SaveSystemFront
  // cannot tell them apart and writes 2 for both.
  if (s.NotifyMethod > 1) s.NotifyMethod -= 1;
  f.Field(kSystem, "RasUser", "", s.RasUser);
  f.Field(kSystem, "RasPwd", "", s.RasPwd);
  f.Field(kSystem, "NotifyIP", "", s.NotifyIP);
  s.ServerUse = f.Int(kSystem, "ServerUse", 0);
  f.Field(kSystem, "ServerIP", "", s.ServerIP);
  s.ServerIPCheckTime = f.Int(kSystem, "ServerIPCheckTime", 0);
  // The file's first number is held in the fourth word.
  int stored[7] = {0, 0, 0, 0, 0, 0, 0};
  // Parsed into a zeroed local array and not straight into the record, because the words change
  // places; a list of fewer than seven numbers leaves zeros for the rest.
  std::string text = f.String(kSystem, "LogOption", "0,0,0,0,0,0,0", 256);
  // An empty key skips the copy, so the record keeps the words it had, which are zeros when it was
  // just created.
  if (!text.empty()) {
    corvane::ParseIntList(text.c_str(), stored, 7);
    // Stored 1,2,3,4,5,6,7 is held as 2,3,4,1,5,6,7. LogOptionText in the save code is the exact
    // inverse, so a change to one order needs the same change in the other.
    const int held[7] = {stored[1], stored[2], stored[3], stored[0], stored[4], stored[5], stored[6]};
    std::copy(held, held + 7, s.LogOption);
  }
}

void LoadMailBlock(const Profile& f, SYSTEMREC& s) {
  // The rest of the block is read whatever this switch says; it takes effect in SaveSystemMail,
  // which leaves the other mail keys alone while it is 0.
  s.UseEmail = f.Int(kSystem, "UseEmail", 0);
  s.SendMode = f.Int(kSystem, "SendMode", 0);
  f.Field(kSystem, "SMTPServer", "", s.SMTPServer);
  f.Field(kSystem, "ToAddressEx", "", s.ToAddressEx);
  f.Field(kSystem, "FromAddressEx", "dvr@localhost", s.FromAddressEx);
  // The same key as DVR_NAME in LoadBoard. The two fields differ when the default is used, and
  // SaveSystem writes the key from DVR_NAME, so an edit to DVR_NAME2 is not stored.
  f.Field(kSystem, "DVR_NAME", "DVR", s.DVR_NAME2);
}

void LoadDiskBlock(const Profile& f, SYSTEMREC& s) {
  s.Sharpness = f.Int(kSystem, "Sharpness", 8);
  s.DiskWarning_Use = f.Int(kSystem, "DiskWarning_Use", 0);
  s.DiskWarning_Value = f.Int(kSystem, "DiskWarning_Value", 0);
  s.DiskWarning_Option = f.Int(kSystem, "DiskWarning_Option", 0);
  s.DiskWarning_Save = f.Int(kSystem, "DiskWarning_Save", 1);
  s.DATEWARNING_USE = f.Int(kSystem, "DATEWARNING_USE", 0);
  // An empty key leaves the date of the previous load in place, unlike the lists in
  // LoadVideoLists, which are reset first.
  ParseIfPresent(f, "DATEWARNING_STARTDATE", "0, 0, 0", s.DATEWARNING_STARTDATE, 3);
  ParseIfPresent(f, "DATEWARNING_TIME", "0, 0", s.DATEWARNING_TIME, 2);
  s.DATEWARNING_TERM = f.Int(kSystem, "DATEWARNING_TERM", 0);
  // Has to be set before LoadSystem loads the disk action, which takes this value as its switch.
  s.DATEWARNING_Event = f.Int(kSystem, "DATEWARNING_Event", 0);
}

// Called after the date warning's action and right before the disk warning's action, which needs
// DiskWarningEvent as its switch.
void LoadDiskErrors(const Profile& f, SYSTEMREC& s) {
  s.DiskError = f.Int(kSystem, "DiskError", 0);
  s.DiskWarningPopup = f.Int(kSystem, "DiskWarningPopup", 0);
  s.DiskErrorRestart = f.Int(kSystem, "DiskErrorRestart", 0);
  s.DiskWarningEvent = f.Int(kSystem, "DiskWarningEvent", 0);
}

void LoadFiles(const Profile& f, SYSTEMREC& s) {
  f.Field(kSystem, "LogFile", "C:\\HalbrekLog.dat", s.LogFile);
  f.Field(kSystem, "CDBURN", "", s.CDBURN);
  s.TestCode = f.Int(kSystem, "TestCode", 0);
  s.FrameCount = f.Int(kSystem, "FrameCount", 0);
}

// Each list is reset before it is parsed, because the parser does not touch entries the text does
// not name; otherwise a shorter list would keep numbers from the last load.
void LoadVideoLists(const Profile& f, SYSTEMREC& s) {
  s.KeyOnly = f.Int(kSystem, "KeyOnly", 0);
  s.KeyInterval = f.Int(kSystem, "KeyInterval", 4);
  s.Reserved = f.Int(kSystem, "Reserved", 0);
  s.SoundTime = f.Int(kSystem, "SoundTime", 10000);
  f.Field(kSystem, "MOTION1", "0,0,0", s.MOTION1);
  f.Field(kSystem, "MOTION2", "0,0,0", s.MOTION2);
  // Zero marks an unused entry: the default text has seven numbers, so the last three of the ten
  // stay 0.
  std::fill(s.EnableSplits, s.EnableSplits + 10, 0);
  corvane::ParseIntList(f.String(kSystem, "EnableSplits", "1,4,6,9,10,16,33", 256).c_str(), s.EnableSplits, 10);
  const bool first = s.VideoSort == 0;
  // The filler is -1 here because 0 is a real entry, as the default "0,2,4" shows.
  std::fill(s.EnableResolutions, s.EnableResolutions + 5, -1);
  std::fill(s.EnableResolutionStrings, s.EnableResolutionStrings + 5, 0);
  // Any VideoSort other than 0 selects the second key and its default. With VideoSort=1 and no key
  // the result is 1,3,5,-1,-1; numbers past the fifth are dropped.
  corvane::ParseIntList(f.String(kSystem, first ? "EnableResolutions1" : "EnableResolutions2",
                                 first ? "0,2,4" : "1,3,5", 256).c_str(),
                        s.EnableResolutions, 5);
  // Uses the same choice of set as the resolutions, so that both arrays come from keys with the
  // same ending.
  corvane::ParseIntList(f.String(kSystem, first ? "EnableResolutionStrings1" : "EnableResolutionStrings2",
                                 "0,0,0", 256).c_str(),
                        s.EnableResolutionStrings, 5);
}

// Startup_Event is read here because LoadSystem passes it on to the startup action next.
void LoadLogging(const Profile& f, SYSTEMREC& s) {
  s.LOGSIZE = f.Int(kSystem, "LOGSIZE", 5000000);
  f.Field(kSystem, "LOGUSER", "", s.LOGUSER);
  f.Field(kSystem, "LOGPW", "", s.LOGPW);
  f.Field(kSystem, "LOGNAME", "", s.LOGNAME);
  f.Field(kSystem, "LOGSERVER", "", s.LOGSERVER);
  s.CDBURN_XP_USE = f.Int(kSystem, "CDBURN_XP_USE", 1);
  s.LOGMODE = f.Int(kSystem, "LOGMODE", 0);
  s.SPEAKOUT = f.Int(kSystem, "SPEAKOUT", 0);
  s.ModemSpeed = f.Int(kSystem, "ModemSpeed", 0);
  s.Startup_Event = f.Int(kSystem, "Startup_Event", 0);
}

void LoadFtpAndTail(const Profile& f, SYSTEMREC& s) {
  s.USE_FTP = f.Int(kSystem, "USE_FTP", 0);
  f.Field(kSystem, "FTP_ADDERESS", "", s.FTP_ADDERESS);
  s.FTP_PORT = f.Int(kSystem, "FTP_PORT", 21);
  // The read below is limited to 41 bytes of a 50-byte array, so this is what clears the last
  // nine.
  std::memset(s.FTP_USER, 0, sizeof s.FTP_USER);
  f.Text(kSystem, "FTP_USER", "", s.FTP_USER, 41);  // the 40 characters the FTP popup takes
  f.Field(kSystem, "FTP_PASSWORD", "", s.FTP_PASSWORD);
  s.FTP_PASSIVE = f.Int(kSystem, "FTP_PASSIVE", 0);
  s.IVA_USEMAP = f.Int(kSystem, "IVA_USEMAP", 0);
  s.Vbn_USE = f.Int(kSystem, "Vbn_USE", 0);
  s.BD_Vbn_TYPE = f.Int(kSystem, "BD_Vbn_TYPE", 0);
  s.OutHDCCTVMode = f.Int(kSystem, "OutHDCCTVMode", 0);
  s.OutHDCCTVInterval = f.Int(kSystem, "OutHDCCTVInterval", 4000);
  s.POS_INFO = static_cast<uint8_t>(f.Int(kSystem, "POS_INFO", 0));
  s.IPCAM_INFO = static_cast<uint8_t>(f.Int(kSystem, "IPCAM_INFO", 0));
  s.CHANNEL_INFO = static_cast<uint8_t>(f.Int(kSystem, "CHANNEL_INFO", 0));
}

}  // namespace

// Creates the action on first use and hands back the same object afterwards, so pointers to it
// stay good when the section is loaded again. The slot is taken by reference because the new
// pointer must land in the record.
EVENTACTION* CConfigData::EnsureAction(EVENTACTION*& slot) {
  if (!slot) slot = new EVENTACTION{};
  return slot;
}

// Fills the record in place, so a second load keeps its address and a page's pointer stays good.
// The order carries meaning: VideoSort, AutoShutDown and the event switches must be read before
// the steps that test them, and the record must exist before any helper that goes through
// m_pSystem.
void CConfigData::LoadSystem() {
  // The braces zero the whole record. EnsureAction and the delete[] in LoadCmsServers depend on
  // the pointers starting as null.
  if (!m_pSystem) m_pSystem.reset(new SYSTEMREC{});
  SYSTEMREC& s = *m_pSystem;
  Profile file(m_strPath);
  LoadBoard(file, s);
  LoadDisplay(file, s);
  LoadNotify(file, s);
  LoadMailBlock(file, s);
  LoadMailSecrets();
  s.MAILSSL = file.Int(kSystem, "MAILSSL", 0);
  s.MAILSSLPORT = file.Int(kSystem, "MAILSSLPORT", 0);
  LoadDiskBlock(file, s);
  // The event number set by LoadDiskBlock is the switch: when it is 0, a reload drops the parts of
  // the action but keeps the action object.
  LoadEventAction(kEventDisk, 0, EnsureAction(s.pDateWarningAction), s.DATEWARNING_Event);
  LoadDiskErrors(file, s);
  LoadEventAction(kEventDiskWarning, 0, EnsureAction(s.pDiskWarningAction), s.DiskWarningEvent);
  LoadFiles(file, s);
  // Needs AutoShutDown from LoadDisplay.
  LoadAutoShutdownTimes();
  LoadVideoLists(file, s);
  LoadLogging(file, s);
  LoadEventAction(kEventStartup, 0, EnsureAction(s.pStartupAction), s.Startup_Event);
  LoadBlockedAddresses();
  s.AllUser = file.Int(kSystem, "AllUser", 0);
  LoadCmsServers();
  LoadServiceAccount();
  s.Auto_DTime = file.Int(kSystem, "Auto_DTime", 0);
  s.USE_SCHRELAY = file.Int(kSystem, "USE_SCHRELAY", 0);
  LoadRelaySchedules();
  LoadFtpAndTail(file, s);
}

// Needs the record to exist already. Both keys hold scrambled text, which is decoded before it is
// cut to the field, since cutting the scrambled form first could change what comes out.
void CConfigData::LoadMailSecrets() {
  Profile file(m_strPath);
  std::string set1 = file.String(kSystem, "Set1", "", 256);
  std::string set2 = file.String(kSystem, "Set2", "", 256);
  CopyField(m_pSystem->Set1, DecodePassword(kPasswordKey, set1));
  CopyField(m_pSystem->Set2, DecodePassword(kPasswordKey, set2));
}

void CConfigData::LoadAutoShutdownTimes() {
  SYSTEMREC& s = *m_pSystem;
  // Cleared before the early returns, so a switched-off or empty setting leaves no times from an
  // earlier load.
  std::memset(s.AutoShutDown_Time, 0, sizeof s.AutoShutDown_Time);
  if (s.AutoShutDown == 0) return;
  std::string text = Profile(m_strPath).String(kSystem, "AutoShutDown_Time", "", 256);
  if (text.empty()) return;
  // Room for seven triples of day, hour and minute, one for each weekday.
  int numbers[21] = {};
  int read = corvane::ParseIntList(text.c_str(), numbers, 21);
  // Stops when fewer than three numbers are left: with 5 numbers read, one triple is used and the
  // last two are ignored.
  for (int t = 0; t + 2 < read; t += 3) {
    int day = numbers[t];
    // A zero day ends the list, so "2,8,0,0,0,0,5,9,0" loads day 2 and does not reach day 5.
    if (day == 0) break;
    // A day outside 1..7 would index past the table. It is skipped and the scan goes on, so
    // "9,1,1,4,2,2" still loads day 4.
    if (day < 1 || day > 7) continue;
    // The slot follows from the day, not from the place in the text, so a day listed twice keeps
    // its last time.
    s.AutoShutDown_Time[day - 1][0] = day;
    s.AutoShutDown_Time[day - 1][1] = numbers[t + 1];
    s.AutoShutDown_Time[day - 1][2] = numbers[t + 2];
  }
}

void CConfigData::LoadBlockedAddresses() {
  SYSTEMREC& s = *m_pSystem;
  Profile file(m_strPath);
  s.PREVENTIP_USE = file.Int("PREVENTIP", "USE", 0);
  // The record has room for kMaxBlockedAddresses; a damaged count must not
  // reach beyond it.
  s.PREVENTIP_COUNT = std::clamp(file.Int("PREVENTIP", "COUNT", 0), 0, kMaxBlockedAddresses);
  // Clears the whole table, so entries beyond a smaller new count do not keep old addresses.
  std::memset(s.PREVENTIP_DATA, 0, sizeof s.PREVENTIP_DATA);
  for (int i = 0; i < s.PREVENTIP_COUNT; ++i) {
    // Keys count from 1 and entries from 0: DATA_302 fills the last entry, 301.
    file.Field("PREVENTIP", ("DATA_" + std::to_string(i + 1)).c_str(), "", s.PREVENTIP_DATA[i]);
  }
}

void CConfigData::LoadCmsServers() {
  if (GetUseCms() != 1) return;
  SYSTEMREC& s = *m_pSystem;
  Profile file(m_strPath);
  // The limit is applied before the count is used for the allocation: 99999999 becomes 1024 and -2
  // becomes 0.
  int count = std::clamp(file.Int("CMSNETSETTING", "COUNTCMSEX", 0), 0, kMaxCmsServers);
  // Frees the array of the previous load, so pointers into it end here; on a new record this is a
  // null pointer, which delete[] accepts.
  delete[] s.pCmsServers;
  // The parentheses zero the new entries. A count of 0 gives null, which SaveCmsServers takes as
  // an empty list.
  s.pCmsServers = count > 0 ? new CMSSERVER[count]() : nullptr;
  s.COUNTCMSEX = count;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i + 1);
    file.Text("CMSNETSETTING", ("IP" + n).c_str(), "", s.pCmsServers[i].IP, 25);
    s.pCmsServers[i].PORT = file.Int("CMSNETSETTING", ("PORT" + n).c_str(), 0);
  }
}

void CConfigData::LoadServiceAccount() {
  SYSTEMREC& s = *m_pSystem;
  Profile file(m_strPath);
  s.Service_Use = file.Int(kSystem, "Service_Use", 0);
  s.Service_Logon = file.Int(kSystem, "Service_Logon", 0);
  // Three digits per character: the text needs room for every digit of a
  // field-sized value, or a long name comes back cut and garbled.
  constexpr std::size_t kDigits = 3 * sizeof s.Service_ID + 1;
  // With 50-byte fields kDigits is 151: a 49-character name needs 147 digits. Service_PW shares
  // the limit, so the two arrays must keep equal sizes.
  CopyField(s.Service_ID, DecodeText(file.String(kSystem, "Service_ID", "", kDigits)));
  CopyField(s.Service_PW, DecodeText(file.String(kSystem, "Service_PW", "", kDigits)));
}

void CConfigData::LoadRelaySchedules() {
  SYSTEMREC& s = *m_pSystem;
  Profile file(m_strPath);
  // There is no limit on the row index in this method; it relies on GetRelayCount(0) staying
  // within kMaxRelaySchedules.
  const int relays = GetRelayCount(0);
  // Rows past the relay count stay zero, even if an earlier load had filled them.
  std::memset(s.SCHRELAY, 0, sizeof s.SCHRELAY);
  for (int r = 0; r < relays; ++r) {
    // A relay without a key gets kAllHours, which sets all 24 hours to 1. SCHRELAY_1 belongs to
    // row 0.
    std::string text = file.String(kSystem, ("SCHRELAY_" + std::to_string(r + 1)).c_str(), kAllHours, 256);
    corvane::ParseIntList(text.c_str(), s.SCHRELAY[r], 24);
  }
}
