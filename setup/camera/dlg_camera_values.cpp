// The camera page's value handlers: each works on the record of the shown
// camera, in memory.
#include "setup/camera/dlg_camera_values.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_schedule.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera_colours.h"
#include "setup/camera/dlg_camera_motion.h"
#include "setup/camera/dlg_camera_state.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/number_text.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/windows/dlg_page.h"

namespace corvane::camera {

namespace {

// The speed radios: the frame lists can be chosen only with speed control
// on; turned off, they go back to their first and last items unless the
// camera's format fixes its quality.
void OnSpeedControl(CameraPageState& s, bool on) {
  CAMERAREC* cam = s.Current();
  cam->SaveSpeedCtrl = on ? 1 : 0;
  s.ui.Enable(camera_ids::kNormalSaveFrame, on ? TRUE : FALSE);
  s.ui.Enable(camera_ids::kEventSaveFrame, on ? TRUE : FALSE);
  if (on || HasFixedQualityFormat(*cam)) return;
  s.ui.SelectItem(camera_ids::kNormalSaveFrame, 0);
  s.ui.SelectItem(camera_ids::kEventSaveFrame, kMaxSaveFrameItem);
}

}  // namespace

void OnUseChange(CameraPageState& s) {
  std::lock_guard lock(s.sel.lock);  // the preview's callbacks read it
  s.Current()->USE = s.ui.IsChecked(camera_ids::kUse);
}

void OnRecordCheck(CameraPageState& s, UINT id) {
  CAMERAREC* cam = s.Current();
  const BOOL on = s.ui.IsChecked(id);
  switch (id) {
    case camera_ids::kStoreImageOnly: cam->StoreImageOnly = on; break;
    case camera_ids::kStoreImageOnlyTv: cam->StoreImageOnlyTV = on; break;
    case camera_ids::kStoreImageOnlyNetwork: cam->StoreImageOnlyNetwork = on; break;
    case camera_ids::kMaskErase: cam->Mask_Erase = on; break;
    case camera_ids::kFtpUpload: cam->USE_FTP_UPLOAD = on; break;
    case camera_ids::kLossEvent:
      cam->Loss_Event = on;
      s.ui.Enable(camera_ids::kLossActions, cam->Loss_Event);
      break;
    case camera_ids::kMotionEvent:
      cam->Motion_Event = on;
      s.ui.Enable(camera_ids::kMotionActions, cam->Motion_Event);
      break;
    default: break;
  }
}

void OnSpeedRadio(CameraPageState& s, UINT id) {
  if (s.ui.IsChecked(id)) OnSpeedControl(s, id == camera_ids::kSpeedOn);
}

void OnPtzUse(CameraPageState& s) {
  const BOOL on = s.ui.IsChecked(camera_ids::kPtzUse);
  if (s.ptz) s.ptz[s.sel.current].PT_USE = on;
  s.ui.Enable(camera_ids::kPtzSettings, on);
}

void OnPaintColour(CameraPageState& s, UINT id) {
  if (id >= camera_ids::kFirstRecordPaint && id <= camera_ids::kLastRecordPaint) {
    if (auto* grid = s.ui.As<CScheduleCtrl>(camera_ids::kRecordSchedule)) {
      grid->SetPaintColor(kScheduleColours[id - camera_ids::kFirstRecordPaint + 1]);
    }
  } else if (auto* grid = s.ui.As<CScheduleCtrl>(camera_ids::kNotifySchedule)) {
    grid->SetPaintColor(id == camera_ids::kNotifyOnPaint ? kNotifyOn : kNotifyOff);
  }
}

BOOL OnListChoice(CameraPageState& s, UINT id) {
  auto* combo = static_cast<CComboBox*>(s.ui.Get(id));
  const int item = combo ? combo->GetCurSel() : -1;
  if (item < 0) return FALSE;
  CAMERAREC* cam = s.Current();
  const int data = static_cast<int>(combo->GetItemData(item));
  switch (id) {
    case camera_ids::kResolution: OnResolution(s, data); break;
    case camera_ids::kNormalSaveFrame: cam->NormalSaveFrame = data; break;
    case camera_ids::kEventSaveFrame: cam->EventSaveFrame = data; break;
    case camera_ids::kPreSave: cam->PreSave = item; break;
    case camera_ids::kPostSave: cam->PostSave = item; break;
    case camera_ids::kSound: cam->UseSound = data; break;
    default: return FALSE;
  }
  return TRUE;
}

void OnNameChange(CameraPageState& s) {
  CWnd* edit = s.ui.Get(camera_ids::kName);
  CAMERAREC* cam = s.Current();
  if (!edit || !cam) return;
  const int limit = corvane::camera_page_settings::LoadKiroOverlay("Tobrin.dat") == 1 ? 18 : 49;
  CString text;
  edit->GetWindowText(text);
  if (text.GetLength() >= limit) {
    // The record keeps the name it had.
    char message[80];
    std::snprintf(message, sizeof message, "The length of camera name is limited to %d characters", limit);
    AfxMessageBox(message);
    return;
  }
  std::snprintf(cam->CAMERA_NAME, sizeof cam->CAMERA_NAME, "%s", text.GetString());
}

void OnCompressRateChange(CameraPageState& s) {
  CWnd* edit = s.ui.Get(camera_ids::kCompressEdit);
  CAMERAREC* cam = s.Current();
  if (!edit || !cam) return;
  CString text;
  edit->GetWindowText(text);
  const int value = std::atoi(text.GetString());
  auto* slider = static_cast<CSkinSlider*>(s.ui.Get(camera_ids::kCompressSlider));
  if (s.IsIpCamera()) {
    cam->WEB_COMPRESS_RATE = std::min(value, 90);
    if (slider) slider->SetPos(cam->WEB_COMPRESS_RATE);
  } else {
    // The page's range is 1 to 10: more is stored as 10.
    cam->COMPRESS_RATE = std::min(value, 10);
    if (slider) slider->SetPos(cam->COMPRESS_RATE - 1);
  }
}

void OnResolution(CameraPageState& s, int value) {
  CAMERAREC* cam = s.Current();
  const int boardType = corvane::camera_page_settings::LoadBoardType(s.page.m_ConfigData.GetPath());
  const int subType = corvane::camera_page_settings::LoadBoardSubType(s.page.m_ConfigData.GetPath());
  const bool taken = (boardType == 4 && (subType == 0 || subType == 1)) || boardType == 3 || boardType == 2;
  if (!cam || !taken) return;
  if (s.IsIpCamera()) {
    cam->Web_Resolution = value;
    if (s.IpLibrary()) s.IpLibrary()->SetResolution(s.sel.current, value);
    return;
  }
  const int current = s.sel.current + 1;
  if (boardType == 3 && ((theApp.m_nVideoSort == 0 && value == 2) || (theApp.m_nVideoSort == 1 && value == 3))) {
    for (int i = 0; i < s.sel.count; ++i) s.sel.cameras[i].Image_Resolution = 0;
  }
  for (int i = 0; i < s.sel.count; ++i) {
    const int number = i + 1;
    bool inGroup = false;
    if (boardType == 4) inGroup = subType == 0 || number % 2 == current % 2;
    if (boardType == 3) inGroup = number % 8 == current % 8;
    if (boardType == 2) inGroup = number % 4 == current % 4;
    if (inGroup) s.sel.cameras[i].Image_Resolution = value;
  }
}

void OnScheduleNotify(CameraPageState& s, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  CAMERAREC* cam = s.Current();
  const bool schedule = header && (header->idFrom == camera_ids::kRecordSchedule ||
                                   header->idFrom == camera_ids::kNotifySchedule);
  if (cam && schedule) {
    const auto* block = reinterpret_cast<const NMSCHEDULE*>(lParam);
    auto* grid = static_cast<CScheduleCtrl*>(s.ui.Get(static_cast<UINT>(header->idFrom)));
    for (int day = std::max(block->nFirstRow, 0); grid && day <= std::min(block->nLastRow, 6); ++day) {
      for (int hour = std::max(block->nFirstColumn, 0); hour <= std::min(block->nLastColumn, 23); ++hour) {
        const COLORREF colour = grid->GetCellValue(day, hour);
        if (header->idFrom == camera_ids::kRecordSchedule) {
          for (int kind = 1; kind <= 6; ++kind) {
            if (colour == kScheduleColours[kind]) cam->ScheduleDay[day][hour] = kind;
          }
        } else if (colour == kNotifyOn || colour == kNotifyOff) {
          cam->NotifyDay[day][hour] = colour == kNotifyOn ? 1 : 0;
        }
      }
    }
  }
}

void OnSlider(CameraPageState& s, UINT nSBCode, CScrollBar* pScrollBar) {
  CAMERAREC* cam = s.Current();
  CWnd* bar = reinterpret_cast<CWnd*>(pScrollBar);
  if (!cam || !bar) return;
  auto* slider = static_cast<CSkinSlider*>(s.ui.Get(static_cast<UINT>(bar->GetDlgCtrlID())));
  if (!slider) return;
  const BOOL endOfScroll = nSBCode == SB_ENDSCROLL;
  const int pos = slider->GetPos();
  switch (slider->GetDlgCtrlID()) {
    case camera_ids::kCompressSlider:
      if (CWnd* edit = s.ui.Get(camera_ids::kCompressEdit)) {
        corvane::controls::SetNumberOf(edit, s.IsIpCamera() ? pos : pos + 1);
        OnCompressRateChange(s);
      }
      break;
    case camera_ids::kBright:
    case camera_ids::kContrast:
    case camera_ids::kSaturation:
    case camera_ids::kHue: {
      const UINT id = static_cast<UINT>(slider->GetDlgCtrlID());
      if (id == camera_ids::kBright) cam->Bright = pos;
      if (id == camera_ids::kContrast) cam->Contrast = pos;
      if (id == camera_ids::kSaturation) cam->SaturationU = cam->SaturationV = pos;
      if (id == camera_ids::kHue) cam->Hue = pos;
      s.ui.SetSlider(id, pos);
      SendColour(s, id, pos, endOfScroll);
      break;
    }
    case camera_ids::kSensitivity:
    case camera_ids::kPercent:
      (slider->GetDlgCtrlID() == camera_ids::kSensitivity ? cam->MD_Value : cam->MD_Percent) = 100 - pos;
      s.ui.SetSlider(static_cast<UINT>(slider->GetDlgCtrlID()), pos);
      // A running board test follows the new values.
      if (!s.IsIpCamera() && s.ui.IsChecked(camera_ids::kMotionTest)) {
        SendBoardMotionTest(s, s.sel.current, cam->MD_Base[0], cam->MD_Base[1]);
      }
      break;
    default: break;
  }
}

}  // namespace corvane::camera
