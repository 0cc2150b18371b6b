// The camera page's input source (combo camera_ids::kInputSource): "Board" or one of the IP
// camera kinds of the device map or of the layout file; what a change of
// source does to the camera's record, its connection record and the
// lists that depend on the kind.
#include "setup/camera/dlg_camera_source.h"

#include <algorithm>
#include <cstdio>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/ip_device_map.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/controls/number_text.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_ex_section.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera {
namespace {

// Lets the operator choose where a camera's picture comes from and keeps its record, connection
// record and dependent controls in step. The source list is filled first, because its device count
// decides whether Sync selects by device number or by type. A change runs in a fixed order: the
// type is settled, the connection record is created or freed to match, and only then are
// resolution, quality and sound set, since they depend on the new type. Types and resolution codes
// travel as item data of the combo boxes.
constexpr int kCameraSourceFourChannelType = 22;  // one device behind the first four cameras
constexpr int kBoardDefaultQuality = 5;
constexpr int kIpDefaultQuality = 82;
constexpr UINT kStoreOptionControls[] = {camera_ids::kSpeedOff,         camera_ids::kSpeedOn,
                                         camera_ids::kNormalSaveFrame,  camera_ids::kEventSaveFrame,
                                         camera_ids::kLabelPreSeconds,  camera_ids::kLabelPostSeconds,
                                         camera_ids::kLabelNormal,      camera_ids::kLabelEvent};

struct BoardResolution {
  int width, height, code;
};
// The index is the value GetEnableResolutions delivers, and code is what the list item carries.
// Size alone does not give the code: index 10 and index 14 are both 704*480, with codes 4 and 1,
// so entries must keep their places.
constexpr BoardResolution kBoardResolutions[28] = {
    {320, 240, 0}, {352, 288, 1}, {640, 240, 2}, {704, 288, 3}, {640, 480, 4}, {704, 576, 5}, {352, 240, 0},
    {352, 288, 1}, {704, 240, 2}, {704, 288, 3}, {704, 480, 4}, {704, 576, 5}, {352, 240, 0}, {352, 288, 0},
    {704, 480, 1}, {704, 576, 1}, {704, 240, 2}, {704, 288, 2}, {704, 240, 1}, {704, 288, 1}, {704, 480, 2},
    {704, 576, 2}, {352, 240, 0}, {352, 288, 0}, {704, 240, 1}, {704, 288, 1}, {704, 480, 2}, {704, 576, 2}};

// AddString returns where the text landed, so the value is attached to the right item even if the
// combo box sorts.
void AddItem(CComboBox* combo, const char* text, int value) {
  const int item = combo->AddString(text);
  combo->SetItemData(item, static_cast<DWORD_PTR>(value));
}

}  // namespace

int CameraSource::FillList() {
  auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kInputSource));
  int count = 0;
  const std::vector<IpDevice> devices = ReadIpDeviceMap(IpDeviceMapPath());
  const std::vector<InputSource> sources = ReadInputSources(devices, layouts_, &count);
  deviceMapCount_ = static_cast<int>(devices.size());
  if (!combo) return count;
  combo->ResetContent();
  for (const InputSource& s : sources) AddItem(combo, s.text.c_str(), s.type);
  return count;
}

// Selects the shown camera's source in the list and can change the record: with a device map the
// item's type replaces the stored TYPE. Without a map, a TYPE that matches no item leaves the
// selection as it was.
BOOL CameraSource::Sync(BOOL* isIpCamera) {
  CAMERAREC* cam = ShownCamera(sel_);
  auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kInputSource));
  // Set early so the caller has an answer even when the result is FALSE; it is set again at the
  // end because SetCameraType may have changed the type.
  if (isIpCamera) *isIpCamera = cam && !IsBoardCameraType(cam->TYPE);
  if (!combo || !cam) return FALSE;
  if (deviceMapCount_ > 0) {
    // The map's device number; one beyond the list selects nothing and
    // leaves the type as stored.
    const int item = cam->WEBCAMERA_SUBTYPE;
    if (item >= 0 && item < combo->GetCount()) {
      combo->SetCurSel(item);
      SetCameraType(sel_, sel_.current, static_cast<int>(combo->GetItemData(item)));
    } else {
      combo->SetCurSel(-1);
    }
  } else {
    for (int i = 0; i < combo->GetCount(); ++i) {
      if (static_cast<int>(combo->GetItemData(i)) == cam->TYPE) {
        combo->SetCurSel(i);
        break;
      }
    }
  }
  if (isIpCamera) *isIpCamera = !IsBoardCameraType(cam->TYPE);
  return TRUE;
}

void CameraSource::SetWebcamSubtype(int value) {
  if (CAMERAREC* cam = ShownCamera(sel_)) cam->WEBCAMERA_SUBTYPE = value;
}

// Type 22 is given to the first four cameras together, or to fewer when sel_.count is below 4.
// Leaving it resets them all to type 0 before the chosen camera gets its new type. If camera 2
// goes from 22 to 5, cameras 0 to 3 become 0 and then camera 2 becomes 5; OnChange matches its
// connection record to that type afterwards.
void CameraSource::ApplyFourChannelType(int camera, int value, int oldType) {
  const int first = std::min(4, sel_.count);
  if (value == kCameraSourceFourChannelType) {
    for (int i = 0; i < first; ++i) {
      SetCameraType(sel_, i, kCameraSourceFourChannelType);
      UpdateIpRecord(i);
    }
  } else if (oldType == kCameraSourceFourChannelType) {
    for (int i = 0; i < first; ++i) {
      SetCameraType(sel_, i, 0);
      UpdateIpRecord(i);
    }
    if (value != 0) SetCameraType(sel_, camera, value);
  }
}

// Returns 0 only when it selected an item of the shown camera's type, which needs type 22 and a
// camera from 0 to 3; 1 tells OnChange to set the type itself.
int CameraSource::SelectTypeItem(int camera, int type) {
  auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kInputSource));
  if (!combo || camera < 0 || camera > 3 || type != kCameraSourceFourChannelType) return 1;
  for (int i = 0; i < combo->GetCount(); ++i) {
    if (static_cast<int>(combo->GetItemData(i)) == sel_.cameras[sel_.current].TYPE) {
      combo->SetCurSel(i);
      return 0;
    }
  }
  return 1;
}

void CameraSource::OnChange() {
  CAMERAREC* cam = ShownCamera(sel_);
  auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kInputSource));
  if (!cam || !combo) return;
  const int item = combo->GetCurSel();
  if (item < 0) return;
  const int value = static_cast<int>(combo->GetItemData(item));
  // Read before any type is written, since ApplyFourChannelType needs to know what the camera was.
  const int oldType = cam->TYPE;
  // 1.
  SetWebcamSubtype(item);
  // 2. Back on the board the picture values start from the defaults.
  if (item == 0 && oldType != value) {
    cam->Bright = cam->DBright;
    cam->Contrast = cam->DContrast;
    cam->Hue = cam->DHue;
    cam->SaturationU = cam->DSaturation;
  }
  // 3. and 4.
  ApplyFourChannelType(sel_.current, value, oldType);
  // When the camera already has type 22 and the list could show it, the type is not set again.
  // Otherwise the chosen type is written here, for instance for a camera beyond the first four.
  if (!(cam->TYPE == kCameraSourceFourChannelType && SelectTypeItem(sel_.current, cam->TYPE) == 0)) {
    SetCameraType(sel_, sel_.current, value);
  }
  // 5. and 6.
  UpdateIpRecord(sel_.current);
  ReloadCameraEx(sel_.current);
  if (IsBoardCameraType(cam->TYPE)) {
    // 7.
    if (host_.ShownView() == 1) RefreshResolutionList(TRUE);
    if (auto* resolution = static_cast<CComboBox*>(ui_.Get(camera_ids::kResolution))) resolution->SetCurSel(-1);
    cam->Web_Resolution = 0;
    host_.OnResolution(0);
    SetQualitySlider(sel_.current, TRUE);
    ui_.Enable(camera_ids::kSound, TRUE);
  } else {
    // 8.
    RefreshResolutionList(TRUE);
    const int format = IpLibraryOf(sources_) ? IpLibraryOf(sources_)->GetDefaultOutputFormat(cam->TYPE) : 0;
    // The type's default format replaces the stored one that ReloadCameraEx has just read; it is 0
    // without the IP library.
    if (cam->pCameraEx) cam->pCameraEx->OUTPUT_FORMAT = format;
    if (auto* resolution = ui_.As<CComboBox>(camera_ids::kResolution); resolution && resolution->GetCount() > 0) {
      resolution->SetCurSel(0);
      host_.OnResolution(static_cast<int>(resolution->GetItemData(0)));
    }
    SetQualitySlider(sel_.current, TRUE);
    cam->UseSound = -1;
    ui_.SelectItem(camera_ids::kSound, 0);
    ui_.Enable(camera_ids::kSound, FALSE);
    if (format == kFormatNoQuality) cam->SaveSpeedCtrl = 0;
    ShowStoreOptions(format != kFormatNoQuality, format != kFormatNoQuality);
  }
}

// Keeps the rule that a camera has a connection record exactly when its type is not a board type,
// so it must run after a type change. Moving between two IP types keeps the existing record; going
// back to the board frees it, and pointers taken to it before are then invalid.
void CameraSource::UpdateIpRecord(int camera) {
  if (!sel_.cameras || camera < 0 || camera >= sel_.count) return;
  CAMERAREC& cam = sel_.cameras[camera];
  if (!IsBoardCameraType(cam.TYPE)) {
    if (!cam.pCameraEx) cam.pCameraEx = new CAMERAEXREC{};
  } else {
    delete cam.pCameraEx;
    cam.pCameraEx = nullptr;
  }
}

void CameraSource::ReloadCameraEx(int camera) {
  if (!sel_.cameras || camera < 0 || camera >= sel_.count || !sel_.cameras[camera].pCameraEx) return;
  CAMERAEXREC& ex = *sel_.cameras[camera].pCameraEx;
  corvane::CameraExSection::Load how;
  // The IP camera page never stores the audio source; the page's own stays.
  how.audioSource = false;
  // The IP camera page stores the operator's codec choice here; the IP
  // library's default only stands in for a choice never stored.
  how.outputFormatDefault = IpLibraryOf(sources_) ? IpLibraryOf(sources_)->GetDefaultOutputFormat(sel_.cameras[camera].TYPE) : 0;
  // By name in the Windows directory, whatever the program mode.
  corvane::CameraExSection("Tobrin.dat", camera).LoadRecord(ex, how);
}

void CameraSource::RefreshResolutionList(BOOL refill) {
  auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kResolution));
  CAMERAREC* cam = ShownCamera(sel_);
  if (!cam) return;
  if (combo && refill) FillResolutionList(combo, *cam);
  if (settings_.GetUseFtp() == 1) {
    ui_.Enable(camera_ids::kFtpUpload, TRUE);
    ui_.SetCheck(camera_ids::kFtpUpload, cam->USE_FTP_UPLOAD != 0);
  } else {
    ui_.Enable(camera_ids::kFtpUpload, FALSE);
  }
  host_.UpdateIvaControls();
}

void CameraSource::FillResolutionList(CComboBox* combo, const CAMERAREC& cam) {
  // This drops the selection too, and nothing here selects a new item; that is left to the caller.
  combo->ResetContent();
  char text[64];
  if (!IsBoardCameraType(cam.TYPE)) {
    if (!IpLibraryOf(sources_)) return;
    const int count = IpLibraryOf(sources_)->GetResolutionRangeByType(cam.TYPE, -1);
    for (int i = 0; i < count; ++i) {
      int width = 0, height = 0;
      const int value = IpLibraryOf(sources_)->GetResolutionValueByType(cam.TYPE, -1, i, &width, &height);
      if (value < 0) continue;  // no value: no item, and no other item touched
      std::snprintf(text, sizeof text, "%d*%d", width, height);
      AddItem(combo, text, value);
    }
    return;
  }
  int values[5] = {-1, -1, -1, -1, -1};
  int strings[5] = {};
  settings_.GetEnableResolutions(theApp.m_nVideoSort, 5, values, strings);
  for (int i = 0; i < 5; ++i) {
    // The first value outside 0 to 27 ends the list, which also keeps the table lookup in range. A
    // value of 10 without a text gives "704*480" with code 4.
    if (values[i] < 0 || values[i] > 27) break;
    const BoardResolution& r = kBoardResolutions[values[i]];
    if (strings[i] > 0) {
      std::snprintf(text, sizeof text, "%s", SkinText(strings[i]));
    } else {
      std::snprintf(text, sizeof text, "%d*%d", r.width, r.height);
    }
    AddItem(combo, text, r.code);
  }
}

// Shows the quality on the scale of the camera's type: 0 to 9 for the board, 0 to 90 for IP
// cameras. An IP format without quality shows a fixed 5 with slider and field disabled.
void CameraSource::SetQualitySlider(int camera, BOOL useDefault) {
  auto* slider = static_cast<CSkinSlider*>(ui_.Get(camera_ids::kCompressSlider));
  if (!slider || !sel_.cameras || camera < 0 || camera >= sel_.count) return;
  CAMERAREC& cam = sel_.cameras[camera];
  int value;
  BOOL enable = TRUE;
  if (IsBoardCameraType(cam.TYPE)) {
    slider->SetRange(0, 9, TRUE);
    value = useDefault ? kBoardDefaultQuality : cam.COMPRESS_RATE;
  } else if (IpLibraryOf(sources_) && IpLibraryOf(sources_)->GetDefaultOutputFormat(cam.TYPE) == kFormatNoQuality) {
    slider->SetRange(0, 9, TRUE);
    value = kBoardDefaultQuality;
    enable = FALSE;
  } else {
    slider->SetRange(0, 90, TRUE);
    value = useDefault ? kIpDefaultQuality : cam.WEB_COMPRESS_RATE;
  }
  // The range is set before the position, which is read against it. For a stored board value this
  // place is provisional: a rate of 7 stays 7 in the field, and the slider then moves to 6.
  slider->SetPos(value);
  slider->EnableWindow(enable);
  if (CWnd* edit = ui_.Get(camera_ids::kCompressEdit)) {
    // A stored value is shown as it is, also one beyond the slider's range:
    // the field's change handler, which stores what it reads, waits, so
    // only the operator's edit or slider move stores a quality again. The
    // defaults of a new camera type are stored through it.
    const BOOL filling = ui_.SetFilling(ui_.IsFilling() || !useDefault);
    corvane::controls::SetNumberOf(edit, value);
    ui_.SetFilling(filling);
    // The slider stands where the field's handler puts it for this value.
    if (!useDefault && enable && IsBoardCameraType(cam.TYPE)) slider->SetPos(value - 1);
    edit->EnableWindow(enable);
  }
}

// enableQuality can only enable the quality controls, and only in the login and local setup modes;
// FALSE leaves them as they are. Disabling them is SetQualitySlider's work.
void CameraSource::ShowStoreOptions(BOOL show, BOOL enableQuality) {
  for (UINT id : kStoreOptionControls) {
    if (CWnd* c = ui_.Get(id)) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  const int mode = theApp.m_nProgramMode;
  if ((mode == kModeLoginSetup || mode == kModeLocalSetup) && enableQuality) {
    ui_.Enable(camera_ids::kCompressSlider, TRUE);
    ui_.Enable(camera_ids::kCompressEdit, TRUE);
  }
}

}  // namespace corvane::camera
