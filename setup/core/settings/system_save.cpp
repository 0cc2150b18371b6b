// SaveSystem: the keys the pages edit, in the recorder's fixed order. Blocks
// that are switched off keep whatever the file holds for them.
#include <algorithm>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"
#include "common/password_scramble.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;
using corvane::ini::kSystem;

namespace {

// Goes through the slots in weekday order, so a file that listed "3,22,0,1,6,30" is written back
// as "1,6,30,3,22,0". With no entries the result is an empty text.
std::string AutoShutdownText(const SYSTEMREC& s) {
  std::string text;
  for (const auto& entry : s.AutoShutDown_Time) {
    if (entry[0] == 0) continue;
    // Each triple brings its own comma, which leaves one too many at the end for the pop_back
    // below.
    text += corvane::JoinIntList(entry, 3, ",") + ",";
  }
  // The test is needed because pop_back on an empty string is undefined.
  if (!text.empty()) text.pop_back();
  return text;
}

// Undoes the reordering of LoadNotify: held 2,3,4,1,5,6,7 becomes 1,2,3,4,5,6,7, with the fourth
// word moving back to the front.
std::string LogOptionText(const SYSTEMREC& s) {
  const int* w = s.LogOption;
  const int stored[7] = {w[3], w[0], w[1], w[2], w[4], w[5], w[6]};
  return corvane::JoinIntList(stored, 7, ",");
}

}  // namespace

// Runs the parts in a fixed order, which decides the order of keys in a file that did not have
// them yet. Each part opens its own Profile on the same path, inside the one save session. The
// result is that of the final Commit.
BOOL CConfigData::SaveSystem() {
  // Tested before the session is opened, so a call without a loaded record leaves the file as it
  // is.
  if (!m_pSystem) return FALSE;
  // Must be created before the first part writes and stay alive until Commit.
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  SaveSystemFront();
  SaveSystemMail();
  SaveSystemDisk();
  SaveSystemEvents();
  SaveCmsServers();
  SaveSystemTail();
  return save.Commit();
}

// Writes the general, notification and blocked address keys. OutHDCCTVMode, OutHDCCTVInterval and
// ModemSpeed are written here although the load reads them with later blocks; the key order test
// depends on these places.
void CConfigData::SaveSystemFront() {
  const SYSTEMREC& s = *m_pSystem;
  Profile f(m_strPath);
  f.PutField(kSystem, "DVR_Location", s.DVR_Location);
  f.PutField(kSystem, "DVR_NAME", s.DVR_NAME);
  f.PutInt(kSystem, "Logoff_time", s.Logoff_time);
  f.PutInt(kSystem, "INIT_SCR", s.INIT_SCR);
  f.PutInt(kSystem, "FULL_SCREEN_Mode", s.FULL_SCREEN_Mode);
  f.PutInt(kSystem, "WatchDog_USE", s.WatchDog_USE);
  f.PutInt(kSystem, "AutoShutDown", s.AutoShutDown);
  // While the switch is 0 the table was not loaded, so writing it would replace the times in the
  // file with an empty list.
  if (s.AutoShutDown != 0) f.PutText(kSystem, "AutoShutDown_Time", AutoShutdownText(s));
  f.PutInt(kSystem, "OutCCTVMode", s.OutCCTVMode);
  f.PutInt(kSystem, "OutCCTVInterval", s.OutCCTVInterval);
  f.PutInt(kSystem, "SCR_AutoChange", s.SCR_AutoChange);
  f.PutInt(kSystem, "OutHDCCTVMode", s.OutHDCCTVMode);
  f.PutInt(kSystem, "OutHDCCTVInterval", s.OutHDCCTVInterval);
  f.PutInt(kSystem, "RemoteNetUse", s.RemoteNetUse);
  f.PutField(kSystem, "MainCode", s.MainCode);
  f.PutInt(kSystem, "NotifyUSE", s.NotifyUSE);
  // Held 0, 1, 2 are written as 0, 2, 3. A file that held 1 therefore ends up with 2, which loads
  // as 1 again, so further saves change nothing.
  f.PutInt(kSystem, "NotifyMethod", s.NotifyMethod > 0 ? s.NotifyMethod + 1 : s.NotifyMethod);
  f.PutField(kSystem, "RasUser", s.RasUser);
  f.PutField(kSystem, "RasPwd", s.RasPwd);
  f.PutField(kSystem, "NotifyIP", s.NotifyIP);
  f.PutInt(kSystem, "ServerUse", s.ServerUse);
  f.PutField(kSystem, "ServerIP", s.ServerIP);
  f.PutInt(kSystem, "ServerIPCheckTime", s.ServerIPCheckTime);
  f.PutText(kSystem, "LogOption", LogOptionText(s));
  f.PutInt(kSystem, "ModemSpeed", s.ModemSpeed);
  f.PutInt("PREVENTIP", "USE", s.PREVENTIP_USE);
  // Pages edit the count in place, so the limit of the load is applied again: 400 is written as
  // 302, and the loop stays inside the table. The record itself keeps the 400.
  const int blocked = std::clamp(s.PREVENTIP_COUNT, 0, kMaxBlockedAddresses);
  f.PutInt("PREVENTIP", "COUNT", blocked);
  for (int i = 0; i < blocked; ++i) {
    f.PutField("PREVENTIP", ("DATA_" + std::to_string(i + 1)).c_str(), s.PREVENTIP_DATA[i]);
  }
}

void CConfigData::SaveSystemMail() {
  const SYSTEMREC& s = *m_pSystem;
  Profile f(m_strPath);
  f.PutInt(kSystem, "UseEmail", s.UseEmail);
  // The switch has been written by now, so turning mail off is stored while the server, addresses
  // and secrets in the file are left for when it is turned on again.
  if (s.UseEmail == 0) return;
  f.PutInt(kSystem, "SendMode", s.SendMode);
  f.PutField(kSystem, "SMTPServer", s.SMTPServer);
  f.PutField(kSystem, "FromAddressEx", s.FromAddressEx);
  // The plain text is taken up to the size of its array and scrambled again. The scrambled form
  // may begin or end with a blank or stand in quotes, and those characters must survive, hence
  // PutExact.
  f.PutExact(kSystem, "Set1", EncodePassword(kPasswordKey, Profile::FieldText(s.Set1, sizeof s.Set1)));
  f.PutExact(kSystem, "Set2", EncodePassword(kPasswordKey, Profile::FieldText(s.Set2, sizeof s.Set2)));
  f.PutInt(kSystem, "MAILSSL", s.MAILSSL);
  f.PutInt(kSystem, "MAILSSLPORT", s.MAILSSLPORT);
  f.PutField(kSystem, "ToAddressEx", s.ToAddressEx);
}

void CConfigData::SaveSystemDisk() {
  const SYSTEMREC& s = *m_pSystem;
  Profile f(m_strPath);
  f.PutField(kSystem, "CDBURN", s.CDBURN);
  f.PutInt(kSystem, "CDBURN_XP_USE", s.CDBURN_XP_USE);
  f.PutInt(kSystem, "DiskWarning_Use", s.DiskWarning_Use);
  // Leaves out the date warning keys too, since they come after this test. DATEWARNING_Event does
  // not depend on it, because SaveSystemEvents writes that key.
  if (s.DiskWarning_Use == 0) return;
  f.PutInt(kSystem, "DiskWarning_Value", s.DiskWarning_Value);
  f.PutInt(kSystem, "DiskWarning_Option", s.DiskWarning_Option);
  f.PutInt(kSystem, "DiskWarning_Save", s.DiskWarning_Save);
  f.PutInt(kSystem, "DATEWARNING_USE", s.DATEWARNING_USE);
  // Joined with a comma and a blank, the same form as the defaults in LoadDiskBlock.
  f.PutText(kSystem, "DATEWARNING_STARTDATE", corvane::JoinIntList(s.DATEWARNING_STARTDATE, 3, ", "));
  f.PutText(kSystem, "DATEWARNING_TIME", corvane::JoinIntList(s.DATEWARNING_TIME, 2, ", "));
  f.PutInt(kSystem, "DATEWARNING_TERM", s.DATEWARNING_TERM);
}

// Each action is written right after its switch, and just when the switch is not 0; otherwise the
// action's section in the file is left alone. The actions were created by LoadSystem, even for
// switches that are off.
void CConfigData::SaveSystemEvents() {
  const SYSTEMREC& s = *m_pSystem;
  Profile f(m_strPath);
  f.PutInt(kSystem, "DATEWARNING_Event", s.DATEWARNING_Event);
  if (s.DATEWARNING_Event != 0) SaveEventMask(kEventDisk, 0, s.pDateWarningAction);
  f.PutField(kSystem, "LogFile", s.LogFile);
  f.PutInt(kSystem, "LOGSIZE", s.LOGSIZE);
  f.PutInt(kSystem, "LOGMODE", s.LOGMODE);
  f.PutField(kSystem, "LOGUSER", s.LOGUSER);
  f.PutField(kSystem, "LOGPW", s.LOGPW);
  f.PutField(kSystem, "LOGNAME", s.LOGNAME);
  f.PutField(kSystem, "LOGSERVER", s.LOGSERVER);
  f.PutInt(kSystem, "SPEAKOUT", s.SPEAKOUT);
  f.PutInt(kSystem, "AUTOSTART", s.AUTOSTART);
  f.PutInt(kSystem, "Startup_Event", s.Startup_Event);
  if (s.Startup_Event != 0) SaveEventMask(kEventStartup, 0, s.pStartupAction);
  f.PutInt(kSystem, "DiskError", s.DiskError);
  f.PutInt(kSystem, "DiskWarningPopup", s.DiskWarningPopup);
  f.PutInt(kSystem, "DiskErrorRestart", s.DiskErrorRestart);
  f.PutInt(kSystem, "DiskWarningEvent", s.DiskWarningEvent);
  if (s.DiskWarningEvent != 0) SaveEventMask(kEventDiskWarning, 0, s.pDiskWarningAction);
}

void CConfigData::SaveCmsServers() {
  // The same condition as in LoadCmsServers, so a list that was not loaded is not replaced by an
  // empty one.
  if (GetUseCms() != 1) return;
  const SYSTEMREC& s = *m_pSystem;
  Profile f(m_strPath);
  // Without an array there is nothing to write, whatever the count says.
  const int count = s.pCmsServers ? std::max(s.COUNTCMSEX, 0) : 0;
  f.PutInt("CMSNETSETTING", "COUNTCMSEX", count);
  // Trusts COUNTCMSEX to match the array, so a page that allocates a new array must set the count
  // along with it.
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i + 1);
    f.PutField("CMSNETSETTING", ("IP" + n).c_str(), s.pCmsServers[i].IP);
    f.PutInt("CMSNETSETTING", ("PORT" + n).c_str(), s.pCmsServers[i].PORT);
  }
}

void CConfigData::SaveSystemTail() {
  const SYSTEMREC& s = *m_pSystem;
  Profile f(m_strPath);
  // Service_Use has no line here: it is loaded but left to the file.
  f.PutInt(kSystem, "Service_Logon", s.Service_Logon);
  // Becomes three digits for each byte, so "admin" takes 15. LoadServiceAccount sizes its read for
  // this.
  f.PutText(kSystem, "Service_ID", EncodeText(Profile::FieldText(s.Service_ID, sizeof s.Service_ID)));
  f.PutText(kSystem, "Service_PW", EncodeText(Profile::FieldText(s.Service_PW, sizeof s.Service_PW)));
  f.PutInt(kSystem, "Auto_DTime", s.Auto_DTime);
  f.PutInt(kSystem, "USE_SCHRELAY", s.USE_SCHRELAY);
  // The same relay count as in LoadRelaySchedules, so rows that were loaded are the ones written,
  // and keys of further relays are not touched.
  const int relays = GetRelayCount(0);
  for (int r = 0; r < relays; ++r) {
    f.PutText(kSystem, ("SCHRELAY_" + std::to_string(r + 1)).c_str(), corvane::JoinIntList(s.SCHRELAY[r], 24, ","));
  }
  f.PutInt(kSystem, "USE_FTP", s.USE_FTP);
  f.PutInt(kSystem, "FTP_PASSIVE", s.FTP_PASSIVE);
  f.PutInt(kSystem, "FTP_PORT", s.FTP_PORT);
  f.PutField(kSystem, "FTP_ADDERESS", s.FTP_ADDERESS);
  f.PutField(kSystem, "FTP_USER", s.FTP_USER);
  f.PutField(kSystem, "FTP_PASSWORD", s.FTP_PASSWORD);
  f.PutInt(kSystem, "IVA_USEMAP", s.IVA_USEMAP);
}
