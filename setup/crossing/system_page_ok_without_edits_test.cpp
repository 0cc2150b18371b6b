// The system page and the popups it opens, its own and the network and POS
// ones, each opened on the full sample settings file and confirmed with OK
// without an edit (setup/system/ok_without_edits_test_support.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/core/settings/test_file.h"
#include "setup/network/network_ids.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/system/audio_capture_test_support.h"
#include "setup/system/ok_without_edits_test_support.h"
#include "setup/system/system_ids.h"

namespace corvane::system::testing {
namespace {
namespace system_page_ok_without_edits_test_local {

TEST_F(OkWithoutEdits, TheSystemPageAndItsPopupsWriteBackWhatTheFileHeld) {
  // The page keeps the log size in whole megabytes: 4000000 bytes is shown
  // as 3 and saved as 3 MB.
  const std::vector<std::string> page = {"system/logsize: 4000000 -> 3145728"};
  using corvane::network::kCmsOk;
  using corvane::network::kRemoteCms;
  using corvane::network::kRemoteOk;
  using corvane::network::kRemoteStreams;
  using corvane::network::kStreamOk;
  const Popup remote = {kSysRemoteButtonId, kRemoteOk};
  const Popup sound = {kSysSoundButtonId, kSoundOkId};
  // The PC has three microphones.
  AlsaPcms alsa({{"speaker", "Speakers", "Output"},
                 {"mic1", "Mic 1", "Input"},
                 {"mic2", "Mic 2", "Input"},
                 {"mic3", "Mic 3", "Input"}});
  const Case cases[] = {
      {"system page", 0, {}, page},
      {"remote notification popup", 0, {remote}, page},
      {"CMS list popup", 0, {remote, {kRemoteCms, kCmsOk}}, page},
      {"network stream popup", 0, {remote, {kRemoteStreams, kStreamOk}}, page},
      {"disk warning popup", 0, {{kSysDiskWarningButtonId, kWarningSaveId}}, page},
      {"mail popup", 0, {{kSysEmailButtonId, corvane::network::kMailOk}}, page},
      {"shutdown times popup", 0, {{kSysShutdownButtonId, kShutdownStoreId}}, page},
      {"disk error popup", 0, {{kSysDiskErrorButtonId, kDiskEventOkId}}, page},
      {"logon account popup", 0, {{kSysAccountButtonId, kLogonOkId}}, page},
      {"relay schedule popup", 0, {{kSysRelayScheduleButtonId, kScheduleOkId}}, page},
      {"FTP popup", 0, {{kSysFtpButtonId, corvane::network::kFtpOk}}, page},
      // The sample keeps the log on a database server; the second case in
      // a log file.
      {"log database popup", 0, {{kSysDbConnectButtonId, corvane::pos::kDbOk}}, page},
      {"log database popup on a log file", 0, {{kSysDbConnectButtonId, corvane::pos::kDbOk}}, page,
       WithKey(FullSample(), "SYSTEM", "LOGMODE", "0")},
      {"start-up event popup", 0, {{kSysStartupButtonId, kActionOkId}}, page},
      // The sample's channel mode 3 has no radio of its own; the second
      // case records two devices (mode 4).
      {"sound popup", 0, {sound}, page},
      {"sound popup with two devices", 0, {sound}, page, WithKey(FullSample(), "SYSTEM", "SoundChannel", "4"),
       "[SOUND_IN]\nNUMOFDEVICE=2\nIDS_00=1\nIDS_01=2\n"},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace system_page_ok_without_edits_test_local
}  // namespace
}  // namespace corvane::system::testing
