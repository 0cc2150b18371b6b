// CCorvaneApp::WriteSessionLog: the program log's start and end records.
#include <string>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/kernel_time.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/log/setting_log.h"
#include "setup/core/skin_ids.h"

namespace {

constexpr int kProgramLogLimitMB = 5;
constexpr const char* kProgramLogPath = "c:\\HalbrekLog.dat";

}  // namespace

void CCorvaneApp::WriteSessionLog(int nKind) {
  BYTE header[kSettingLogRecordSize] = {1};
  CSettingLog log;
  log.SetMode(1, header, nullptr, 0);
  // When the log cannot be opened the record is dropped without a report, and nothing is left open
  // to close.
  if (log.Open(kProgramLogPath, kProgramLogLimitMB) != 1) return;
  SETTINGLOGREC record{};
  record.kind = kLogKindProgram;
  GetLocalTime(&record.time);
  std::string text;
  // Kinds other than kSessionStart are recorded as the program's end.
  if (nKind == kSessionStart) {
    text = std::string("User[") + m_strUserId.GetString() + "] " + Vizedod_54(kTextProgramStarted, kSkinSet);
  } else {
    text = Vizedod_54(kTextProgramEnded, kSkinSet);
  }
  // In a start text the user name comes first, so the 299-byte cut takes from the end of the
  // message.
  SetSettingLogText(&record, text.c_str());
  log.Write(&record);
  log.Close();
}
