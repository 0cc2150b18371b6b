// Event action records: one INI section per event, read into and written
// from an EVENTACTION and its optional parts.
#include "setup/core/settings/event_action.h"

#include <cstdio>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;

namespace {

// Takes the slot by reference so that a new part is stored in the record. A new part starts
// value-initialized; an existing one is kept, along with any field the loader does not read again.
template <typename Part>
Part* Ensure(Part*& slot) {
  if (!slot) slot = new Part{};
  return slot;
}

// Resetting the slot to null prevents a second delete and marks the part as switched off, which is
// how the savers see it.
template <typename Part>
void Drop(Part*& slot) {
  delete slot;
  slot = nullptr;
}

void LoadAlarm(const Profile& f, const char* s, EVENTACTION* a) {
  int action = f.Int(s, "Action", 0);
  if (action == 0) return Drop(a->pAlarm);
  ALARMACTION* alarm = Ensure(a->pAlarm);
  alarm->Action = action;
  // Each detail key is read only when its bit is set in Action. Otherwise the field keeps what the
  // part already held, or the initial value of a new part.
  if (action & kAlarmPcSpeaker) alarm->UsePCSpeaker = f.Int(s, "UsePCSpeaker", 0);
  if (action & kAlarmDwell) alarm->DwellTime = f.Int(s, "DwellTime", 10000);
  if (action & kAlarmPopup) {
    int pos[2] = {0, 0};
    corvane::ParseIntList(f.String(s, "PopupPos", "0,0", 256).c_str(), pos, 2);
    alarm->PopupX = pos[0];
    alarm->PopupY = pos[1];
  }
}

void LoadRelay(const Profile& f, const char* s, EVENTACTION* a) {
  // The value doubles as the switch: 0 means the event drives no relay and the part is dropped.
  int value = f.Int(s, "RelayValue", 0);
  if (value == 0) return Drop(a->pRelay);
  RELAYACTION* relay = Ensure(a->pRelay);
  relay->RelayValue = value;
  relay->RelayDelay = f.Int(s, "RelayDelay", 5000);
}

void LoadMail(const Profile& f, const char* s, EVENTACTION* a) {
  // This UseEmail belongs to the event's own section and is separate from the system-wide key that
  // LoadEventAction checks before calling here. It is not stored in the part, whose existence
  // stands for "on".
  if (f.Int(s, "UseEmail", 0) == 0) return Drop(a->pMail);
  MAILACTION* mail = Ensure(a->pMail);
  mail->AttachImage = f.Int(s, "AttachImage", 0);
  mail->SendInterval = f.Int(s, "SendInterval", 60000);
  f.Field(s, "Subject", "", mail->Subject);
  f.Field(s, "Body", "", mail->Body);
}

void LoadPhone(const Profile& f, const char* s, EVENTACTION* a) {
  if (f.Int(s, "UsePhone", 0) == 0) return Drop(a->pPhone);
  PHONEACTION* phone = Ensure(a->pPhone);
  phone->PlayTime = f.Int(s, "PlayTime", 0);
  phone->DialInterval = f.Int(s, "DialInterval", 60000);
  // Keys are numbered from 1 and the array from 0, so Phone1 goes to Phone[0].
  for (int i = 0; i < 3; ++i) f.Field(s, ("Phone" + std::to_string(i + 1)).c_str(), "", phone->Phone[i]);
  f.Field(s, "WaveFile", "", phone->WaveFile);
}

void LoadPreset(const Profile& f, const char* s, EVENTACTION* a) {
  if (f.Int(s, "UsePreset", 0) == 0) return Drop(a->pPreset);
  PRESETACTION* preset = Ensure(a->pPreset);
  for (int i = 0; i < 5; ++i) {
    // -1 marks a preset that is not set. "3,7" gives First 3 and Second 7, while a missing key
    // leaves -1 in both.
    int pair[2] = {-1, -1};
    corvane::ParseIntList(f.String(s, ("Preset" + std::to_string(i + 1)).c_str(), "", 256).c_str(), pair, 2);
    preset->First[i] = pair[0];
    preset->Second[i] = pair[1];
  }
}

void LoadFtp(const Profile& f, const char* s, EVENTACTION* a) {
  int upload = f.Int(s, "UploadFTP", 0);
  if (upload == 0) return Drop(a->pFtp);
  FTPACTION* ftp = Ensure(a->pFtp);
  ftp->UploadFTP = upload;
  ftp->FTP_DURATION = f.Int(s, "FTP_DURATION", 0);
}

void SaveAlarm(const Profile& f, const char* s, const ALARMACTION* alarm) {
  // Without a part only the switch is written, as in the other savers below. The detail keys stay
  // in the file, but the next load sees the 0 and drops the part before reading them.
  if (!alarm) return f.PutInt(s, "Action", 0);
  f.PutInt(s, "Action", alarm->Action);
  // The keys of bits that are off are not written, so the file keeps their earlier values,
  // matching what LoadAlarm skips.
  if (alarm->Action & kAlarmPcSpeaker) f.PutInt(s, "UsePCSpeaker", alarm->UsePCSpeaker);
  if (alarm->Action & kAlarmDwell) f.PutInt(s, "DwellTime", alarm->DwellTime);
  if (alarm->Action & kAlarmPopup) {
    f.PutText(s, "PopupPos", std::to_string(alarm->PopupX) + ", " + std::to_string(alarm->PopupY));
  }
}

void SaveRelay(const Profile& f, const char* s, const RELAYACTION* relay) {
  if (!relay) return f.PutInt(s, "RelayValue", 0);
  f.PutInt(s, "RelayValue", relay->RelayValue);
  f.PutInt(s, "RelayDelay", relay->RelayDelay);
}

void SaveMail(const Profile& f, const char* s, const MAILACTION* mail) {
  if (!mail) return f.PutInt(s, "UseEmail", 0);
  // The part's existence is the switch, so 1 is written here rather than a stored field.
  f.PutInt(s, "UseEmail", 1);
  f.PutInt(s, "AttachImage", mail->AttachImage);
  f.PutInt(s, "SendInterval", mail->SendInterval);
  f.PutField(s, "Subject", mail->Subject);
  f.PutField(s, "Body", mail->Body);
}

void SavePhone(const Profile& f, const char* s, const PHONEACTION* phone) {
  if (!phone) return f.PutInt(s, "UsePhone", 0);
  f.PutInt(s, "UsePhone", 1);
  f.PutInt(s, "PlayTime", phone->PlayTime);
  f.PutInt(s, "DialInterval", phone->DialInterval);
  for (int i = 0; i < 3; ++i) f.PutField(s, ("Phone" + std::to_string(i + 1)).c_str(), phone->Phone[i]);
  f.PutField(s, "WaveFile", phone->WaveFile);
}

void SavePreset(const Profile& f, const char* s, const PRESETACTION* preset) {
  if (!preset) return f.PutInt(s, "UsePreset", 0);
  f.PutInt(s, "UsePreset", 1);
  for (int i = 0; i < 5; ++i) {
    f.PutText(s, ("Preset" + std::to_string(i + 1)).c_str(),
              std::to_string(preset->First[i]) + "," + std::to_string(preset->Second[i]));
  }
}

void SaveFtp(const Profile& f, const char* s, const FTPACTION* ftp) {
  if (!ftp) return f.PutInt(s, "UploadFTP", 0);
  f.PutInt(s, "UploadFTP", 1);
  f.PutInt(s, "FTP_DURATION", ftp->FTP_DURATION);
}

}  // namespace

// Frees the parts but not the record, so the owner's pointer to the action stays valid and can be
// loaded again.
void FreeEventActionParts(EVENTACTION* action) {
  if (!action) return;
  Drop(action->pAlarm);
  Drop(action->pRelay);
  Drop(action->pMail);
  Drop(action->pPhone);
  Drop(action->pPreset);
  Drop(action->pFtp);
}

// Accepts null. The caller's pointer is dangling afterwards and must be cleared or dropped.
void FreeEventAction(EVENTACTION* action) {
  FreeEventActionParts(action);
  delete action;
}

namespace {

// Null stays null, so a copy has the same parts switched on as its source.
template <typename Part>
Part* Clone(const Part* part) {
  return part ? new Part(*part) : nullptr;
}

template <typename Part>
void MoveInto(Part*& target, Part*& source) {
  // Without this check a pointer held by both slots would be deleted and then kept. A null source
  // still deletes the target's part, which is how a part removed in the copy disappears from the
  // target.
  if (target == source) return;
  delete target;
  target = source;
  source = nullptr;
}

}  // namespace

EVENTACTION* CopyEventAction(const EVENTACTION* source) {
  if (!source) return nullptr;
  // This copies the part pointers as well, so each must be replaced by a clone below; otherwise
  // two records would own one part and free it twice. A new kind of part has to be added here, in
  // CommitEventAction and in FreeEventActionParts.
  auto* copy = new EVENTACTION(*source);
  copy->pAlarm = Clone(source->pAlarm);
  copy->pRelay = Clone(source->pRelay);
  copy->pMail = Clone(source->pMail);
  copy->pPhone = Clone(source->pPhone);
  copy->pPreset = Clone(source->pPreset);
  copy->pFtp = Clone(source->pFtp);
  return copy;
}

// Takes ownership of the copy: it is gone after the call, even when there is no target, unless it
// is the target itself. The target record keeps its address, so pointers to it stay valid, but
// pointers to its old parts do not.
void CommitEventAction(EVENTACTION* target, EVENTACTION* copy) {
  if (!copy || target == copy) return;
  if (!target) return FreeEventAction(copy);
  MoveInto(target->pAlarm, copy->pAlarm);
  MoveInto(target->pRelay, copy->pRelay);
  MoveInto(target->pMail, copy->pMail);
  MoveInto(target->pPhone, copy->pPhone);
  MoveInto(target->pPreset, copy->pPreset);
  MoveInto(target->pFtp, copy->pFtp);
  target->UseSchedule = copy->UseSchedule;
  // The not-read flags travel with the parts, because SaveEventMask weighs the two together.
  target->bMailNotRead = copy->bMailNotRead;
  target->bFtpNotRead = copy->bFtpNotRead;
  // A plain delete is enough, as the parts now belong to the target.
  delete copy;
}

bool EventSectionName(int kind, int index, char* out, int size) {
  if (!out || size <= 0) return false;
  const char* numbered = nullptr;
  const char* single = nullptr;
  switch (kind) {
    case kEventMotion: numbered = "EVENT_MOTION%d"; break;
    case kEventSensor: numbered = "EVENT_SENSOR%d"; break;
    case kEventDisk: single = "EVENT_DISK"; break;
    case kEventLoss: numbered = "EVENT_LOSS%d"; break;
    case kEventStartup: single = "EVENT_STARTUP"; break;
    case kEventCameraMove: numbered = "CAMERA_MOVE_EVENT_%d"; break;
    case kEventDiskWarning: single = "EVENT_DISK_WARNING"; break;
    case kEventVsSensor: numbered = "EVENT_VS_SENSOR%d"; break;
    case kEventFtpUpload: numbered = "EVENT_FTP_UPLOAD%d"; break;
    case kEventIva: numbered = "EVENT_IVA%d"; break;
    default: return false;
  }
  int written = 0;
  if (single) {
    written = std::snprintf(out, static_cast<std::size_t>(size), "%s", single);
  } else {
    // Only numbered sections need an index; the single ones ignore it. Index 0 of kEventMotion
    // gives EVENT_MOTION1.
    if (index < 0) return false;
    written = std::snprintf(out, static_cast<std::size_t>(size), numbered, index + 1);
  }
  // snprintf returns the length the full name needs, so a result of size or more means the name
  // was cut. EVENT_MOTION12 has 14 characters; in a buffer of 14 it would become EVENT_MOTION1,
  // another event's section, and is refused.
  return written > 0 && written < size;
}

void CConfigData::LoadEventAction(int kind, int index, EVENTACTION* action, int use) {
  char section[40];
  if (!action || !EventSectionName(kind, index, section, sizeof section)) return;
  Profile file(m_strPath);
  const bool mailOn = GetUseEmail() != 0;
  const bool ftpOn = GetUseFtp() != 0;
  // While mail or FTP is off system-wide, the event's choice for it is not
  // read; remembering that keeps the next save from erasing it.
  action->bMailNotRead = mailOn ? 0 : 1;
  action->bFtpNotRead = ftpOn ? 0 : 1;
  // Comes after the flags are set, so a later save still knows whether mail and FTP were read.
  // UseSchedule keeps its value.
  if (use == 0) return FreeEventActionParts(action);
  action->UseSchedule = file.Int(section, "UseSchedule", 0);
  LoadAlarm(file, section, action);
  LoadRelay(file, section, action);
  // While mail is off, a mail part the action already has is neither refreshed nor dropped; FTP
  // below works the same way.
  if (mailOn) LoadMail(file, section, action);
  LoadPhone(file, section, action);
  LoadPreset(file, section, action);
  if (ftpOn) LoadFtp(file, section, action);
}

BOOL CConfigData::SaveEventMask(int kind, int index, const EVENTACTION* action) {
  char section[40];
  if (!action || !EventSectionName(kind, index, section, sizeof section)) return FALSE;
  // The session opens before the first write so that all keys of the event reach the file in one
  // replacement.
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  Profile file(m_strPath);
  file.PutInt(section, "UseSchedule", action->UseSchedule);
  SaveAlarm(file, section, action->pAlarm);
  SaveRelay(file, section, action->pRelay);
  // A missing part is written as "off" only if the load really looked. With mail off system-wide
  // and UseEmail=1 in the section, the load leaves pMail null and the flag 1, so the save skips
  // the key and the 1 survives. A part that exists is written in either case.
  if (action->pMail || !action->bMailNotRead) SaveMail(file, section, action->pMail);
  SavePhone(file, section, action->pPhone);
  SavePreset(file, section, action->pPreset);
  if (action->pFtp || !action->bFtpNotRead) SaveFtp(file, section, action->pFtp);
  return save.Commit();
}
