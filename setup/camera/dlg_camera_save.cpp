// The camera page's save path: copy to all cameras, the save of every
// camera (Apply and OK), and the change log written when the page closes.
#include "setup/camera/dlg_camera_save.h"

#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_change_log.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera_motion.h"
#include "setup/camera/dlg_camera_state.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/skin_button.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/core/windows/wait_cursor.h"

namespace corvane::camera {
namespace {

constexpr int kCopyQuestionText = 381;
constexpr int kSaveFailedText = 896;

// One optional part of an action record made to match the source: copied,
// allocated or freed.
template <class Part>
void MatchPart(Part*& target, const Part* source) {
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
  if (!source) return;
  if (!target) target = new EVENTACTION{};
  target->UseSchedule = source->UseSchedule;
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

void CopyToAll(CameraPageState& s) {
  const char* question = Vizedod_54(kCopyQuestionText, kSkinSet);
  if (AfxMessageBox(question ? question : "", MB_YESNO) == IDNO) return;
  if (s.view == 3) TakeBackAreas(s);
  const CAMERAREC& from = s.sel.cameras[s.sel.current];
  const int mode = theApp.m_nProgramMode;
  const bool local = mode == kModeLoginSetup || mode == kModeLocalSetup;
  for (int i = 0; i < s.sel.count; ++i) {
    if (i == s.sel.current) continue;
    CAMERAREC& to = s.sel.cameras[i];
    if (s.view == 1) {
      if (local) {
        to.USE = from.USE;
        to.USE_FTP_UPLOAD = from.USE_FTP_UPLOAD;
        to.COMPRESS_RATE = from.COMPRESS_RATE;
      }
      const bool boardPair = IsBoardCameraType(from.TYPE) && IsBoardCameraType(to.TYPE);
      const int boardType = corvane::camera_page_settings::LoadBoardType(s.page.m_ConfigData.GetPath());
      const bool refused = boardType == 3 && ((theApp.m_nVideoSort == 0 && from.Image_Resolution == 2) ||
                                              (theApp.m_nVideoSort == 1 && from.Image_Resolution == 3));
      if (boardPair && local && !refused) to.Image_Resolution = from.Image_Resolution;
      to.PICTUREMODE = from.PICTUREMODE;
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
    } else if (s.view == 2) {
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
      if (mode != kModeRemoteSetup) {
        to.Motion_Event = from.Motion_Event;
        to.MD_Percent = from.MD_Percent;
        to.MD_Value = from.MD_Value;
        if (s.ptz) s.ptz[i] = s.ptz[s.sel.current];
      }
      CopyAction(to.pMotionAction, from.pMotionAction);
    }
  }
  s.copiedToAll = TRUE;
}

BOOL SaveAll(CameraPageState& s) {
  if (s.view == 3) TakeBackAreas(s);
  corvane::WaitCursor wait;
  BOOL ok = TRUE;
  for (int i = 0; i < s.sel.count; ++i) ok = s.page.m_ConfigData.SaveCamera(i) && ok;
  if (!ok) {
    // A save the settings model refused is no success.
    const char* text = Vizedod_54(kSaveFailedText, kSkinSet);
    AfxMessageBox(text ? text : "");
    return FALSE;
  }
  theApp.m_bSettingsChanged = 1;
  return TRUE;
}
void WriteChangeLog(CameraPageState& s) {
  if (!s.sel.cameras || !s.ptz) return;
  CameraLogSettings settings;
  settings.userId = theApp.m_strUserId.GetString();
  settings.videoSort = theApp.m_nVideoSort;
  settings.useEmail = s.page.m_ConfigData.GetSystemData() ? s.page.m_ConfigData.GetSystemData()->UseEmail : 0;
  int visited[preview::kMaxCameraRecords];
  for (int i = 0; i < preview::kMaxCameraRecords; ++i) visited[i] = s.visited[i] ? 1 : 0;
  WriteCameraChangeLog(s.sel.cameras, s.ptz, s.sel.count, visited, s.copiedToAll, settings);
}

void Apply(CameraPageState& s) {
  if (SaveAll(s)) s.applied = TRUE;
}

void StopPreviewForClose(CameraPageState& s) {
  if (s.IsLocalMode()) {
    for (UINT id : {camera_ids::kCopyToAll, camera_ids::kCancel, camera_ids::kApply, camera_ids::kOk}) {
      s.ui.Enable(id, FALSE);
    }
    if (CWnd* close = s.page.GetCloseButton()) close->EnableWindow(FALSE);
  }
  s.preview.StopForClose();
}

}  // namespace corvane::camera
