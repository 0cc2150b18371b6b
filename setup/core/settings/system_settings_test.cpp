// The SYSTEM section: the fixture file loaded, saved into an empty file and
// compared; the value rules, the conditional blocks and damaged counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "setup/core/settings/config_data.h"
#include "common/password_scramble.h"
#include "setup/core/settings/model_on_file.h"
#include "setup/core/settings/test_file.h"

using namespace corvane::testing;

namespace corvane::core::testing {
namespace {

// Copies an array into a vector so that EXPECT_EQ compares the elements and not the addresses; `n`
// must not exceed the array.
std::vector<int> Ints(const int* p, int n) { return std::vector<int>(p, p + n); }

// Gives the tests two steps: load a text into the record, then save that record over a different
// file. What is found afterwards comes from the start text or from SaveSystem, not from the text
// that was loaded.
class SystemSettings : public ModelOnFile {
 protected:
  // The reference stays usable through later loads in the same test, because LoadSystem refills
  // the record in place; several tests rely on this.
  SYSTEMREC& Load(const std::string& text) {
    Open(text);
    model.LoadSystem();
    return *model.GetSystemData();
  }
  // Saves the loaded record into a file holding only `start`.
  IniMap SaveInto(const std::string& start) {
    // Replaces the file but does not reload the model, so the record still holds the values of the
    // earlier Load.
    PutFile(start);
    EXPECT_TRUE(model.SaveSystem());
    return IniAsMap(FileText());
  }
};

// Covers each kind of value once: plain numbers, reordered lists, decoded secrets, counted arrays
// and event actions.
TEST_F(SystemSettings, FixtureLoads) {
  SYSTEMREC& s = Load(Fixture("Tobrin.dat"));
  EXPECT_EQ(s.KILL_FOR_SETUP, 1);
  EXPECT_EQ(s.BD_CHANNEL, 16);
  EXPECT_STREQ(s.DVR_NAME, "Dock cameras");
  // Both names come from one key, so they agree whenever the key has a value.
  EXPECT_STREQ(s.DVR_NAME2, "Dock cameras");
  EXPECT_EQ(s.INIT_SCR, 9);
  EXPECT_EQ(s.NotifyMethod, 1);
  // The first number of the file stands in the fourth place.
  EXPECT_EQ(Ints(s.LogOption, 7), (std::vector<int>{2, 3, 4, 1, 5, 6, 7}));
  EXPECT_EQ(Ints(s.AutoShutDown_Time[0], 3), (std::vector<int>{1, 6, 30}));
  EXPECT_EQ(Ints(s.AutoShutDown_Time[2], 3), (std::vector<int>{3, 22, 0}));
  // The file has no entry for day 2, so its slot keeps the zero from the memset.
  EXPECT_EQ(s.AutoShutDown_Time[1][0], 0);
  EXPECT_STREQ(s.Set1, "station");
  EXPECT_STREQ(s.Set2, "pw2024");
  EXPECT_STREQ(s.Service_ID, "svc_dvr");
  EXPECT_STREQ(s.Service_PW, "Pa55word");
  EXPECT_EQ(Ints(s.DATEWARNING_STARTDATE, 3), (std::vector<int>{2024, 3, 15}));
  EXPECT_EQ(Ints(s.DATEWARNING_TIME, 2), (std::vector<int>{8, 30}));
  // Four numbers are listed and the fifth entry shows the zero filler.
  EXPECT_EQ(Ints(s.EnableSplits, 5), (std::vector<int>{1, 4, 9, 16, 0}));
  // Two numbers are listed, so three entries show the -1 filler.
  EXPECT_EQ(Ints(s.EnableResolutions, 5), (std::vector<int>{0, 2, -1, -1, -1}));
  EXPECT_EQ(Ints(s.EnableResolutionStrings, 3), (std::vector<int>{101, 102, 0}));
  EXPECT_EQ(s.PREVENTIP_COUNT, 3);
  EXPECT_STREQ(s.PREVENTIP_DATA[2], "172.16.0.99");
  // An ASSERT, because the next lines index the array and must not run when it is shorter.
  ASSERT_EQ(s.COUNTCMSEX, 2);
  EXPECT_STREQ(s.pCmsServers[0].IP, "cms1.example.net");
  EXPECT_EQ(s.pCmsServers[1].PORT, 5200);
  // Relay 1 is row 0, so this is the value at index 6 of SCHRELAY_1, next to the 0 at index 5.
  EXPECT_EQ(s.SCHRELAY[0][6], 1);
  EXPECT_EQ(s.SCHRELAY[0][5], 0);
  EXPECT_EQ(s.SCHRELAY[3][23], 1);
  EXPECT_EQ(s.FTP_PORT, 2121);
  EXPECT_EQ(s.OutHDCCTVInterval, 5000);
  EXPECT_EQ(s.CHANNEL_INFO, 1);
  // ASSERT_NE ends the test before a null action or part is followed.
  ASSERT_NE(s.pDateWarningAction, nullptr);
  ASSERT_NE(s.pDateWarningAction->pMail, nullptr);
  EXPECT_STREQ(s.pDateWarningAction->pMail->Subject, "Disk nearly full");
  ASSERT_NE(s.pDateWarningAction->pFtp, nullptr);
  ASSERT_NE(s.pStartupAction, nullptr);
  ASSERT_NE(s.pStartupAction->pPhone, nullptr);
  EXPECT_STREQ(s.pStartupAction->pPhone->WaveFile, "C:\\Sounds\\alarm.wav");
  ASSERT_NE(s.pDiskWarningAction, nullptr);
  EXPECT_EQ(s.pDiskWarningAction->pAlarm->Action, 9);
}

// Keys LoadSystem reads but SaveSystem leaves to the recorder.
const std::set<std::string> kLoadOnly = {
    "kill_for_setup", "cctv_type", "bd_overlay", "bd_type", "image_format", "videosort", "sensorcount",
    "relaycount", "relayexcount", "relay_extend_mode", "date_mode", "bd_channel", "linecompare",
    "videolevel", "videodelay", "watchdog_time", "watchdog_option", "watchdog_bell", "sharpness",
    "testcode", "framecount", "keyonly", "keyinterval", "reserved", "soundtime", "motion1", "motion2",
    "enablesplits", "enableresolutions1", "enableresolutionstrings1", "alluser", "service_use",
    "vbn_use", "bd_vbn_type", "pos_info", "ipcam_info", "channel_info"};

// A full round trip: the loaded values, saved over a nearly empty file, must give the starting
// file again, apart from the respelled values and the load-only keys taken care of below.
TEST_F(SystemSettings, SavedIntoAnEmptyFileGivesTheFixtureBack) {
  IniMap fixture = IniAsMap(Fixture("Tobrin.dat"));
  Load(Fixture("Tobrin.dat"));
  // USECMS=1 has to be in the file already, because SaveCmsServers writes no list without it.
  IniMap saved = SaveInto("[CMS]\nUSECMS=1\n");

  // Values that the file holds in another spelling than the model writes.
  fixture["system"]["init_scr"] = "9";
  // The times come back sorted by weekday, whatever order the file had.
  fixture["system"]["autoshutdown_time"] = "1,6,30,3,22,0";
  fixture["event_startup"]["popuppos"] = "5, 6";
  for (const char* key : {"preset3", "preset4", "preset5"}) fixture["event_startup"][key] = "-1,-1";
  fixture["event_startup"]["preset2"] = "7,-1";
  // These keys are not written by SaveSystem and the file started without them, so they are taken
  // out of the expectation.
  for (const auto& key : kLoadOnly) fixture["system"].erase(key);

  for (const auto& [section, keys] : fixture) {
    // A section that was not saved is created empty by the index and so differs from the expected
    // keys.
    EXPECT_EQ(saved[section], keys) << "section " << section;
  }
  // After the loop every expected section exists in `saved`, so unequal sizes mean that the save
  // wrote a section the fixture does not have.
  EXPECT_EQ(saved.size(), fixture.size());
}

// Compares positions, which the map of the round trip test cannot show. The start file has no
// SYSTEM section, so the order found is the order of the calls in SaveSystem; moving a line
// between the save parts breaks this test.
TEST_F(SystemSettings, SaveWritesTheFixedKeyOrder) {
  Load(Fixture("Tobrin.dat"));
  SaveInto("[CMS]\nUSECMS=1\n");
  const std::vector<std::string> order = {
      "DVR_Location", "DVR_NAME", "Logoff_time", "INIT_SCR", "FULL_SCREEN_Mode", "WatchDog_USE",
      "AutoShutDown", "AutoShutDown_Time", "OutCCTVMode", "OutCCTVInterval", "SCR_AutoChange",
      "OutHDCCTVMode", "OutHDCCTVInterval", "RemoteNetUse", "MainCode", "NotifyUSE", "NotifyMethod",
      "RasUser", "RasPwd", "NotifyIP", "ServerUse", "ServerIP", "ServerIPCheckTime", "LogOption",
      "ModemSpeed", "UseEmail", "SendMode", "SMTPServer", "FromAddressEx", "Set1", "Set2", "MAILSSL",
      "MAILSSLPORT", "ToAddressEx", "CDBURN", "CDBURN_XP_USE", "DiskWarning_Use", "DiskWarning_Value",
      "DiskWarning_Option", "DiskWarning_Save", "DATEWARNING_USE", "DATEWARNING_STARTDATE",
      "DATEWARNING_TIME", "DATEWARNING_TERM", "DATEWARNING_Event", "LogFile", "LOGSIZE", "LOGMODE",
      "LOGUSER", "LOGPW", "LOGNAME", "LOGSERVER", "SPEAKOUT", "AUTOSTART", "Startup_Event", "DiskError",
      "DiskWarningPopup", "DiskErrorRestart", "DiskWarningEvent", "Service_Logon", "Service_ID",
      "Service_PW", "Auto_DTime", "USE_SCHRELAY", "SCHRELAY_1", "SCHRELAY_2", "SCHRELAY_3",
      "SCHRELAY_4", "USE_FTP", "FTP_PASSIVE", "FTP_PORT", "FTP_ADDERESS", "FTP_USER", "FTP_PASSWORD",
      "IVA_USEMAP"};
  // KeysOf gives the names as written and in file order, unlike IniAsMap with its lower case keys.
  EXPECT_EQ(KeysOf(FileText(), "SYSTEM"), order);
  EXPECT_EQ(KeysOf(FileText(), "PREVENTIP"), (std::vector<std::string>{"USE", "COUNT", "DATA_1", "DATA_2", "DATA_3"}));
}

// Uses the longest text each field takes: 255 characters in a 256-byte address, 40 for the 41-byte
// read limit of the user and 20 in a 21-byte password. One byte less anywhere on the way would cut
// a text.
TEST_F(SystemSettings, FtpTextsOfTheirFullLengthsComeBackWhole) {
  SYSTEMREC& s = Load("");
  const std::string address(255, 'a'), user(40, 'u'), password(20, 'p');
  std::snprintf(s.FTP_ADDERESS, sizeof s.FTP_ADDERESS, "%s", address.c_str());
  std::snprintf(s.FTP_USER, sizeof s.FTP_USER, "%s", user.c_str());
  std::snprintf(s.FTP_PASSWORD, sizeof s.FTP_PASSWORD, "%s", password.c_str());
  ASSERT_TRUE(model.SaveSystem());
  // Opens the saved file again, after which the record is fetched anew and not through `s`.
  model.Init("Tobrin.dat", FALSE);
  model.LoadSystem();
  EXPECT_EQ(std::string(model.GetSystemData()->FTP_ADDERESS), address);
  EXPECT_EQ(std::string(model.GetSystemData()->FTP_USER), user);
  EXPECT_EQ(std::string(model.GetSystemData()->FTP_PASSWORD), password);
}

// Opens a file without calling LoadSystem, so there is no record; SaveSystem must return FALSE and
// leave the text identical.
TEST_F(SystemSettings, SaveWithoutARecordWritesNothing) {
  Open("[SYSTEM]\nDVR_NAME=keep\n");
  EXPECT_FALSE(model.SaveSystem());
  EXPECT_EQ(FileText(), "[SYSTEM]\nDVR_NAME=keep\n");
}

// No file is put in place, so each value comes from the default given in the load code. A changed
// default shows up here.
TEST_F(SystemSettings, MissingFileGivesDefaults) {
  model.Init("Tobrin.dat", FALSE);
  model.LoadSystem();
  const SYSTEMREC& s = *model.GetSystemData();
  EXPECT_EQ(s.BD_TYPE, 2);
  EXPECT_EQ(s.BD_CHANNEL, 16);
  EXPECT_EQ(s.INIT_SCR, 4);
  EXPECT_EQ(s.LOGSIZE, 5000000);
  EXPECT_EQ(s.FTP_PORT, 21);
  EXPECT_EQ(s.OutHDCCTVInterval, 4000);
  EXPECT_STREQ(s.LogFile, "C:\\HalbrekLog.dat");
  EXPECT_STREQ(s.DVR_NAME2, "DVR");
  EXPECT_STREQ(s.MOTION1, "0,0,0");
  // Checks that there is a default sender without fixing its text.
  EXPECT_NE(s.FromAddressEx[0], '\0');
  // Seven default numbers and then the first filler zero.
  EXPECT_EQ(Ints(s.EnableSplits, 8), (std::vector<int>{1, 4, 6, 9, 10, 16, 33, 0}));
  EXPECT_EQ(Ints(s.SCHRELAY[3], 24), std::vector<int>(24, 1));  // 4 relays by default
  // Row 4 would be a fifth relay. It is past the default count, so it stays cleared and does not
  // get the all-hours default.
  EXPECT_EQ(s.SCHRELAY[4][0], 0);
  EXPECT_EQ(s.COUNTCMSEX, 0);
  // Without USECMS=1 the list is not loaded, and the pointer is still the null of the zeroed
  // record.
  EXPECT_EQ(s.pCmsServers, nullptr);
}

// Follows one value through load and save. Stored 1 is held as 1 but written as 2, and stored 2
// gives the same pair, so the first save settles the value.
TEST_F(SystemSettings, NotifyMethodIsHeldOneLowerAboveOne) {
  struct Case {
    int stored, held, saved;
  } cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 1, 2}, {3, 2, 3}};
  for (const auto& c : cases) {
    SYSTEMREC& s = Load("[SYSTEM]\nNotifyMethod=" + std::to_string(c.stored) + "\n");
    EXPECT_EQ(s.NotifyMethod, c.held) << c.stored;
    // Saves twice to show that the shift is applied to the written number and not to the record;
    // otherwise the second round would come out one higher.
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(SaveInto("")["system"]["notifymethod"], std::to_string(c.saved)) << c.stored;
    }
    EXPECT_EQ(s.NotifyMethod, c.held);
  }
}

// The change from 8 to 9 is not undone on save.
TEST_F(SystemSettings, InitScreenEightIsNine) {
  SYSTEMREC& s = Load("[SYSTEM]\nINIT_SCR=8\n");
  EXPECT_EQ(s.INIT_SCR, 9);
  EXPECT_EQ(SaveInto("")["system"]["init_scr"], "9");
}

// Seven different numbers make a wrong position visible in either direction; equal or zero words
// would hide it.
TEST_F(SystemSettings, LogOptionWordOrder) {
  SYSTEMREC& s = Load("[SYSTEM]\nLogOption=1,2,3,4,5,6,7\n");
  EXPECT_EQ(Ints(s.LogOption, 7), (std::vector<int>{2, 3, 4, 1, 5, 6, 7}));
  EXPECT_EQ(SaveInto("")["system"]["logoption"], "1,2,3,4,5,6,7");
}

// The rows show, in turn: entries sorted by weekday, a zero day that ends the list, a day 9 that
// is skipped while the scan goes on, and a trailing comma that adds no entry. The third also has
// blanks after commas, which the saved text no longer has.
TEST_F(SystemSettings, AutoShutdownTimes) {
  struct Case {
    const char* stored;
    std::vector<int> days;  // days loaded, in entry order
    const char* saved;
  } cases[] = {
      {"3,22,0,1,6,30", {1, 3}, "1,6,30,3,22,0"},
      {"2,8,0,0,0,0,5,9,0", {2}, "2,8,0"},
      {"9,1,1,4, 2, 2", {4}, "4,2,2"},
      {"7,23,59,", {7}, "7,23,59"},
  };
  for (const auto& c : cases) {
    SYSTEMREC& s = Load(std::string("[SYSTEM]\nAutoShutDown=1\nAutoShutDown_Time=") + c.stored + "\n");
    std::vector<int> days;
    for (int e = 0; e < 7; ++e) {
      if (s.AutoShutDown_Time[e][0]) {
        // Checks the rule that the slot is the day minus one, so a filled slot must name its own
        // weekday.
        EXPECT_EQ(s.AutoShutDown_Time[e][0], e + 1);
        days.push_back(s.AutoShutDown_Time[e][0]);
      }
    }
    EXPECT_EQ(days, c.days) << c.stored;
    EXPECT_EQ(SaveInto("")["system"]["autoshutdown_time"], c.saved) << c.stored;
  }
}

// Each text turns one block off. The switch itself must still be written, while the keys it
// governs must not appear.
TEST_F(SystemSettings, SwitchedOffBlocksAreNeitherReadNorWritten) {
  struct Case {
    const char* file;
    std::vector<std::string> absent;   // keys (lower case) not written
    // datewarning_event is listed here because it is written with the events and not with the disk
    // block that is off.
    std::vector<std::string> present;  // keys written anyway
  } cases[] = {
      {"[SYSTEM]\nUseEmail=0\nSMTPServer=x\nSet1=abc\n",
       {"sendmode", "smtpserver", "fromaddressex", "set1", "set2", "mailssl", "mailsslport", "toaddressex"},
       {"useemail"}},
      {"[SYSTEM]\nDiskWarning_Use=0\nDATEWARNING_USE=1\n",
       {"diskwarning_value", "diskwarning_option", "diskwarning_save", "datewarning_use",
        "datewarning_startdate", "datewarning_time", "datewarning_term"},
       {"diskwarning_use", "datewarning_event"}},
      {"[SYSTEM]\nAutoShutDown=0\nAutoShutDown_Time=1,2,3\n", {"autoshutdown_time"}, {"autoshutdown"}},
  };
  for (const auto& c : cases) {
    Load(c.file);
    // Starts from an empty file, so a key that is found was written by this save.
    IniMap saved = SaveInto("");
    for (const auto& key : c.absent) EXPECT_EQ(saved["system"].count(key), 0u) << key;
    for (const auto& key : c.present) EXPECT_EQ(saved["system"].count(key), 1u) << key;
  }
  // AutoShutDown 0: the entries are not read and the file keeps its text.
  SYSTEMREC& s = Load("[SYSTEM]\nAutoShutDown=0\nAutoShutDown_Time=1,2,3\n");
  EXPECT_EQ(s.AutoShutDown_Time[0][0], 0);
  // Saves over the loaded file instead of an empty one, since the point is that the old text is
  // still there afterwards.
  model.SaveSystem();
  EXPECT_EQ(IniAsMap(FileText())["system"]["autoshutdown_time"], "1,2,3");
}

// An empty value, 0 and 2 all count as off; the list is loaded and written for 1 alone.
TEST_F(SystemSettings, CmsListOnlyWhileSwitchedOn) {
  const std::string list = "[CMSNETSETTING]\nCOUNTCMSEX=1\nIP1=cms.example.net\nPORT1=77\n";
  for (const char* use : {"", "0", "2"}) {
    SYSTEMREC& s = Load(std::string("[CMS]\nUSECMS=") + use + "\n" + list);
    EXPECT_EQ(s.COUNTCMSEX, 0) << use;
    // Not even a count of 0 may be written, as that would hide the servers a file still lists.
    EXPECT_EQ(SaveInto(std::string("[CMS]\nUSECMS=") + use + "\n").count("cmsnetsetting"), 0u) << use;
  }
  SYSTEMREC& s = Load("[CMS]\nUSECMS=1\n" + list);
  ASSERT_EQ(s.COUNTCMSEX, 1);
  EXPECT_EQ(s.pCmsServers[0].PORT, 77);
}

// Damaged counts in both directions, for the fixed table of addresses and for the allocated server
// array.
TEST_F(SystemSettings, DamagedCountsStayWithinTheRecord) {
  // 5000 is cut to 302, so DATA_302 is the last key read and DATA_303 is ignored; 99999999 servers
  // are cut to 1024 before memory is taken.
  SYSTEMREC& s = Load("[SYSTEM]\n[PREVENTIP]\nCOUNT=5000\nDATA_302=last\nDATA_303=beyond\n"
                      "[CMS]\nUSECMS=1\n[CMSNETSETTING]\nCOUNTCMSEX=99999999\nIP1=first\n");
  EXPECT_EQ(s.PREVENTIP_COUNT, kMaxBlockedAddresses);
  EXPECT_STREQ(s.PREVENTIP_DATA[kMaxBlockedAddresses - 1], "last");
  EXPECT_EQ(s.COUNTCMSEX, kMaxCmsServers);
  EXPECT_STREQ(s.pCmsServers[0].IP, "first");

  // Negative counts become 0. The 1024 entries of the load before are released and the pointer
  // goes back to null.
  Load("[SYSTEM]\n[PREVENTIP]\nCOUNT=-4\n[CMS]\nUSECMS=1\n[CMSNETSETTING]\nCOUNTCMSEX=-2\n");
  EXPECT_EQ(s.PREVENTIP_COUNT, 0);
  EXPECT_EQ(s.COUNTCMSEX, 0);
  EXPECT_EQ(s.pCmsServers, nullptr);

  // The array follows the count of every load.
  Load("[CMS]\nUSECMS=1\n[CMSNETSETTING]\nCOUNTCMSEX=3\nIP3=third\n");
  // The array grows again from null to three entries, and the third is read from IP3.
  ASSERT_EQ(s.COUNTCMSEX, 3);
  EXPECT_STREQ(s.pCmsServers[2].IP, "third");

  // A page that sets a count beyond the room saves only what the record holds.
  s.PREVENTIP_COUNT = 400;
  // The count of 400 exceeds the table of 302, so without the limit in SaveSystemFront the loop
  // would read past its end.
  IniMap saved = SaveInto("");
  EXPECT_EQ(saved["preventip"]["count"], std::to_string(kMaxBlockedAddresses));
  EXPECT_EQ(saved["preventip"].count("data_303"), 0u);
}

// The relay count is the sum of both keys, 2 and 1 giving 3, and stops at the 16 rows of the
// record. 200 fits in eight bits, so it is not the mask in LoadBoard that reduces it.
TEST_F(SystemSettings, RelaySchedulesFollowTheRelayCount) {
  struct Case {
    const char* file;
    int relays;
  } cases[] = {
      {"[SYSTEM]\nRelayCount=2\nRelayExCount=1\n", 3},
      {"[System]\nRELAYCOUNT=1\n", 1},     // one key in any case
      {"[SYSTEM]\nRelayCount=200\n", 16},  // more relays than schedules
      {"[SYSTEM]\nRelayCount=0\n", 0},
  };
  for (const auto& c : cases) {
    SYSTEMREC& s = Load(c.file);
    IniMap saved = SaveInto("");
    int written = 0;
    // Looks up to 20, beyond the 16 rows, so that a key written past the table would be counted
    // too.
    for (int r = 1; r <= 20; ++r) written += static_cast<int>(saved["system"].count("schrelay_" + std::to_string(r)));
    EXPECT_EQ(written, c.relays) << c.file;
    // With 0 relays the index below would be -1.
    if (c.relays > 0) {
      // No schedule keys are given, so the last relay in use must have the all-hours default.
      EXPECT_EQ(Ints(s.SCHRELAY[c.relays - 1], 24), std::vector<int>(24, 1)) << c.file;
    }
  }
}

// First the default of the second set, then real lists for both sets.
TEST_F(SystemSettings, VideoSortChoosesTheResolutionSet) {
  SYSTEMREC& s = Load("[SYSTEM]\nVideoSort=1\n");
  EXPECT_EQ(Ints(s.EnableResolutions, 5), (std::vector<int>{1, 3, 5, -1, -1}));
  // The 9 of the set not chosen must not show up, and the list of six numbers is cut at the five
  // entries of the array.
  Load("[SYSTEM]\nVideoSort=1\nEnableResolutions1=9\nEnableResolutions2=2,4,6,8,10,12\n");
  EXPECT_EQ(Ints(s.EnableResolutions, 5), (std::vector<int>{2, 4, 6, 8, 10}));
}

// Mixes lower and upper case in section and key names, for the main section and for the blocked
// addresses.
TEST_F(SystemSettings, SectionAndKeyNamesInAnyCase) {
  SYSTEMREC& s = Load("[system]\ndvr_name=lower\nBD_channel=4\n[preventip]\ncount=1\ndata_1=1.2.3.4\n");
  EXPECT_STREQ(s.DVR_NAME, "lower");
  EXPECT_EQ(s.BD_CHANNEL, 4);
  EXPECT_STREQ(s.PREVENTIP_DATA[0], "1.2.3.4");
}

// Service_ID/PW take three digits per character; a long value must come back
// whole, not cut at 16 characters.
TEST_F(SystemSettings, ServiceAccountRoundTrips) {
  // From empty up to 49 characters, the most a 50-byte field holds with its terminator. The last
  // value ends in a two-byte UTF-8 letter, so bytes above 127 are covered as well.
  const std::string values[] = {"", "admin", std::string(20, 'a'), std::string(49, 'Z'),
                                "DOMAIN\\Benutzer-\xC3\xBC"};
  for (const auto& id : values) {
    SYSTEMREC& s = Load("[SYSTEM]\n");
    std::snprintf(s.Service_ID, sizeof s.Service_ID, "%s", id.c_str());
    // The prefix makes the two texts differ, so a mix-up of the fields is noticed; substr keeps
    // the longest one within 49.
    std::snprintf(s.Service_PW, sizeof s.Service_PW, "%s", ("pw" + id).substr(0, 49).c_str());
    IniMap saved = SaveInto("");
    // Three digits for each byte: 49 bytes are stored as 147 digits.
    EXPECT_EQ(saved["system"]["service_id"].size(), id.size() * 3);
    // A second model reads the file, so a value left in the first record cannot make the test
    // pass.
    CConfigData again;
    again.Init("Tobrin.dat", FALSE);
    again.LoadSystem();
    EXPECT_EQ(std::string(again.GetSystemData()->Service_ID), id);
    EXPECT_EQ(std::string(again.GetSystemData()->Service_PW), ("pw" + id).substr(0, 49));
  }
  // A damaged digit text loads as empty.
  SYSTEMREC& s = Load("[SYSTEM]\nService_ID=065x53\n");
  // The x is not a digit, and the whole text is dropped, not just the part from the x on.
  EXPECT_STREQ(s.Service_ID, "");
}

// The second pair fills both arrays up to their terminators, with 49 and 20 characters. The last
// two give scrambled texts with blanks or quotes at the ends, which a plain write and read could
// strip.
TEST_F(SystemSettings, MailSecretsRoundTrip) {
  const std::pair<std::string, std::string> values[] = {
      {"station", "pw2024"},
      {std::string(49, 'm'), std::string(20, 'p')},
      {"$dollar", "secret1*"},  // scrambled: a leading blank, a trailing blank
      {"\"ab(", "'#"},          // scrambled: enclosed in quotes
  };
  for (const auto& [set1, set2] : values) {
    // Mail has to be on, or SaveSystemMail returns before it reaches the secrets.
    SYSTEMREC& s = Load("[SYSTEM]\nUseEmail=1\n");
    std::snprintf(s.Set1, sizeof s.Set1, "%s", set1.c_str());
    std::snprintf(s.Set2, sizeof s.Set2, "%s", set2.c_str());
    SaveInto("");
    CConfigData again;
    again.Init("Tobrin.dat", FALSE);
    again.LoadSystem();
    EXPECT_EQ(std::string(again.GetSystemData()->Set1), set1);
    EXPECT_EQ(std::string(again.GetSystemData()->Set2), set2);
  }
}

// Pages hold pointers to the record and its actions, so a reload has to keep both addresses while
// the contents change.
TEST_F(SystemSettings, SecondLoadOverwritesInPlace) {
  SYSTEMREC* first = &Load(Fixture("Tobrin.dat"));
  EVENTACTION* action = first->pStartupAction;
  // Changes the file under the model without opening it again, so the load that follows works on
  // the existing record.
  PutFile("[SYSTEM]\nDVR_NAME=second\nStartup_Event=0\n");
  model.LoadSystem();
  EXPECT_EQ(model.GetSystemData(), first);
  EXPECT_STREQ(first->DVR_NAME, "second");
  // The action object outlives its switch being turned off, because EnsureAction returns the one
  // already in the slot.
  EXPECT_EQ(first->pStartupAction, action);
  EXPECT_EQ(action->pPhone, nullptr);  // switch off drops the parts
}

}  // namespace
}  // namespace corvane::core::testing
