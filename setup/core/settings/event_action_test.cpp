// Event action records: sections by kind, the parts and their switches, and
// the mail/FTP parts while those are off system-wide.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/model_on_file.h"
#include "setup/core/settings/test_file.h"

using namespace corvane::testing;

namespace corvane::core::testing {
namespace {

// EVENTACTION has no destructor that releases its parts, so a default unique_ptr would free the
// record and leak them. FreeEventAction releases the parts and then the record.
struct ActionDeleter {
  void operator()(EVENTACTION* a) const { FreeEventAction(a); }
};
using Action = std::unique_ptr<EVENTACTION, ActionDeleter>;
// The braces zero-fill the record, so every part pointer starts null and a load or free can test
// it.
Action NewAction() { return Action(new EVENTACTION{}); }

class EventActions : public ModelOnFile {};

// Numbered sections use index + 1, so kind 6 with index 31 gives EVENT_LOSS32. Kinds with a single
// section ignore the index: kind 4 with index 7 is still EVENT_DISK. A negative index is refused
// even for a valid kind.
TEST(EventSections, NamesByKindAndRefusedKinds) {
  struct Case {
    int kind, index;
    const char* name;  // null: refused
  } cases[] = {
      {0, 0, "EVENT_MOTION1"},   {1, 4, "EVENT_SENSOR5"},       {4, 0, "EVENT_DISK"},
      {6, 31, "EVENT_LOSS32"},   {8, 0, "EVENT_STARTUP"},       {9, 2, "CAMERA_MOVE_EVENT_3"},
      {10, 0, "EVENT_DISK_WARNING"}, {14, 3, "EVENT_VS_SENSOR4"}, {16, 0, "EVENT_FTP_UPLOAD1"},
      {17, 9, "EVENT_IVA10"},    {4, 7, "EVENT_DISK"},
      {2, 0, nullptr}, {3, 0, nullptr}, {5, 0, nullptr}, {7, 0, nullptr}, {11, 0, nullptr},
      {12, 0, nullptr}, {13, 0, nullptr}, {15, 0, nullptr}, {18, 0, nullptr}, {-1, 0, nullptr},
      {0, -1, nullptr},
  };
  for (const auto& c : cases) {
    char name[40] = {};
    bool ok = EventSectionName(c.kind, c.index, name, sizeof name);
    EXPECT_EQ(ok, c.name != nullptr) << c.kind << "/" << c.index;
    if (c.name) {
      EXPECT_STREQ(name, c.name);
    }
  }
}

// Kind 2 has no section, -1 is no index and the third record is null. Each save must return false
// and leave the text as it was, without even adding an empty section.
TEST_F(EventActions, RefusedKindsAndNullRecordsWriteNothing) {
  Open("[SYSTEM]\nUseEmail=1\n");
  auto action = NewAction();
  EXPECT_FALSE(model.SaveEventMask(2, 0, action.get()));
  EXPECT_FALSE(model.SaveEventMask(0, -1, action.get()));
  EXPECT_FALSE(model.SaveEventMask(0, 0, nullptr));
  EXPECT_EQ(FileText(), "[SYSTEM]\nUseEmail=1\n");
  model.LoadEventAction(0, 0, nullptr, 1);  // no crash, nothing to fill
}

// The mask decides which keys are read: 24 is 8 + 16, so dwell and popup load but the speaker does
// not, and 25 adds bit 1. Action 2 has no key of its own, yet being nonzero it still creates the
// alarm part, with the other fields left at 0.
TEST_F(EventActions, ActionBitsChooseTheAlarmKeys) {
  struct Case {
    int action;
    bool speaker, dwell, popup;
  } cases[] = {{24, false, true, true}, {1, true, false, false}, {25, true, true, true}, {2, false, false, false}};
  for (const auto& c : cases) {
    // All three keys are stored in each case, so a field that stays 0 shows that its bit was off,
    // not that its key was absent.
    Open("[EVENT_MOTION1]\nAction=" + std::to_string(c.action) +
         "\nUsePCSpeaker=1\nDwellTime=3000\nPopupPos=40,50\n");
    auto a = NewAction();
    model.LoadEventAction(kEventMotion, 0, a.get(), 1);
    ASSERT_NE(a->pAlarm, nullptr);
    EXPECT_EQ(a->pAlarm->Action, c.action);
    EXPECT_EQ(a->pAlarm->UsePCSpeaker, c.speaker ? 1 : 0) << c.action;
    EXPECT_EQ(a->pAlarm->DwellTime, c.dwell ? 3000 : 0) << c.action;
    EXPECT_EQ(a->pAlarm->PopupX, c.popup ? 40 : 0) << c.action;
    EXPECT_EQ(a->pAlarm->PopupY, c.popup ? 50 : 0) << c.action;
  }
}

TEST_F(EventActions, PopupPosLoadsWithAndWithoutTheBlankAndSavesWithIt) {
  for (const char* stored : {"7,9", "7, 9"}) {
    Open(std::string("[EVENT_STARTUP]\nAction=16\nPopupPos=") + stored + "\n");
    auto a = NewAction();
    model.LoadEventAction(kEventStartup, 0, a.get(), 1);
    ASSERT_NE(a->pAlarm, nullptr);
    EXPECT_EQ(a->pAlarm->PopupX, 7) << stored;
    EXPECT_EQ(a->pAlarm->PopupY, 9) << stored;
    EXPECT_TRUE(model.SaveEventMask(kEventStartup, 0, a.get()));
    // IniAsMap is looked up with lower-case section and key names. Both stored forms must come out
    // in the one form the save writes, with a blank after the comma.
    EXPECT_EQ(IniAsMap(FileText())["event_startup"]["popuppos"], "7, 9");
  }
}

// The section holds just the switches, so the parts exist and their other values are the loader's
// defaults. Both SYSTEM switches must be on too, otherwise pMail and pFtp would stay null and the
// checks below would dereference null.
TEST_F(EventActions, DefaultsOfPartKeys) {
  Open("[SYSTEM]\nUseEmail=1\nUSE_FTP=1\n[EVENT_LOSS2]\nAction=8\nRelayValue=2\nUseEmail=1\nUsePhone=1\n"
       "UsePreset=1\nUploadFTP=1\n");
  auto a = NewAction();
  model.LoadEventAction(kEventLoss, 1, a.get(), 1);
  EXPECT_EQ(a->pAlarm->DwellTime, 10000);
  EXPECT_EQ(a->pRelay->RelayDelay, 5000);
  EXPECT_EQ(a->pMail->SendInterval, 60000);
  EXPECT_EQ(a->pPhone->DialInterval, 60000);
  EXPECT_EQ(a->pPreset->First[0], -1);
  EXPECT_EQ(a->pPreset->Second[4], -1);
  EXPECT_EQ(a->pFtp->FTP_DURATION, 0);
}

TEST_F(EventActions, PresetWithOneNumberAndPartsThatSwitchOff) {
  Open("[EVENT_IVA1]\nUseSchedule=1\nUsePreset=1\nPreset1=4\nPreset2=3,8\n");
  auto a = NewAction();
  model.LoadEventAction(kEventIva, 0, a.get(), 1);
  ASSERT_NE(a->pPreset, nullptr);
  // A lone number fills First and leaves Second at its default: "4" loads as 4 and -1, while "3,8"
  // loads as 3 and 8.
  EXPECT_EQ(a->pPreset->First[0], 4);
  EXPECT_EQ(a->pPreset->Second[0], -1);
  EXPECT_EQ(a->pPreset->First[1], 3);
  EXPECT_EQ(a->pPreset->Second[1], 8);
  // A reload with the switches off frees the parts.
  PutFile("[EVENT_IVA1]\nUseSchedule=1\nUsePreset=0\n");
  // Planted by hand with no RelayValue in the file, so the reload has to free a part that it did
  // not create itself. It comes from plain `new` because the loader releases parts with plain
  // `delete`.
  a->pRelay = new RELAYACTION{1, 100};
  model.LoadEventAction(kEventIva, 0, a.get(), 1);
  EXPECT_EQ(a->pPreset, nullptr);
  EXPECT_EQ(a->pRelay, nullptr);
}

TEST_F(EventActions, OwnerSwitchOffDropsEveryPartAndKeepsUseSchedule) {
  Open("[SYSTEM]\nUseEmail=1\nUSE_FTP=1\n[EVENT_SENSOR1]\nUseSchedule=0\nAction=1\n");
  auto a = NewAction();
  // The file holds UseSchedule=0, so 5 can survive only if the load leaves the field alone.
  a->UseSchedule = 5;
  a->pAlarm = new ALARMACTION{};
  a->pRelay = new RELAYACTION{};
  a->pMail = new MAILACTION{};
  a->pPhone = new PHONEACTION{};
  a->pPreset = new PRESETACTION{};
  a->pFtp = new FTPACTION{};
  // The last argument is the owner's switch. At 0 it outranks the section: Action=1 is stored, yet
  // the alarm part goes too.
  model.LoadEventAction(kEventSensor, 0, a.get(), 0);
  EXPECT_EQ(a->UseSchedule, 5);
  EXPECT_EQ(a->pAlarm, nullptr);
  EXPECT_EQ(a->pRelay, nullptr);
  EXPECT_EQ(a->pMail, nullptr);
  EXPECT_EQ(a->pPhone, nullptr);
  EXPECT_EQ(a->pPreset, nullptr);
  EXPECT_EQ(a->pFtp, nullptr);
}

// With mail (FTP) off system-wide the event's choice is not read; saving any
// page must not erase it.
TEST_F(EventActions, MailAndFtpChoicesSurviveWhileSwitchedOffSystemWide) {
  const std::string section =
      "[EVENT_MOTION3]\nUseSchedule=1\nUseEmail=1\nAttachImage=1\nSendInterval=5000\n"
      "Subject=Gate\nBody=Motion\nUploadFTP=1\nFTP_DURATION=20\n";
  Open("[SYSTEM]\nUseEmail=0\nUSE_FTP=0\n" + section);
  auto a = NewAction();
  model.LoadEventAction(kEventMotion, 2, a.get(), 1);
  EXPECT_EQ(a->pMail, nullptr);
  EXPECT_EQ(a->pFtp, nullptr);
  // Both parts are null here, which would normally be saved as UseEmail=0 and UploadFTP=0. The
  // not-read marks set by the load make the save leave those keys untouched.
  EXPECT_TRUE(model.SaveEventMask(kEventMotion, 2, a.get()));
  IniMap file = IniAsMap(FileText());
  EXPECT_EQ(file["event_motion3"]["useemail"], "1");
  EXPECT_EQ(file["event_motion3"]["subject"], "Gate");
  EXPECT_EQ(file["event_motion3"]["uploadftp"], "1");
  EXPECT_EQ(file["event_motion3"]["ftp_duration"], "20");

  // Back on: the choices load as they were.
  PutFile("[SYSTEM]\nUseEmail=1\nUSE_FTP=1\n" + section);
  model.LoadEventAction(kEventMotion, 2, a.get(), 1);
  ASSERT_NE(a->pMail, nullptr);
  EXPECT_STREQ(a->pMail->Subject, "Gate");
  ASSERT_NE(a->pFtp, nullptr);
  EXPECT_EQ(a->pFtp->FTP_DURATION, 20);
}

TEST_F(EventActions, MailPartKeptInMemoryWhileOffSystemWideIsSavedFromMemory) {
  Open("[SYSTEM]\nUseEmail=1\n[EVENT_DISK]\nUseEmail=1\nSubject=Old\n");
  auto a = NewAction();
  model.LoadEventAction(kEventDisk, 0, a.get(), 1);
  ASSERT_NE(a->pMail, nullptr);
  // The system switch goes off behind a record that already holds a mail part, so the next load
  // meets a part it may neither refresh nor free.
  PutFile("[SYSTEM]\nUseEmail=0\n[EVENT_DISK]\nUseEmail=1\nSubject=Old\n");
  model.LoadEventAction(kEventDisk, 0, a.get(), 1);  // neither read nor dropped
  ASSERT_NE(a->pMail, nullptr);
  // The file still says "Old", so finding "New" after the save proves that the part in memory was
  // written despite the switch being off.
  std::snprintf(a->pMail->Subject, sizeof a->pMail->Subject, "New");
  model.SaveEventMask(kEventDisk, 0, a.get());
  EXPECT_EQ(IniAsMap(FileText())["event_disk"]["subject"], "New");
}

// Action 25 is 1 + 8 + 16, so each alarm key takes part. PopupPos is given with the blank that the
// save writes, and Phone3 is empty because an empty text must be written as well.
TEST_F(EventActions, FullSectionRoundTrips) {
  const std::string section =
      "[EVENT_VS_SENSOR2]\nUseSchedule=1\nAction=25\nUsePCSpeaker=1\nDwellTime=15000\nPopupPos=100, 200\n"
      "RelayValue=3\nRelayDelay=2000\nUseEmail=1\nAttachImage=1\nSendInterval=120000\n"
      "Subject=Sensor\nBody=Door opened\nUsePhone=1\nPlayTime=3\nDialInterval=30000\n"
      "Phone1=5551234\nPhone2=5555678\nPhone3=\nWaveFile=C:\\Sounds\\alarm.wav\nUsePreset=1\n"
      "Preset1=2,5\nPreset2=7,1\nPreset3=-1,-1\nPreset4=-1,-1\nPreset5=3,3\nUploadFTP=1\nFTP_DURATION=10\n";
  Open("[SYSTEM]\nUseEmail=1\nUSE_FTP=1\n" + section);
  auto a = NewAction();
  model.LoadEventAction(kEventVsSensor, 1, a.get(), 1);
  // The section is removed before the save, so every key compared below was written by
  // SaveEventMask and none is left over from the input. The SYSTEM switches stay on.
  PutFile("[SYSTEM]\nUseEmail=1\nUSE_FTP=1\n");
  EXPECT_TRUE(model.SaveEventMask(kEventVsSensor, 1, a.get()));
  IniMap expected = IniAsMap(section);
  IniMap written = IniAsMap(FileText());
  // Comparing whole maps fails on a missing key, an extra key or a changed value alike.
  EXPECT_EQ(written["event_vs_sensor2"], expected["event_vs_sensor2"]);
}

}  // namespace

namespace {

TEST(EventActionCopies, ACopyIsDeepAndACommitKeepsTheTargetsAddress) {
  Action target = NewAction();
  target->UseSchedule = 1;
  target->pRelay = new RELAYACTION{3, 5000};
  target->pMail = new MAILACTION{};
  std::snprintf(target->pMail->Subject, sizeof target->pMail->Subject, "%s", "disk");
  EVENTACTION* address = target.get();
  // Kept just to compare addresses. The commit frees this part, so it must not be dereferenced
  // afterwards.
  RELAYACTION* oldRelay = target->pRelay;

  EVENTACTION* copy = CopyEventAction(target.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->pRelay, target->pRelay);
  EXPECT_NE(copy->pMail, target->pMail);
  EXPECT_EQ(copy->pAlarm, nullptr);
  EXPECT_STREQ(copy->pMail->Subject, "disk");
  copy->pRelay->RelayValue = 9;     // the copy changes alone
  EXPECT_EQ(target->pRelay->RelayValue, 3);
  delete copy->pMail;               // a part switched off in the copy
  copy->pMail = nullptr;
  copy->pFtp = new FTPACTION{1, 12};  // and one switched on
  copy->UseSchedule = 0;

  // From here on `copy` is dangling, since the commit took its parts and freed the record.
  CommitEventAction(target.get(), copy);  // frees the copy and what it replaced
  EXPECT_EQ(target.get(), address);
  EXPECT_EQ(target->UseSchedule, 0);
  ASSERT_NE(target->pRelay, nullptr);
  // The copy's relay was allocated while the old one was still alive, so the two addresses must
  // differ if the part was moved and not copied back into the old one.
  EXPECT_NE(target->pRelay, oldRelay);
  EXPECT_EQ(target->pRelay->RelayValue, 9);
  EXPECT_EQ(target->pMail, nullptr);
  ASSERT_NE(target->pFtp, nullptr);
  EXPECT_EQ(target->pFtp->FTP_DURATION, 12);

  FreeEventAction(CopyEventAction(target.get()));  // a discarded copy leaves nothing behind
  EXPECT_EQ(CopyEventAction(nullptr), nullptr);
  // The commit owns the copy even when the target is null, so nothing is left to free here. The
  // next call passes a null copy, which must leave the target as it is: RelayValue is still 9 at
  // the end.
  CommitEventAction(nullptr, CopyEventAction(target.get()));
  CommitEventAction(target.get(), nullptr);
  EXPECT_EQ(target->pRelay->RelayValue, 9);
}

}  // namespace
}  // namespace corvane::core::testing
