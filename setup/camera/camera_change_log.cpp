/*
 * Turns camera records into comma-separated summaries and writes them through CSettingLog.
 * WriteCameraChangeLog opens the log once, fills a fresh record for each visited camera with the
 * text from CameraLogText, and closes the log at the end. The small helpers bring their own
 * separators, so the order in which CameraLogText calls them is the order of the fields.
 */
#include "setup/camera/camera_change_log.h"

#include <algorithm>
#include <cstdio>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/kernel_time.h"
#include "setup/core/log/setting_log.h"
#include "setup/core/log/setting_log_record.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/skin_ids.h"

namespace {

// Skin texts of the recording modes 1 to 6.
constexpr int kFirstModeText = 120;
// The alarm part's bit that the log shows.
constexpr int32_t kLoggedAlarmBit = 0x40;

const char* Mark(bool set) { return set ? "O, " : "X, "; }

std::string ScheduleModes(const CAMERAREC& camera) {
  std::string list;
  for (int mode = 1; mode <= 6; ++mode) {
    // The flag ends both loops at the first hour that has the mode, so a mode is listed once, in
    // number order.
    bool used = false;
    for (int day = 0; day < 7 && !used; ++day) {
      for (int hour = 0; hour < 24 && !used; ++hour) used = camera.ScheduleDay[day][hour] == mode;
    }
    if (!used) continue;
    const char* text = Vizedod_54(kFirstModeText + mode - 1, kSkinSet);
    list += text ? text : "";
    list += " /";
  }
  // Drops the last " /": modes with the texts A and B give "A /B /", which becomes "A /B". A list
  // of three characters or fewer, such as the bare " /" of a mode without a text, is cleared.
  if (list.size() > 3) {
    list.resize(list.size() - 2);
  } else {
    list.clear();
  }
  // The separator stays even for an empty list, so the later fields keep their places.
  return list + ", ";
}

std::string Resolution(const CAMERAREC& camera, int videoSort) {
  if (camera.TYPE != 0) return std::to_string(camera.Web_Resolution) + ", ";
  static const char* const kNarrow[3] = {"352x240, ", "704x240, ", "704x480, "};
  static const char* const kWide[3] = {"352x288, ", "704x288, ", "704x576, "};
  // Checked before the tables are indexed; an unlisted size adds no separator either, so the text
  // then has one field fewer.
  if (camera.Image_Resolution < 0 || camera.Image_Resolution > 2) return "";
  return (videoSort == 0 ? kNarrow : kWide)[camera.Image_Resolution];
}

std::string Speed(const CAMERAREC& camera) {
  if (camera.SaveSpeedCtrl == 0) return "Auto(Max), ";
  // The rate is held in tenths: 150 gives 15, 5 gives 0.5, and 301 gives 30.1 and so "Max". From 1
  // up the fraction is cut, so 155 is logged as 15.
  const double frames = camera.NormalSaveFrame * 0.1;
  char text[32];
  if (frames > 30.0) return "Max, ";
  if (frames < 1.0) {
    std::snprintf(text, sizeof text, "%.1f, ", frames);
  } else {
    std::snprintf(text, sizeof text, "%d, ", static_cast<int>(frames));
  }
  return text;
}

}  // namespace

std::string CameraLogText(const CAMERAREC& camera, const PTZREC& ptz, const CameraLogSettings& settings) {
  std::string text = std::string(settings.userId ? settings.userId : "") + ", ";
  text += Mark(camera.StoreImageOnlyNetwork != 0);
  text += Mark(camera.Loss_Event != 0);
  text += ScheduleModes(camera);
  text += Mark(camera.Motion_Event != 0);
  // May be null, so the four tests below check it before they look at its parts.
  const EVENTACTION* action = camera.pMotionAction;
  text += Mark(action && action->pAlarm && (action->pAlarm->Action & kLoggedAlarmBit));
  text += Mark(action && action->pRelay);
  text += Mark(action && action->pMail && settings.useEmail == 1);
  text += Mark(action && action->pPhone);
  text += Mark(ptz.PT_USE != 0);
  text += std::to_string(camera.Contrast) + ", ";
  text += Resolution(camera, settings.videoSort);
  text += Speed(camera);
  text += std::to_string(camera.TYPE != 0 ? camera.WEB_COMPRESS_RATE : camera.COMPRESS_RATE) + ", ";
  text += camera.USE ? "TRUE" : "FALSE";
  return text;
}

void WriteCameraChangeLog(const CAMERAREC* cameras, const PTZREC* ptz, int count, const int* visited,
                          BOOL copiedToAll, const CameraLogSettings& settings, const char* path) {
  // Leaves before the log is opened, so a missing table does nothing to it.
  if (!cameras || !ptz || !visited) return;
  CSettingLog log;
  log.OpenChangeLog(path);
  // The tables hold 32 cameras, whatever the count says.
  for (int i = 0; i < std::min(count, kMaxChannels); ++i) {
    if (visited[i] != 1) continue;
    // Zeroed anew on each pass, so nothing of the previous camera's record carries over.
    SETTINGLOGREC record{};
    record.itemIndex = copiedToAll ? kAllCamerasLogIndex : static_cast<DWORD>(i);
    record.kind = kLogKindCamera;
    GetLocalTime(&record.time);
    SetSettingLogText(&record, CameraLogText(cameras[i], ptz[i], settings).c_str());
    log.Write(&record);
  }
  log.Close();
}
