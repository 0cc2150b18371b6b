#include "setup/camera/dlg_camera_views.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_schedule.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera_colours.h"
#include "setup/camera/dlg_camera_options.h"
#include "setup/camera/dlg_camera_source.h"
#include "setup/camera/dlg_camera_state.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/controls/number_text.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_slider.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera {
namespace {

constexpr int kMaxCameras = 32;
// The setup frame's section and program buttons a view change enables.
constexpr UINT kFrameButtons[] = {kSectionButton1, kSectionButton2, kSectionButton3, kSectionButton4,
                                  kSectionButton5, kSectionButton6, kExitButtonId,   kSectionButton7};
// Controls that the camera kind enables or disables in view 3.
constexpr UINT kKindControls[] = {
    camera_ids::kBright,      camera_ids::kContrast,      camera_ids::kSaturation,   camera_ids::kHue,
    camera_ids::kSensitivity, camera_ids::kPercent,       camera_ids::kCompareWhole, camera_ids::kCompareAreas,
    camera_ids::kEditAreas,   camera_ids::kPtzSettings,   camera_ids::kMotionTest,   camera_ids::kDefaultColours,
    camera_ids::kMaskEditing, camera_ids::kAreaAction,    camera_ids::kMotionEvent,  camera_ids::kMotionActions};

}  // namespace

void RefreshView(CameraPageState& s, int index) {
  if (index < 0 || index >= kMaxCameras || !s.sel.cameras) return;
  s.visited[index] = TRUE;
  // Without the IP camera library, mode 1 shows every camera as a board
  // camera, unless the recorder is set up for IP cameras (the records are
  // then kept as they are, see OnInitDialog).
  if (theApp.m_nProgramMode == kModeLocalSetup && !s.IpLibrary() && !s.hybridUse) s.SetCameraType(index, 0);
  FillView(s, s.view);
  s.preview.Sink().ForgetWorkerState();
  // The resolution list waits for the preview to say what the camera can.
  if (auto* resolution = static_cast<CComboBox*>(s.ui.Get(camera_ids::kResolution))) {
    resolution->SetCurSel(-1);
    resolution->EnableWindow(FALSE);
  }
  if (s.view == 1) {
    RefreshResolutionList(s, TRUE);
    SelectResolution(s, index);
    if (auto* resolution = static_cast<CComboBox*>(s.ui.Get(camera_ids::kResolution))) {
      const int mode = theApp.m_nProgramMode;
      resolution->EnableWindow(resolution->GetCount() > 0 && (mode == kModeLoginSetup || mode == kModeLocalSetup));
    }
    UpdateInputSourceEnable(s);
    if (theApp.m_nProgramMode == kModeRemoteSetup || theApp.m_nProgramMode == kModeCalledSetup) {
      s.ui.Enable(camera_ids::kInputSource, FALSE);
    }
  }
}

void EnableByCameraType(CameraPageState& s) {
  if (!s.sel.cameras) return;
  const int type = s.sel.cameras[s.sel.current].TYPE;
  const CameraKind kind = CameraKindOf(s.layouts, type);
  if (kind == CameraKind::kBoard) {
    for (UINT id : kKindControls) s.ui.Enable(id, TRUE);
  } else if (kind == CameraKind::kMega || kind == CameraKind::kPanorama) {
    for (UINT id : kKindControls) s.ui.Enable(id, FALSE);
    s.ui.Enable(camera_ids::kShowMasks, FALSE);
  }
  // What the program mode takes away stays away, whatever the kind gave.
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    for (UINT id = camera_ids::kBright; id <= camera_ids::kPercent; ++id) s.ui.Enable(id, FALSE);
    s.ui.Enable(camera_ids::kDefaultColours, FALSE);
  } else if (theApp.m_nProgramMode == kModeCalledSetup) {
    // The recorder owns its board's colours.
    if (kind == CameraKind::kBoard) {
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) s.ui.Enable(id, FALSE);
      s.ui.Enable(camera_ids::kDefaultColours, FALSE);
    }
    s.ui.Enable(camera_ids::kCompareWhole, FALSE);
    s.ui.Enable(camera_ids::kCompareAreas, FALSE);
  }
  if (auto* motion = static_cast<CButton*>(s.ui.Get(camera_ids::kMotionEvent))) {
    motion->SetCheck(s.sel.cameras[s.sel.current].Motion_Event ? BST_CHECKED : BST_UNCHECKED);
    s.ui.Enable(camera_ids::kMotionActions,
                s.sel.cameras[s.sel.current].Motion_Event != 0 && motion->IsWindowEnabled());
  }
  if (kind == CameraKind::kBoard) {
    if (auto* ptz = static_cast<CButton*>(s.ui.Get(camera_ids::kPtzUse))) {
      const int use = s.ptz ? s.ptz[s.sel.current].PT_USE : 0;
      ptz->SetCheck(use ? BST_CHECKED : BST_UNCHECKED);
      if (theApp.m_nProgramMode != kModeRemoteSetup) s.ui.Enable(camera_ids::kPtzSettings, use != 0);
    }
  } else {
    // An IP camera's PTZ is what its library says.
    FillPtz(s);
    if (kind == CameraKind::kMega || kind == CameraKind::kPanorama) s.ui.Enable(camera_ids::kPtzSettings, FALSE);
  }
}

void ApplyProgramMode(CameraPageState& s) {
  const int mode = theApp.m_nProgramMode;
  if (mode == kModeRemoteSetup) {
    for (UINT id : {camera_ids::kUse, camera_ids::kCompressSlider, camera_ids::kCompressEdit,
                    camera_ids::kDefaultColours, camera_ids::kPtzUse, camera_ids::kPtzSettings}) {
      s.ui.Enable(id, FALSE);
    }
    for (UINT id = camera_ids::kBright; id <= camera_ids::kPercent; ++id) s.ui.Enable(id, FALSE);
  } else if (mode == kModeCalledSetup) {
    for (UINT id : {camera_ids::kUse, camera_ids::kCompressSlider, camera_ids::kCompressEdit}) s.ui.Enable(id, FALSE);
    if (s.sel.cameras && IsBoardCameraType(s.sel.cameras[s.sel.current].TYPE)) {
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) s.ui.Enable(id, FALSE);
      s.ui.Enable(camera_ids::kDefaultColours, FALSE);
    }
  }
}

void CheckImageRadios(CameraPageState& s) {
  for (int view = 1; view <= 3; ++view) {
    if (auto* b = static_cast<CButton*>(s.ui.Get(camera_ids::kView1 + static_cast<UINT>(view) - 1))) {
      b->SetCheck(view == s.view ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  for (int i = 0; i < kMaxCameras; ++i) {
    if (auto* b = static_cast<CButton*>(s.cameraButtons[i])) {
      b->SetCheck(i == s.sel.current ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void EnableViewRadios(CameraPageState& s, BOOL enable) {
  for (UINT id = camera_ids::kView1; id <= camera_ids::kView3; ++id) s.ui.Enable(id, enable);
}

void EnableFrameButtons(CameraPageState& s, BOOL enable) {
  auto* frame = dynamic_cast<CDlgSetupMain*>(s.page.GetParent());
  if (!frame) return;
  for (UINT id : kFrameButtons) {
    if (CWnd* button = frame->GetButton(id)) button->EnableWindow(enable);
  }
}

int SaveFrameItem(int value) {
  if (value == 990) return kMaxSaveFrameItem;
  if (value >= 1 && value <= 9) return value - 1;
  if (value >= 10) return value / 10 - 1;
  return -1;
}

void FillView(CameraPageState& s, int view) {
  CAMERAREC* cam = s.Current();
  if (!cam) return;
  s.filling = TRUE;
  const int mode = theApp.m_nProgramMode;
  if (view == 1) {
    s.ui.SetCheck(camera_ids::kUse, cam->USE);
    s.ui.Enable(camera_ids::kUse, mode != kModeRemoteSetup && mode != kModeCalledSetup);
    s.ui.Enable(camera_ids::kInputSource, TRUE);
    if (CWnd* name = s.ui.Get(camera_ids::kName)) name->SetWindowText(cam->CAMERA_NAME);
    if (s.IsIpCamera()) {
      cam->UseSound = -1;
      s.ui.SelectItem(camera_ids::kSound, 0);
      s.ui.Enable(camera_ids::kSound, FALSE);
    } else {
      s.ui.Enable(camera_ids::kSound, TRUE);
      s.ui.SelectItem(camera_ids::kSound, s.soundUse && cam->UseSound != -1 ? cam->UseSound + 1 : 0);
    }
    s.ui.SetCheck(camera_ids::kStoreImageOnly, cam->StoreImageOnly);
    s.ui.SetCheck(camera_ids::kStoreImageOnlyTv, cam->StoreImageOnlyTV);
    s.ui.SetCheck(camera_ids::kStoreImageOnlyNetwork, cam->StoreImageOnlyNetwork);
    const bool format9 = HasFixedQualityFormat(*cam);
    corvane::controls::SetNumberOf(s.ui.Get(camera_ids::kCompressEdit),
                                   s.IsIpCamera() ? cam->WEB_COMPRESS_RATE : cam->COMPRESS_RATE);
    if (format9) cam->SaveSpeedCtrl = 0;
    s.ui.SetCheck(camera_ids::kSpeedOff, cam->SaveSpeedCtrl != 1);
    s.ui.SetCheck(camera_ids::kSpeedOn, cam->SaveSpeedCtrl == 1);
    s.ui.Enable(camera_ids::kNormalSaveFrame, cam->SaveSpeedCtrl == 1);
    s.ui.Enable(camera_ids::kEventSaveFrame, cam->SaveSpeedCtrl == 1);
    if (cam->SaveSpeedCtrl == 1) {
      s.ui.SelectItem(camera_ids::kNormalSaveFrame, SaveFrameItem(cam->NormalSaveFrame));
      s.ui.SelectItem(camera_ids::kEventSaveFrame, SaveFrameItem(cam->EventSaveFrame));
    } else if (!format9) {
      s.ui.SelectItem(camera_ids::kNormalSaveFrame, 0);
      s.ui.SelectItem(camera_ids::kEventSaveFrame, kMaxSaveFrameItem);
    }
    if (mode == kModeRemoteSetup || mode == kModeCalledSetup) {
      s.ui.Enable(camera_ids::kCompressSlider, FALSE);
      s.ui.Enable(camera_ids::kCompressEdit, FALSE);
    }
    s.ui.SelectItem(camera_ids::kPreSave, cam->PreSave);
    s.ui.SelectItem(camera_ids::kPostSave, cam->PostSave);
    s.ui.SetCheck(camera_ids::kLossEvent, cam->Loss_Event);
    s.ui.Enable(camera_ids::kLossActions, cam->Loss_Event != 0);
    s.ui.SetCheck(camera_ids::kCameraMoveCheck, cam->CheckCheat > 0);
    s.ui.SelectItem(camera_ids::kCameraMoveLevel, cam->CheckCheat > 0 ? cam->CheckCheat - 1 : 4);
    s.ui.Enable(camera_ids::kCameraMoveLevel, cam->CheckCheat > 0);
    s.ui.Enable(camera_ids::kCameraMoveActions, cam->CheckCheat > 0);
    SyncInputSource(s, nullptr);
    if (mode == kModeRemoteSetup || mode == kModeCalledSetup) {
      s.ui.Enable(camera_ids::kInputSource, FALSE);
      s.ui.Enable(camera_ids::kInputTypeSettings, FALSE);
    }
  } else if (view == 2) {
    s.ui.SetCheck(camera_ids::kFirstRecordPaint, TRUE);
    s.ui.SetCheck(camera_ids::kNotifyOnPaint, TRUE);
    auto* record = static_cast<CScheduleCtrl*>(s.ui.Get(camera_ids::kRecordSchedule));
    auto* notify = static_cast<CScheduleCtrl*>(s.ui.Get(camera_ids::kNotifySchedule));
    for (int day = 0; day < 7; ++day) {
      for (int hour = 0; hour < 24; ++hour) {
        const int kind = cam->ScheduleDay[day][hour];
        if (record && record->m_hWnd && kind >= 0 && kind <= 6) record->SetCellValue(day, hour, kScheduleColours[kind]);
        if (notify && notify->m_hWnd) {
          notify->SetCellValue(day, hour, cam->NotifyDay[day][hour] ? kNotifyOn : kNotifyOff);
        }
      }
    }
    if (record && record->m_hWnd) record->SetPaintColor(kScheduleColours[1]);
    if (notify && notify->m_hWnd) notify->SetPaintColor(kNotifyOn);
  } else if (view == 3) {
    PushColoursToCamera(s);
    if (!s.IsIpCamera()) {
      s.ui.SetSlider(camera_ids::kBright, cam->Bright);
      s.ui.SetSlider(camera_ids::kContrast, cam->Contrast);
      s.ui.SetSlider(camera_ids::kSaturation, cam->SaturationU);
      s.ui.SetSlider(camera_ids::kHue, cam->Hue);
    } else if (s.IpLibrary() && mode == kModeLocalSetup) {
      // The camera's own colours, where the camera lets them be set.
      const BOOL colour = s.IpLibrary()->IsEnableColorControl(s.sel.current) != 0;
      s.ui.SetSlider(camera_ids::kBright, s.IpLibrary()->GetBright(s.sel.current));
      s.ui.SetSlider(camera_ids::kContrast, s.IpLibrary()->GetContrast(s.sel.current));
      s.ui.SetSlider(camera_ids::kSaturation, s.IpLibrary()->GetSaturation(s.sel.current));
      s.ui.SetSlider(camera_ids::kHue, s.IpLibrary()->GetHue(s.sel.current));
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) s.ui.Enable(id, colour);
      s.ui.Enable(camera_ids::kDefaultColours, colour);
    } else {
      s.preview.Network().RequestColours();  // the network preview answers with the camera's colours
    }
    s.ui.SetCheck(camera_ids::kCompareWhole, cam->MD_Compare == 1);
    s.ui.SetCheck(camera_ids::kCompareAreas, cam->MD_Compare != 1);
    if (cam->MD_Value > 100) {
      // Shown as a sensitivity of 10; the record keeps its value until the
      // operator moves the slider.
      s.ui.SetSlider(camera_ids::kSensitivity, 90);
    } else {
      s.ui.SetSlider(camera_ids::kSensitivity, 100 - cam->MD_Value);
    }
    s.ui.SetSlider(camera_ids::kPercent, 100 - cam->MD_Percent);
    s.ui.SetCheck(camera_ids::kMaskErase, cam->Mask_Erase);
    FillPtz(s);
  }
  s.filling = FALSE;
}

void FillPtz(CameraPageState& s) {
  CAMERAREC* cam = s.Current();
  if (!cam || !s.ptz) return;
  PTZREC& ptz = s.ptz[s.sel.current];
  const int mode = theApp.m_nProgramMode;
  if (!s.IsIpCamera()) {
    s.ui.SetCheck(camera_ids::kPtzUse, ptz.PT_USE);
    s.ui.Enable(camera_ids::kPtzUse, mode != kModeRemoteSetup);
    s.ui.Enable(camera_ids::kPtzSettings, ptz.PT_USE != 0 && mode != kModeRemoteSetup);
  } else {
    const int kind = IpPtzType(s);
    if (kind == -2) {
      ptz.PT_USE = 0;
      s.ui.SetCheck(camera_ids::kPtzUse, FALSE);
      s.ui.Enable(camera_ids::kPtzUse, FALSE);
      s.ui.Enable(camera_ids::kPtzSettings, FALSE);
    } else if (kind == -1 || kind == 0) {
      ptz.PT_USE = 1;
      s.ui.SetCheck(camera_ids::kPtzUse, TRUE);
      s.ui.Enable(camera_ids::kPtzUse, FALSE);
      s.ui.Enable(camera_ids::kPtzSettings, kind == -1);
    }
  }
  if (mode == kModeRemoteSetup) {
    s.ui.Enable(camera_ids::kPtzUse, FALSE);
    s.ui.Enable(camera_ids::kPtzSettings, FALSE);
  }
}

int IpPtzType(CameraPageState& s) {
  // Started by the recorder, the page does not talk to its cameras: the
  // recorder stored what each camera's PTZ is.
  if (theApp.m_nProgramMode == kModeCalledSetup) return s.page.m_ConfigData.GetWebPtzType(s.sel.current);
  // Without the IP camera library nothing tells the camera's PTZ: a value
  // that changes nothing.
  return s.IpLibrary() ? s.IpLibrary()->GetPtzUseType(s.sel.current) : 1;
}

void FillLists(CameraPageState& s) {
  auto add = [](CComboBox* combo, const char* text, int data) {
    const int item = combo->AddString(text);
    combo->SetItemData(item, static_cast<DWORD_PTR>(data));
  };
  char text[16];
  // The save frames: 1 .. 30 a second, and MAX.
  for (UINT id : {camera_ids::kNormalSaveFrame, camera_ids::kEventSaveFrame}) {
    auto* combo = static_cast<CComboBox*>(s.ui.Get(id));
    if (!combo || combo->GetCount() > 0) continue;
    for (int i = 1; i <= 30; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(combo, text, i * 10);
    }
    add(combo, "MAX", 990);
  }
  if (auto* pre = static_cast<CComboBox*>(s.ui.Get(camera_ids::kPreSave)); pre && pre->GetCount() == 0) {
    for (int i = 0; i <= 9; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(pre, text, i);
    }
  }
  if (auto* post = static_cast<CComboBox*>(s.ui.Get(camera_ids::kPostSave)); post && post->GetCount() == 0) {
    for (int i = 0; i < 200; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(post, text, i);
    }
  }
  if (auto* sound = static_cast<CComboBox*>(s.ui.Get(camera_ids::kSound)); sound && sound->GetCount() == 0) {
    add(sound, SkinText(camera_ids::kTextNoSound), -1);
    const int channels = corvane::camera_page_settings::LoadSoundChannels(s.page.m_ConfigData.GetPath());
    for (int i = 1; i <= std::min(channels, 32); ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(sound, text, i - 1);
    }
  }
  if (auto* source = static_cast<CComboBox*>(s.ui.Get(camera_ids::kInputSource)); source && source->GetCount() == 0) {
    FillInputSourceList(s);
  }
  if (auto* level = static_cast<CComboBox*>(s.ui.Get(camera_ids::kCameraMoveLevel)); level && level->GetCount() == 0) {
    for (int i = 1; i <= 10; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(level, text, i);
    }
  }
}

void SetSliderRanges(CameraPageState& s) {
  for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) {
    if (auto* slider = static_cast<CSkinSlider*>(s.ui.Get(id))) slider->SetRange(0, 255);
  }
  for (UINT id : {camera_ids::kSensitivity, camera_ids::kPercent}) {
    if (auto* slider = static_cast<CSkinSlider*>(s.ui.Get(id))) slider->SetRange(0, 99);
  }
}

void SetTitleText(CameraPageState& s) {
  const char* text = SkinText(camera_ids::kTextPageTitle);
  if (s.page.GetTitle()) {
    s.page.GetTitle()->SetText(text);
  } else if (Vizedod_57() != 0 && s.page.GetParent()) {
    // Hosted by the setup frame: the frame carries the title.
    s.page.GetParent()->SetWindowText(text);
  }
}

}  // namespace corvane::camera
