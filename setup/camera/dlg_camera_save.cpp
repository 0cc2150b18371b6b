// The camera page's copy to all cameras, Apply, OK and Cancel.
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/wait_cursor.h"

namespace {

constexpr int kCopyQuestionText = 381;
constexpr int kSaveFailedText = 896;
constexpr DWORD kChangeLogDelayMs = 100;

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

int CDlgCamera::GetIpPtzType() {
  // Started by the recorder, the page does not talk to its cameras: the
  // recorder stored what each camera's PTZ is.
  if (theApp.m_nProgramMode == 3) return m_ConfigData.GetWebPtzType(m_nCamera);
  // Without the IP camera library nothing tells the camera's PTZ: a value
  // that changes nothing.
  return m_pIpLibrary ? m_pIpLibrary->GetPtzUseType(m_nCamera) : 1;
}

void CDlgCamera::AttachIpCameraLibrary(CPloverinDll* library) {
  delete m_pIpLibrary;
  m_pIpLibrary = library;
  m_bIpLibrary = library != nullptr;
}

void CDlgCamera::CopyToAll() {
  const char* question = Vizedod_54(kCopyQuestionText, kSkinSet);
  if (AfxMessageBox(question ? question : "", MB_YESNO) == IDNO) return;
  if (m_nView == 3) TakeBackAreas();
  const CAMERAREC& from = m_pCameras[m_nCamera];
  const int mode = theApp.m_nProgramMode;
  const bool local = mode == 0 || mode == 1;
  for (int i = 0; i < m_nCameraCount; ++i) {
    if (i == m_nCamera) continue;
    CAMERAREC& to = m_pCameras[i];
    if (m_nView == 1) {
      if (local) {
        to.USE = from.USE;
        to.USE_FTP_UPLOAD = from.USE_FTP_UPLOAD;
        to.COMPRESS_RATE = from.COMPRESS_RATE;
      }
      const bool boardPair = IsBoardCameraType(from.TYPE) && IsBoardCameraType(to.TYPE);
      const int boardType = GetPrivateProfileInt("System", "BD_TYPE", 0, m_ConfigData.GetPath().c_str());
      const bool refused = boardType == 3 && ((theApp.m_nVideoSort == 0 && from.Image_Resolution == 2) ||
                                              (theApp.m_nVideoSort == 1 && from.Image_Resolution == 3));
      if (boardPair && local && !refused) to.Image_Resolution = from.Image_Resolution;
      to.PICTUREMODE = from.PICTUREMODE;
      if (!IsBoardCameraType(to.TYPE) && to.pCameraEx && to.pCameraEx->OUTPUT_FORMAT == 9) {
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
    } else if (m_nView == 2) {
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
      if (mode != 2) {
        to.Motion_Event = from.Motion_Event;
        to.MD_Percent = from.MD_Percent;
        to.MD_Value = from.MD_Value;
        if (m_pPtz) m_pPtz[i] = m_pPtz[m_nCamera];
      }
      CopyAction(to.pMotionAction, from.pMotionAction);
    }
  }
  m_bCopiedToAll = TRUE;
}

BOOL CDlgCamera::SaveAll() {
  if (m_nView == 3) TakeBackAreas();
  corvane::WaitCursor wait;
  BOOL ok = TRUE;
  for (int i = 0; i < m_nCameraCount; ++i) ok = m_ConfigData.SaveCamera(i) && ok;
  if (!ok) {
    // A save the settings model refused is no success.
    const char* text = Vizedod_54(kSaveFailedText, kSkinSet);
    AfxMessageBox(text ? text : "");
    return FALSE;
  }
  theApp.m_bSettingsChanged = 1;
  return TRUE;
}

void CDlgCamera::Apply() {
  if (SaveAll()) m_bApplied = TRUE;
}

void CDlgCamera::StopPreviewForClose() {
  const int mode = theApp.m_nProgramMode;
  if (mode == 0 || mode == 1) {
    for (UINT id : {camera_ids::kCopyToAll, 1203u, 1204u, 1202u}) EnableControl(id, FALSE);
    if (CWnd* close = GetCloseButton()) close->EnableWindow(FALSE);
    StopBoardPreview();
    if (m_pIpLibrary) m_pIpLibrary->StopCapture();
  } else if (mode == 2) {
    StopNetworkChannels();
  } else if (mode == 3) {
    StopSharedThread();
  }
  if (mode == 0 || mode == 1) DestroyLocalClient();
}

void CDlgCamera::OnOK() {
  StopWorker();
  if (!SaveAll()) return;  // stays open
  StopPreviewForClose();
  WaitWithMessages(kChangeLogDelayMs);
  WriteChangeLog();
  EndDialog(1);
}

void CDlgCamera::OnCancel() {
  StopWorker();
  StopPreviewForClose();
  if (m_bApplied) {
    WaitWithMessages(kChangeLogDelayMs);
    WriteChangeLog();
  }
  EndDialog(2);
}
