/*
 * Puts the shown camera's record on the page's controls and decides which of them can be used.
 * RefreshView is the entry for a camera: it marks it visited, fills the current view through
 * FillView and then rebuilds what depends on the preview. EnableByCameraType and ApplyProgramMode
 * take controls away by camera kind and program mode, so they have to follow the filling.
 * FillLists must have run before a view is filled, since the records are shown by item index.
 * Filling is not purely reading: it also corrects some fields, such as the sound of an IP camera
 * and its PTZ use.
 */
#include "setup/camera/dlg_camera_views.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/camera_schedule.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/controls/number_text.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera {
namespace {

// Controls that the camera kind enables or disables in view 3.
constexpr UINT kKindControls[] = {
    camera_ids::kBright,      camera_ids::kContrast,      camera_ids::kSaturation,   camera_ids::kHue,
    camera_ids::kSensitivity, camera_ids::kPercent,       camera_ids::kCompareWhole, camera_ids::kCompareAreas,
    camera_ids::kEditAreas,   camera_ids::kPtzSettings,   camera_ids::kMotionTest,   camera_ids::kDefaultColours,
    camera_ids::kMaskEditing, camera_ids::kAreaAction,    camera_ids::kMotionEvent,  camera_ids::kMotionActions};

}  // namespace

BOOL CameraViews::IsVisited(int camera) const {
  // The range tests come first so that a bad index gives FALSE and does not reach the array.
  return camera >= 0 && camera < preview::kMaxCameraRecords && visited_[camera];
}

// Does nothing for an index out of range or without records. The view is filled from the selection
// and not from the index, so the selection must already be on this camera when it is called.
void CameraViews::RefreshView(int index) {
  if (index < 0 || index >= preview::kMaxCameraRecords || !sel_.cameras) return;
  visited_[index] = TRUE;
  // Without the IP camera library, mode 1 shows every camera as a board
  // camera, unless the recorder is set up for IP cameras (the records are
  // then kept as they are, see OnInitDialog).
  if (theApp.m_nProgramMode == kModeLocalSetup && !IpLibraryOf(sources_) && !hybridUse_) SetCameraType(sel_, index, 0);
  FillView(view_);
  sources_.Sink().ForgetWorkerState();
  // The resolution list waits for the preview to say what the camera can.
  if (auto* resolution = static_cast<CComboBox*>(ui_.Get(camera_ids::kResolution))) {
    resolution->SetCurSel(-1);
    resolution->EnableWindow(FALSE);
  }
  // The resolution list is offered in view 1 alone; in the other views it stays without a
  // selection and disabled.
  if (view_ == 1) {
    host_.RefreshResolutionList(TRUE);
    host_.SelectResolution(index);
    if (auto* resolution = static_cast<CComboBox*>(ui_.Get(camera_ids::kResolution))) {
      const int mode = theApp.m_nProgramMode;
      // An empty list stays disabled, and so does a filled one in the program modes not named
      // here.
      resolution->EnableWindow(resolution->GetCount() > 0 && (mode == kModeLoginSetup || mode == kModeLocalSetup));
    }
    host_.UpdateInputSourceEnable();
    // Must come after UpdateInputSourceEnable, so that these two modes have the last word on the
    // input source.
    if (theApp.m_nProgramMode == kModeRemoteSetup || theApp.m_nProgramMode == kModeCalledSetup) {
      ui_.Enable(camera_ids::kInputSource, FALSE);
    }
  }
}

// The order of the steps matters: first the camera kind, then the program mode, then the motion
// and PTZ controls that depend on the result. A kind that is neither board, mega nor panorama
// leaves the first group as it was.
void CameraViews::EnableByCameraType() {
  if (!sel_.cameras) return;
  const int type = sel_.cameras[sel_.current].TYPE;
  const CameraKind kind = CameraKindOf(layouts_, type);
  if (kind == CameraKind::kBoard) {
    for (UINT id : kKindControls) ui_.Enable(id, TRUE);
  } else if (kind == CameraKind::kMega || kind == CameraKind::kPanorama) {
    for (UINT id : kKindControls) ui_.Enable(id, FALSE);
    ui_.Enable(camera_ids::kShowMasks, FALSE);
  }
  // What the program mode takes away stays away, whatever the kind gave.
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    // This relies on consecutive ids. Up to kPercent the range takes in the two motion sliders as
    // well; the ranges that end at kHue cover just the four colours.
    for (UINT id = camera_ids::kBright; id <= camera_ids::kPercent; ++id) ui_.Enable(id, FALSE);
    ui_.Enable(camera_ids::kDefaultColours, FALSE);
  } else if (theApp.m_nProgramMode == kModeCalledSetup) {
    // The recorder owns its board's colours.
    if (kind == CameraKind::kBoard) {
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) ui_.Enable(id, FALSE);
      ui_.Enable(camera_ids::kDefaultColours, FALSE);
    }
    ui_.Enable(camera_ids::kCompareWhole, FALSE);
    ui_.Enable(camera_ids::kCompareAreas, FALSE);
  }
  if (auto* motion = static_cast<CButton*>(ui_.Get(camera_ids::kMotionEvent))) {
    motion->SetCheck(sel_.cameras[sel_.current].Motion_Event ? BST_CHECKED : BST_UNCHECKED);
    // The actions need both the record's setting and a usable check box, so this must follow the
    // steps above. On a mega camera with motion set in the record, the box is disabled and its
    // actions stay off.
    ui_.Enable(camera_ids::kMotionActions,
                sel_.cameras[sel_.current].Motion_Event != 0 && motion->IsWindowEnabled());
  }
  if (kind == CameraKind::kBoard) {
    if (auto* ptz = static_cast<CButton*>(ui_.Get(camera_ids::kPtzUse))) {
      // While the PTZ records are not loaded, the camera is shown as not using PTZ.
      const PTZREC* records = host_.PtzRecords();
      const int use = records ? records[sel_.current].PT_USE : 0;
      ptz->SetCheck(use ? BST_CHECKED : BST_UNCHECKED);
      if (theApp.m_nProgramMode != kModeRemoteSetup) ui_.Enable(camera_ids::kPtzSettings, use != 0);
    }
  } else {
    // An IP camera's PTZ is what its library says.
    FillPtz();
    // Has to follow FillPtz, which enables the settings when the library answers -1.
    if (kind == CameraKind::kMega || kind == CameraKind::kPanorama) ui_.Enable(camera_ids::kPtzSettings, FALSE);
  }
}

// Only disables and never enables, so it has to run after whatever enables these controls. In the
// program modes not named here it changes nothing.
void CameraViews::ApplyProgramMode() {
  const int mode = theApp.m_nProgramMode;
  if (mode == kModeRemoteSetup) {
    for (UINT id : {camera_ids::kUse, camera_ids::kCompressSlider, camera_ids::kCompressEdit,
                    camera_ids::kDefaultColours, camera_ids::kPtzUse, camera_ids::kPtzSettings}) {
      ui_.Enable(id, FALSE);
    }
    for (UINT id = camera_ids::kBright; id <= camera_ids::kPercent; ++id) ui_.Enable(id, FALSE);
  } else if (mode == kModeCalledSetup) {
    for (UINT id : {camera_ids::kUse, camera_ids::kCompressSlider, camera_ids::kCompressEdit}) ui_.Enable(id, FALSE);
    // In this mode the colours are locked for board cameras only; an IP camera keeps its colour
    // sliders as they were set before.
    if (sel_.cameras && IsBoardCameraType(sel_.cameras[sel_.current].TYPE)) {
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) ui_.Enable(id, FALSE);
      ui_.Enable(camera_ids::kDefaultColours, FALSE);
    }
  }
}

void CameraViews::CheckImageRadios() {
  for (int view = 1; view <= 3; ++view) {
    if (auto* b = static_cast<CButton*>(ui_.Get(camera_ids::kView1 + static_cast<UINT>(view) - 1))) {
      // The others are cleared explicitly, because setting a radio button from code does not clear
      // the rest of its group.
      b->SetCheck(view == view_ ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  for (int i = 0; i < preview::kMaxCameraRecords; ++i) {
    if (auto* b = static_cast<CButton*>(host_.CameraButton(i))) {
      b->SetCheck(i == sel_.current ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void CameraViews::EnableViewRadios(BOOL enable) {
  for (UINT id = camera_ids::kView1; id <= camera_ids::kView3; ++id) ui_.Enable(id, enable);
}

// Turns a stored save frame value into the item that FillLists made for it: 70 gives item 6, shown
// as "7". Values 1 to 9 are taken as the plain number, so 7 gives item 6 too. Zero and negative
// values give -1, which is no item.
int CameraViews::SaveFrameItem(int value) {
  // Must be tested first: the division below would turn 990 into item 98.
  if (value == 990) return kMaxSaveFrameItem;
  if (value >= 1 && value <= 9) return value - 1;
  if (value >= 10) return value / 10 - 1;
  return -1;
}

void CameraViews::FillView(int view) {
  CAMERAREC* cam = ShownCamera(sel_);
  if (!cam) return;
  // Marks the controls as being filled by code. The mark is taken off at the end, so a return
  // added in between would leave it on.
  ui_.SetFilling(TRUE);
  const int mode = theApp.m_nProgramMode;
  if (view == 1) {
    ui_.SetCheck(camera_ids::kUse, cam->USE);
    ui_.Enable(camera_ids::kUse, mode != kModeRemoteSetup && mode != kModeCalledSetup);
    ui_.Enable(camera_ids::kInputSource, TRUE);
    if (CWnd* name = ui_.Get(camera_ids::kName)) name->SetWindowText(cam->CAMERA_NAME);
    if (IsIpCameraShown(sel_)) {
      // Showing an IP camera changes its record: the sound channel is dropped, to agree with the
      // disabled list.
      cam->UseSound = -1;
      ui_.SelectItem(camera_ids::kSound, 0);
      ui_.Enable(camera_ids::kSound, FALSE);
    } else {
      ui_.Enable(camera_ids::kSound, TRUE);
      // Item 0 is "no sound", so channel 0 is item 1. With sound not in use, item 0 is shown while
      // the record keeps its channel.
      ui_.SelectItem(camera_ids::kSound, soundUse_ && cam->UseSound != -1 ? cam->UseSound + 1 : 0);
    }
    ui_.SetCheck(camera_ids::kStoreImageOnly, cam->StoreImageOnly);
    ui_.SetCheck(camera_ids::kStoreImageOnlyTv, cam->StoreImageOnlyTV);
    ui_.SetCheck(camera_ids::kStoreImageOnlyNetwork, cam->StoreImageOnlyNetwork);
    const bool format9 = HasFixedQualityFormat(*cam);
    corvane::controls::SetNumberOf(ui_.Get(camera_ids::kCompressEdit),
                                   IsIpCameraShown(sel_) ? cam->WEB_COMPRESS_RATE : cam->COMPRESS_RATE);
    // A fixed quality format rules out speed control, so the record is corrected before the radios
    // and lists are set from it. Neither branch below then selects a frame item, and the lists
    // keep what they show.
    if (format9) cam->SaveSpeedCtrl = 0;
    ui_.SetCheck(camera_ids::kSpeedOff, cam->SaveSpeedCtrl != 1);
    ui_.SetCheck(camera_ids::kSpeedOn, cam->SaveSpeedCtrl == 1);
    ui_.Enable(camera_ids::kNormalSaveFrame, cam->SaveSpeedCtrl == 1);
    ui_.Enable(camera_ids::kEventSaveFrame, cam->SaveSpeedCtrl == 1);
    if (cam->SaveSpeedCtrl == 1) {
      ui_.SelectItem(camera_ids::kNormalSaveFrame, SaveFrameItem(cam->NormalSaveFrame));
      ui_.SelectItem(camera_ids::kEventSaveFrame, SaveFrameItem(cam->EventSaveFrame));
    } else if (!format9) {
      ui_.SelectItem(camera_ids::kNormalSaveFrame, 0);
      ui_.SelectItem(camera_ids::kEventSaveFrame, kMaxSaveFrameItem);
    }
    if (mode == kModeRemoteSetup || mode == kModeCalledSetup) {
      ui_.Enable(camera_ids::kCompressSlider, FALSE);
      ui_.Enable(camera_ids::kCompressEdit, FALSE);
    }
    ui_.SelectItem(camera_ids::kPreSave, cam->PreSave);
    ui_.SelectItem(camera_ids::kPostSave, cam->PostSave);
    ui_.SetCheck(camera_ids::kLossEvent, cam->Loss_Event);
    ui_.Enable(camera_ids::kLossActions, cam->Loss_Event != 0);
    ui_.SetCheck(camera_ids::kCameraMoveCheck, cam->CheckCheat > 0);
    // Levels 1 to 10 are items 0 to 9. When the check is off, item 4 (level 5) is shown in the
    // disabled list, and the record keeps its value.
    ui_.SelectItem(camera_ids::kCameraMoveLevel, cam->CheckCheat > 0 ? cam->CheckCheat - 1 : 4);
    ui_.Enable(camera_ids::kCameraMoveLevel, cam->CheckCheat > 0);
    ui_.Enable(camera_ids::kCameraMoveActions, cam->CheckCheat > 0);
    host_.SyncInputSource();
    // Comes last in this view because the input source was enabled at its start.
    if (mode == kModeRemoteSetup || mode == kModeCalledSetup) {
      ui_.Enable(camera_ids::kInputSource, FALSE);
      ui_.Enable(camera_ids::kInputTypeSettings, FALSE);
    }
  } else if (view == 2) {
    // The checked buttons must agree with the paint colours set after the loop, colour 1 and
    // notify on; otherwise the first stroke would paint something other than the button shows.
    ui_.SetCheck(camera_ids::kFirstRecordPaint, TRUE);
    ui_.SetCheck(camera_ids::kNotifyOnPaint, TRUE);
    auto* record = static_cast<CScheduleCtrl*>(ui_.Get(camera_ids::kRecordSchedule));
    auto* notify = static_cast<CScheduleCtrl*>(ui_.Get(camera_ids::kNotifySchedule));
    for (int day = 0; day < 7; ++day) {
      for (int hour = 0; hour < 24; ++hour) {
        const int kind = cam->ScheduleDay[day][hour];
        // A kind outside 0 to 6 has no colour in the table, so its cell is left as it is. Each
        // grid is tested for a window, so one can be filled without the other.
        if (record && record->m_hWnd && kind >= 0 && kind <= 6) record->SetCellValue(day, hour, kScheduleColours[kind]);
        if (notify && notify->m_hWnd) {
          notify->SetCellValue(day, hour, cam->NotifyDay[day][hour] ? kNotifyOn : kNotifyOff);
        }
      }
    }
    if (record && record->m_hWnd) record->SetPaintColor(kScheduleColours[1]);
    if (notify && notify->m_hWnd) notify->SetPaintColor(kNotifyOn);
  } else if (view == 3) {
    host_.PushColoursToCamera();
    // The sliders have three sources: the record for a board camera, the library for an IP camera
    // in local setup, and otherwise the network preview, whose answer comes later.
    if (!IsIpCameraShown(sel_)) {
      ui_.SetSlider(camera_ids::kBright, cam->Bright);
      ui_.SetSlider(camera_ids::kContrast, cam->Contrast);
      ui_.SetSlider(camera_ids::kSaturation, cam->SaturationU);
      ui_.SetSlider(camera_ids::kHue, cam->Hue);
    } else if (IpLibraryOf(sources_) && mode == kModeLocalSetup) {
      // The camera's own colours, where the camera lets them be set.
      const BOOL colour = IpLibraryOf(sources_)->IsEnableColorControl(sel_.current) != 0;
      ui_.SetSlider(camera_ids::kBright, IpLibraryOf(sources_)->GetBright(sel_.current));
      ui_.SetSlider(camera_ids::kContrast, IpLibraryOf(sources_)->GetContrast(sel_.current));
      ui_.SetSlider(camera_ids::kSaturation, IpLibraryOf(sources_)->GetSaturation(sel_.current));
      ui_.SetSlider(camera_ids::kHue, IpLibraryOf(sources_)->GetHue(sel_.current));
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) ui_.Enable(id, colour);
      ui_.Enable(camera_ids::kDefaultColours, colour);
    } else {
      sources_.Network().RequestColours();  // the network preview answers with the camera's colours
    }
    // The value 1 means comparing the whole picture; every other value is shown as comparing
    // areas.
    ui_.SetCheck(camera_ids::kCompareWhole, cam->MD_Compare == 1);
    ui_.SetCheck(camera_ids::kCompareAreas, cam->MD_Compare != 1);
    if (cam->MD_Value > 100) {
      // Shown as a sensitivity of 10; the record keeps its value until the
      // operator moves the slider.
      ui_.SetSlider(camera_ids::kSensitivity, 90);
    } else {
      // The slider runs against the stored value: 30 is shown at position 70, and OnSlider turns
      // 70 back into 30. A value above 100 would give a negative position, hence the branch above.
      ui_.SetSlider(camera_ids::kSensitivity, 100 - cam->MD_Value);
    }
    ui_.SetSlider(camera_ids::kPercent, 100 - cam->MD_Percent);
    ui_.SetCheck(camera_ids::kMaskErase, cam->Mask_Erase);
    FillPtz();
  }
  ui_.SetFilling(FALSE);
}

// For a board camera the record decides. For an IP camera the answer of IpPtzType decides and is
// written into the record: -2 means no PTZ, -1 PTZ with settings, 0 PTZ without settings. Another
// answer, such as 1, leaves record and controls alone.
void CameraViews::FillPtz() {
  CAMERAREC* cam = ShownCamera(sel_);
  PTZREC* records = host_.PtzRecords();
  if (!cam || !records) return;
  PTZREC& ptz = records[sel_.current];
  const int mode = theApp.m_nProgramMode;
  if (!IsIpCameraShown(sel_)) {
    ui_.SetCheck(camera_ids::kPtzUse, ptz.PT_USE);
    ui_.Enable(camera_ids::kPtzUse, mode != kModeRemoteSetup);
    ui_.Enable(camera_ids::kPtzSettings, ptz.PT_USE != 0 && mode != kModeRemoteSetup);
  } else {
    const int kind = IpPtzType();
    if (kind == -2) {
      ptz.PT_USE = 0;
      ui_.SetCheck(camera_ids::kPtzUse, FALSE);
      ui_.Enable(camera_ids::kPtzUse, FALSE);
      ui_.Enable(camera_ids::kPtzSettings, FALSE);
    } else if (kind == -1 || kind == 0) {
      ptz.PT_USE = 1;
      ui_.SetCheck(camera_ids::kPtzUse, TRUE);
      // The box is checked but locked, because here the camera decides about its PTZ and not the
      // operator.
      ui_.Enable(camera_ids::kPtzUse, FALSE);
      ui_.Enable(camera_ids::kPtzSettings, kind == -1);
    }
  }
  // Stands last to override what either branch has enabled.
  if (mode == kModeRemoteSetup) {
    ui_.Enable(camera_ids::kPtzUse, FALSE);
    ui_.Enable(camera_ids::kPtzSettings, FALSE);
  }
}

int CameraViews::IpPtzType() {
  // Started by the recorder, the page does not talk to its cameras: the
  // recorder stored what each camera's PTZ is.
  if (theApp.m_nProgramMode == kModeCalledSetup) return settings_.GetWebPtzType(sel_.current);
  // Without the IP camera library nothing tells the camera's PTZ: a value
  // that changes nothing.
  return IpLibraryOf(sources_) ? IpLibraryOf(sources_)->GetPtzUseType(sel_.current) : 1;
}

// Fills just the lists that are still empty, so a second call adds no items twice. The order of
// the items is part of the contract: FillView selects by index, and OnListChoice stores an index
// or the item's data.
void CameraViews::FillLists() {
  auto add = [](CComboBox* combo, const char* text, int data) {
    const int item = combo->AddString(text);
    // The data goes to the index that AddString returned, which is the item's real place even if
    // the list sorts its items.
    combo->SetItemData(item, static_cast<DWORD_PTR>(data));
  };
  char text[16];
  // The save frames: 1 .. 30 a second, and MAX.
  for (UINT id : {camera_ids::kNormalSaveFrame, camera_ids::kEventSaveFrame}) {
    auto* combo = static_cast<CComboBox*>(ui_.Get(id));
    if (!combo || combo->GetCount() > 0) continue;
    for (int i = 1; i <= 30; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      // The data is ten times the number shown, so "30" carries 300. SaveFrameItem divides by the
      // same ten.
      add(combo, text, i * 10);
    }
    add(combo, "MAX", 990);
  }
  if (auto* pre = static_cast<CComboBox*>(ui_.Get(camera_ids::kPreSave)); pre && pre->GetCount() == 0) {
    // Starting at 0 makes each item's index equal to its number, which OnListChoice relies on when
    // it stores the index. The list below does the same up to 199.
    for (int i = 0; i <= 9; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(pre, text, i);
    }
  }
  if (auto* post = static_cast<CComboBox*>(ui_.Get(camera_ids::kPostSave)); post && post->GetCount() == 0) {
    for (int i = 0; i < 200; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(post, text, i);
    }
  }
  if (auto* sound = static_cast<CComboBox*>(ui_.Get(camera_ids::kSound)); sound && sound->GetCount() == 0) {
    add(sound, SkinText(camera_ids::kTextNoSound), -1);
    const int channels = corvane::camera_page_settings::LoadSoundChannels(settings_.GetPath());
    // At most 32 channels are offered. With a count of 0, "no sound" remains the only item.
    for (int i = 1; i <= std::min(channels, 32); ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(sound, text, i - 1);
    }
  }
  if (auto* source = static_cast<CComboBox*>(ui_.Get(camera_ids::kInputSource)); source && source->GetCount() == 0) {
    host_.FillInputSources();
  }
  if (auto* level = static_cast<CComboBox*>(ui_.Get(camera_ids::kCameraMoveLevel)); level && level->GetCount() == 0) {
    // This list starts at 1, so a level's item is one less than the level; FillView subtracts 1
    // for that reason.
    for (int i = 1; i <= 10; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(level, text, i);
    }
  }
}

void CameraViews::SetSliderRanges() {
  for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) {
    if (auto* slider = static_cast<CSkinSlider*>(ui_.Get(id))) slider->SetRange(0, 255);
  }
  for (UINT id : {camera_ids::kSensitivity, camera_ids::kPercent}) {
    // The top is 99 and not 100 because the stored value is 100 minus the position: the slider can
    // then give 1 to 100, but never 0.
    if (auto* slider = static_cast<CSkinSlider*>(ui_.Get(id))) slider->SetRange(0, 99);
  }
}

}  // namespace corvane::camera
