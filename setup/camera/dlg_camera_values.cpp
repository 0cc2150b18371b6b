// The camera page's value handlers: each works on the record of the shown
// camera, in memory.
#include "setup/camera/dlg_camera_values.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/camera_schedule.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/number_text.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/config_data.h"

namespace corvane::camera {

// The speed radios: the frame lists can be chosen only with speed control
// on; turned off, they go back to their first and last items unless the
// camera's format fixes its quality.
void CameraValues::OnSpeedControl(bool on) {
  CAMERAREC* cam = ShownCamera(sel_);
  cam->SaveSpeedCtrl = on ? 1 : 0;
  ui_.Enable(camera_ids::kNormalSaveFrame, on ? TRUE : FALSE);
  ui_.Enable(camera_ids::kEventSaveFrame, on ? TRUE : FALSE);
  // With a fixed quality format both lists keep what they show. Otherwise their items are reset
  // below, while the only record field written here is SaveSpeedCtrl. FillView shows the same two
  // items when speed control is off.
  if (on || HasFixedQualityFormat(*cam)) return;
  ui_.SelectItem(camera_ids::kNormalSaveFrame, 0);
  ui_.SelectItem(camera_ids::kEventSaveFrame, kMaxSaveFrameItem);
}

void CameraValues::OnUseChange() {
  std::lock_guard lock(sel_.lock);  // the preview's callbacks read it
  ShownCamera(sel_)->USE = ui_.IsChecked(camera_ids::kUse);
}

// Takes the box's state as it is after the click and stores it in the matching field. The loss and
// motion boxes also switch the button for their actions, so that it follows the record. An id
// without a case changes nothing.
void CameraValues::OnRecordCheck(UINT id) {
  CAMERAREC* cam = ShownCamera(sel_);
  const BOOL on = ui_.IsChecked(id);
  switch (id) {
    case camera_ids::kStoreImageOnly: cam->StoreImageOnly = on; break;
    case camera_ids::kStoreImageOnlyTv: cam->StoreImageOnlyTV = on; break;
    case camera_ids::kStoreImageOnlyNetwork: cam->StoreImageOnlyNetwork = on; break;
    case camera_ids::kMaskErase: cam->Mask_Erase = on; break;
    case camera_ids::kFtpUpload: cam->USE_FTP_UPLOAD = on; break;
    case camera_ids::kLossEvent:
      cam->Loss_Event = on;
      ui_.Enable(camera_ids::kLossActions, cam->Loss_Event);
      break;
    case camera_ids::kMotionEvent:
      cam->Motion_Event = on;
      ui_.Enable(camera_ids::kMotionActions, cam->Motion_Event);
      break;
    default: break;
  }
}

// Both radios can report here, and the one that is now off is ignored. Without the check, the
// radio being cleared could undo what the chosen one has just set.
void CameraValues::OnSpeedRadio(UINT id) {
  if (ui_.IsChecked(id)) OnSpeedControl(id == camera_ids::kSpeedOn);
}

void CameraValues::OnPtzUse() {
  const BOOL on = ui_.IsChecked(camera_ids::kPtzUse);
  // PT_USE sits in a separate array with the same index as the cameras. While that array is not
  // loaded the choice is not stored, but the settings button still follows the box.
  if (PTZREC* ptz = host_.PtzRecords()) ptz[sel_.current].PT_USE = on;
  ui_.Enable(camera_ids::kPtzSettings, on);
}

void CameraValues::OnPaintColour(UINT id) {
  if (id >= camera_ids::kFirstRecordPaint && id <= camera_ids::kLastRecordPaint) {
    if (auto* grid = ui_.As<CScheduleCtrl>(camera_ids::kRecordSchedule)) {
      // The paint buttons' ids must be consecutive and in the order of the colour table. The first
      // button has offset 0 and takes colour 1, so entry 0 of the table has no paint button.
      grid->SetPaintColor(kScheduleColours[id - camera_ids::kFirstRecordPaint + 1]);
    }
  } else if (auto* grid = ui_.As<CScheduleCtrl>(camera_ids::kNotifySchedule)) {
    grid->SetPaintColor(id == camera_ids::kNotifyOnPaint ? kNotifyOn : kNotifyOff);
  }
}

BOOL CameraValues::OnListChoice(UINT id) {
  auto* combo = static_cast<CComboBox*>(ui_.Get(id));
  const int item = combo ? combo->GetCurSel() : -1;
  // GetCurSel gives -1 when nothing is selected; the record then stays as it is.
  if (item < 0) return FALSE;
  CAMERAREC* cam = ShownCamera(sel_);
  const int data = static_cast<int>(combo->GetItemData(item));
  switch (id) {
    case camera_ids::kResolution: OnResolution(data); break;
    // The item's data is ten times the number shown, or 990 for MAX: choosing "7" stores 70.
    // SaveFrameItem in the views turns it back into an item.
    case camera_ids::kNormalSaveFrame: cam->NormalSaveFrame = data; break;
    case camera_ids::kEventSaveFrame: cam->EventSaveFrame = data; break;
    // The item's index is stored here and below, not its data. Both lists are filled from 0
    // upwards, so index and shown number agree; a list that started elsewhere would break this.
    case camera_ids::kPreSave: cam->PreSave = item; break;
    case camera_ids::kPostSave: cam->PostSave = item; break;
    // The first item's data is -1 for no sound; the channel shown as "1" is stored as 0.
    case camera_ids::kSound: cam->UseSound = data; break;
    default: return FALSE;
  }
  return TRUE;
}

void CameraValues::OnNameChange() {
  CWnd* edit = ui_.Get(camera_ids::kName);
  CAMERAREC* cam = ShownCamera(sel_);
  if (!edit || !cam) return;
  const int limit = corvane::camera_page_settings::LoadKiroOverlay("Tobrin.dat") == 1 ? 18 : 49;
  CString text;
  edit->GetWindowText(text);
  // A text as long as the limit is already refused: with 18, the longest name that gets stored has
  // 17 characters. The check comes before the record is touched.
  if (text.GetLength() >= limit) {
    // The record keeps the name it had.
    char message[80];
    std::snprintf(message, sizeof message, "The length of camera name is limited to %d characters", limit);
    AfxMessageBox(message);
    return;
  }
  std::snprintf(cam->CAMERA_NAME, sizeof cam->CAMERA_NAME, "%s", text.GetString());
}

void CameraValues::OnCompressRateChange() {
  CWnd* edit = ui_.Get(camera_ids::kCompressEdit);
  CAMERAREC* cam = ShownCamera(sel_);
  if (!edit || !cam) return;
  CString text;
  edit->GetWindowText(text);
  const int value = std::atoi(text.GetString());
  auto* slider = static_cast<CSkinSlider*>(ui_.Get(camera_ids::kCompressSlider));
  if (IsIpCameraShown(sel_)) {
    cam->WEB_COMPRESS_RATE = std::min(value, 90);
    if (slider) slider->SetPos(cam->WEB_COMPRESS_RATE);
  } else {
    // The page's range is 1 to 10: more is stored as 10.
    cam->COMPRESS_RATE = std::min(value, 10);
    // The board slider counts from 0 and the rate from 1. Typing 15 stores 10 and puts the slider
    // at 9. For an IP camera, position and rate are the same number.
    if (slider) slider->SetPos(cam->COMPRESS_RATE - 1);
  }
}

void CameraValues::OnResolution(int value) {
  CAMERAREC* cam = ShownCamera(sel_);
  const int boardType = corvane::camera_page_settings::LoadBoardType(settings_.GetPath());
  const int subType = corvane::camera_page_settings::LoadBoardSubType(settings_.GetPath());
  // For other board types a chosen resolution is dropped, for IP cameras too, since this test
  // comes before they are told apart.
  const bool taken = (boardType == 4 && (subType == 0 || subType == 1)) || boardType == 3 || boardType == 2;
  if (!cam || !taken) return;
  if (IsIpCameraShown(sel_)) {
    cam->Web_Resolution = value;
    if (IpLibraryOf(sources_)) IpLibraryOf(sources_)->SetResolution(sel_.current, value);
    return;
  }
  const int current = sel_.current + 1;
  // With board type 3 these two choices first put all cameras back to 0. The loop below then gives
  // the value to the shown camera's group, so the cameras outside it stay at 0.
  if (boardType == 3 && ((theApp.m_nVideoSort == 0 && value == 2) || (theApp.m_nVideoSort == 1 && value == 3))) {
    for (int i = 0; i < sel_.count; ++i) sel_.cameras[i].Image_Resolution = 0;
  }
  for (int i = 0; i < sel_.count; ++i) {
    const int number = i + 1;
    bool inGroup = false;
    if (boardType == 4) inGroup = subType == 0 || number % 2 == current % 2;
    // Cameras whose numbers leave the same remainder share one resolution. With camera 3 shown,
    // board type 3 changes 3, 11, 19 and so on, and board type 2 changes 3, 7, 11 and so on. Board
    // type 4 changes all of them, or those with the same parity.
    if (boardType == 3) inGroup = number % 8 == current % 8;
    if (boardType == 2) inGroup = number % 4 == current % 4;
    if (inGroup) sel_.cameras[i].Image_Resolution = value;
  }
}

void CameraValues::OnScheduleNotify(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  CAMERAREC* cam = ShownCamera(sel_);
  const bool schedule = header && (header->idFrom == camera_ids::kRecordSchedule ||
                                   header->idFrom == camera_ids::kNotifySchedule);
  if (cam && schedule) {
    // The larger structure is read only once the id has shown that the notice comes from one of
    // the two schedules.
    const auto* block = reinterpret_cast<const NMSCHEDULE*>(lParam);
    auto* grid = static_cast<CScheduleCtrl*>(ui_.Get(static_cast<UINT>(header->idFrom)));
    // Rows are days and columns are hours. The block is clipped to 7 by 24, because its bounds
    // index the record's arrays directly.
    for (int day = std::max(block->nFirstRow, 0); grid && day <= std::min(block->nLastRow, 6); ++day) {
      for (int hour = std::max(block->nFirstColumn, 0); hour <= std::min(block->nLastColumn, 23); ++hour) {
        // The notice supplies the block's bounds; the colours come from the grid's cells. A colour
        // that matches none of the known ones leaves the stored hour unchanged.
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

void CameraValues::OnSlider(UINT nSBCode, CScrollBar* pScrollBar) {
  CAMERAREC* cam = ShownCamera(sel_);
  // The pointer serves only to get the control's id; the slider itself is then looked up through
  // the page's controls.
  CWnd* bar = reinterpret_cast<CWnd*>(pScrollBar);
  if (!cam || !bar) return;
  auto* slider = static_cast<CSkinSlider*>(ui_.Get(static_cast<UINT>(bar->GetDlgCtrlID())));
  if (!slider) return;
  const BOOL endOfScroll = nSBCode == SB_ENDSCROLL;
  const int pos = slider->GetPos();
  switch (slider->GetDlgCtrlID()) {
    case camera_ids::kCompressSlider:
      if (CWnd* edit = ui_.Get(camera_ids::kCompressEdit)) {
        // The value goes through the edit field, which OnCompressRateChange reads back. On a board
        // camera position 4 writes 5, stores 5 and sets the slider to 4 again.
        corvane::controls::SetNumberOf(edit, IsIpCameraShown(sel_) ? pos : pos + 1);
        OnCompressRateChange();
      }
      break;
    case camera_ids::kBright:
    case camera_ids::kContrast:
    case camera_ids::kSaturation:
    case camera_ids::kHue: {
      const UINT id = static_cast<UINT>(slider->GetDlgCtrlID());
      if (id == camera_ids::kBright) cam->Bright = pos;
      if (id == camera_ids::kContrast) cam->Contrast = pos;
      // One slider drives both saturation fields. FillView reads back SaturationU alone, so the
      // two must be kept equal.
      if (id == camera_ids::kSaturation) cam->SaturationU = cam->SaturationV = pos;
      if (id == camera_ids::kHue) cam->Hue = pos;
      ui_.SetSlider(id, pos);
      host_.SendColour(id, pos, endOfScroll);
      break;
    }
    // Both sliders run against their stored values: position 90 stores 10. Over the range 0 to 99
    // the record gets 100 down to 1, and FillView reverses this with the same subtraction.
    case camera_ids::kSensitivity:
    case camera_ids::kPercent:
      (slider->GetDlgCtrlID() == camera_ids::kSensitivity ? cam->MD_Value : cam->MD_Percent) = 100 - pos;
      ui_.SetSlider(static_cast<UINT>(slider->GetDlgCtrlID()), pos);
      // A running board test follows the new values.
      if (!IsIpCameraShown(sel_) && ui_.IsChecked(camera_ids::kMotionTest)) {
        host_.ResendBoardMotionTest();
      }
      break;
    default: break;
  }
}

}  // namespace corvane::camera
