// The camera page's save path: copy to all cameras, the save of every
// camera (Apply and OK), and the change log written when the page closes.
#include "setup/camera/dlg_camera_save.h"

#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_change_log.h"
#include "setup/camera/camera_types.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/wait_cursor.h"

namespace corvane::camera {
namespace {

// Spreads the shown camera's settings over the other cameras, saves the whole set and hands the
// records to the change log. Copying changes only the records the page edits; storing them is left
// to SaveAll. Motion areas still being edited in view 3 are taken back before either step reads a
// record. Two flags remember a copy and a successful Apply, and the log is told of the copy.
constexpr int kCopyQuestionText = 381;
constexpr int kSaveFailedText = 896;

// One optional part of an action record made to match the source: copied,
// allocated or freed.
template <class Part>
void MatchPart(Part*& target, const Part* source) {
  // No part in the source means none in the target. The pointer must be nulled after the delete,
  // as the next copy tests it.
  if (!source) {
    delete target;
    target = nullptr;
    return;
  }
  if (!target) target = new Part{};
  *target = *source;
}

// `target` becomes a copy of `source` that owns parts of its own.
void CopyAction(EVENTACTION*& target, const EVENTACTION* source) {
  // A source without an action record leaves the target's own action untouched, unlike a missing
  // part inside a record, which is removed.
  if (!source) return;
  if (!target) target = new EVENTACTION{};
  target->UseSchedule = source->UseSchedule;
  // Each part is copied by content into the target's own allocation. With shared pointers, freeing
  // one camera's part would leave another camera with a dangling one.
  MatchPart(target->pAlarm, source->pAlarm);
  MatchPart(target->pRelay, source->pRelay);
  MatchPart(target->pMail, source->pMail);
  MatchPart(target->pPhone, source->pPhone);
  MatchPart(target->pPreset, source->pPreset);
  MatchPart(target->pFtp, source->pFtp);
  target->bMailNotRead = source->bMailNotRead;
  target->bFtpNotRead = source->bFtpNotRead;
}

}  // namespace

void CameraSave::CopyToAll() {
  const char* question = Vizedod_54(kCopyQuestionText, kSkinSet);
  if (AfxMessageBox(question ? question : "", MB_YESNO) == IDNO) return;
  const int view = host_.ShownView();
  if (view == 3) host_.TakeBackAreas();
  const preview::CameraSelection& sel = host_.Selection();
  PTZREC* ptz = host_.PtzRecords();
  const CAMERAREC& from = sel.cameras[sel.current];
  const int mode = theApp.m_nProgramMode;
  const bool local = mode == kModeLoginSetup || mode == kModeLocalSetup;
  for (int i = 0; i < sel.count; ++i) {
    if (i == sel.current) continue;
    CAMERAREC& to = sel.cameras[i];
    if (view == 1) {
      if (local) {
        to.USE = from.USE;
        to.USE_FTP_UPLOAD = from.USE_FTP_UPLOAD;
        to.COMPRESS_RATE = from.COMPRESS_RATE;
      }
      const bool boardPair = IsBoardCameraType(from.TYPE) && IsBoardCameraType(to.TYPE);
      const int boardType = corvane::camera_page_settings::LoadBoardType(host_.Settings().GetPath());
      // With board type 3 one resolution code per video sort is not passed on: 2 for sort 0, 3 for
      // sort 1. The target keeps its resolution while the other fields are still copied.
      const bool refused = boardType == 3 && ((theApp.m_nVideoSort == 0 && from.Image_Resolution == 2) ||
                                              (theApp.m_nVideoSort == 1 && from.Image_Resolution == 3));
      if (boardPair && local && !refused) to.Image_Resolution = from.Image_Resolution;
      to.PICTUREMODE = from.PICTUREMODE;
      // The target's format decides, not the source's: a fixed-quality target loses its speed
      // control and keeps its own frame values.
      if (HasFixedQualityFormat(to)) {
        to.SaveSpeedCtrl = 0;
      } else {
        to.SaveSpeedCtrl = from.SaveSpeedCtrl;
        to.NormalSaveFrame = from.NormalSaveFrame;
        to.EventSaveFrame = from.EventSaveFrame;
      }
      to.StoreImageOnly = from.StoreImageOnly;
      to.StoreImageOnlyTV = from.StoreImageOnlyTV;
      to.StoreImageOnlyNetwork = from.StoreImageOnlyNetwork;
      to.UseSound = from.UseSound;
      to.PreSave = from.PreSave;
      to.PostSave = from.PostSave;
      to.Loss_Event = from.Loss_Event;
      CopyAction(to.pLossAction, from.pLossAction);
    } else if (view == 2) {
      std::memcpy(to.ScheduleDay, from.ScheduleDay, sizeof to.ScheduleDay);
      std::memcpy(to.NotifyDay, from.NotifyDay, sizeof to.NotifyDay);
    } else {
      if (local) {
        to.Bright = from.Bright;
        to.Contrast = from.Contrast;
        to.Hue = from.Hue;
        to.SaturationU = from.SaturationU;
        to.SaturationV = from.SaturationV;
      }
      // Remote setup passes on only the motion action below; the motion values and the PTZ record
      // stay each camera's own.
      if (mode != kModeRemoteSetup) {
        to.Motion_Event = from.Motion_Event;
        to.MD_Percent = from.MD_Percent;
        to.MD_Value = from.MD_Value;
        if (ptz) ptz[i] = ptz[sel.current];
      }
      CopyAction(to.pMotionAction, from.pMotionAction);
    }
  }
  copiedToAll_ = TRUE;
}

BOOL CameraSave::SaveAll() {
  if (host_.ShownView() == 3) host_.TakeBackAreas();
  corvane::WaitCursor wait;
  BOOL ok = TRUE;
  CConfigData& settings = host_.Settings();
  // SaveCamera stands left of && so that it runs for every camera even after a refusal. If camera
  // 0 of 4 fails, cameras 1 to 3 are still tried and the result stays FALSE.
  for (int i = 0; i < host_.Selection().count; ++i) ok = settings.SaveCamera(i) && ok;
  if (!ok) {
    // A save the settings model refused is no success.
    const char* text = Vizedod_54(kSaveFailedText, kSkinSet);
    AfxMessageBox(text ? text : "");
    return FALSE;
  }
  theApp.m_bSettingsChanged = 1;
  return TRUE;
}
void CameraSave::WriteChangeLog() {
  const preview::CameraSelection& sel = host_.Selection();
  PTZREC* ptz = host_.PtzRecords();
  if (!sel.cameras || !ptz) return;
  CameraLogSettings settings;
  settings.userId = theApp.m_strUserId.GetString();
  settings.videoSort = theApp.m_nVideoSort;
  const SYSTEMREC* system = host_.Settings().GetSystemData();
  settings.useEmail = system ? system->UseEmail : 0;
  // Filled for the largest number of records, not just sel.count, so no entry is left
  // uninitialised.
  int visited[preview::kMaxCameraRecords];
  for (int i = 0; i < preview::kMaxCameraRecords; ++i) visited[i] = host_.WasVisited(i) ? 1 : 0;
  WriteCameraChangeLog(sel.cameras, ptz, sel.count, visited, copiedToAll_, settings);
}

// A refused save leaves applied_ as it was, so a TRUE from an earlier Apply stays.
void CameraSave::Apply() {
  if (SaveAll()) applied_ = TRUE;
}

}  // namespace corvane::camera
