// The camera page's popups: the camera list panel, the PTZ settings, the
// event actions, the holidays and the input type's settings.
#include "setup/camera/dlg_camera_popups.h"

#include <cstdio>

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/dlg_camera_file.h"
#include "setup/camera/dlg_ip_camera.h"
#include "setup/camera/dlg_ptz_setup.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/popup_registry.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera {
namespace {

// While the panel is open nothing may save the page or leave it.
constexpr UINT kListLockedControls[] = {camera_ids::kView2, camera_ids::kView3, camera_ids::kCopyToAll, camera_ids::kOk,
                                        camera_ids::kApply};

// Event kinds of the action popup.
constexpr int kLossEventKind = 2;
// Motion and camera-move events both pass kind 3. The records differ in the sub kind, -1 for
// motion and 6 for a camera move, and in the FTP value.
constexpr int kCameraEventKind = 3;
constexpr int kIvaEventKind = 8;
constexpr int kCameraMoveSubKind = 6;
constexpr int kFileSourceType = 4;

// The popup on `action` with the application's relay outputs; it edits
// a copy and commits it into `action` on OK.
void RunEventActions(EVENTACTION* action, int kind, int useEmail, int useFtp, int relayOption, int subKind) {
  // A camera without a record for this event opens no popup, since there would be nothing to
  // commit into on OK.
  if (!action) return;
  PopupRecords records;
  records.nRelayCount = theApp.m_nRelayCount;
  // The callers pass a comparison result here, so it is 0 or 1. The FTP value is the raw setting
  // or -1, and the relay option and sub kind are -1 where a caller sets none.
  records.nUseEmail = useEmail;
  records.nUseFtp = useFtp;
  records.pAction = action;
  records.nRelayOption = relayOption;
  records.nSubKind = subKind;
  records.nEventKind = kind;
  OpenPopup(PopupName::kEventAction, records);
}

}  // namespace

CameraPopups::CameraPopups(CameraControls& ui, preview::CameraSelection& sel, preview::PreviewSources& sources,
                           CConfigData& settings, CameraPopupsHost& host)
    : ui_(ui), sel_(sel), sources_(sources), settings_(settings), host_(host) {}

CameraPopups::~CameraPopups() = default;

void CameraPopups::ShowListPanel() {
  // Made at the first use and kept after the panel closes, so later openings reuse the same
  // object.
  if (!listPanel_) listPanel_ = std::make_unique<CDlgCameraListPanel>();
  if (listPanel_->IsOpen()) return;
  // The controls are locked once Open has succeeded. Locking them first would leave the page stuck
  // after a failed Open, because the unlocking comes from OnListPanelClosed.
  if (listPanel_->Open(this)) EnableListControls(FALSE);
}

void CameraPopups::OnListPanelClosed() { EnableListControls(TRUE); }

void CameraPopups::EnableListControls(BOOL enable) {
  for (UINT id : kListLockedControls) ui_.Enable(id, enable);
  if (CWnd* close = host_.CloseButton()) close->EnableWindow(enable);
  ui_.Enable(camera_ids::kLossEvent, enable);
  // Unlocking does not simply enable the button: it follows the loss check box. With the box
  // unchecked, closing the panel leaves the button disabled.
  ui_.Enable(camera_ids::kLossActions, enable && ui_.IsChecked(camera_ids::kLossEvent));
}

void CameraPopups::OnPtzSettings() {
  PTZREC* ptz = host_.PtzRecords();
  // The PTZ and camera arrays are parallel, so this one range check covers both uses of the index
  // below.
  if (!sel_.cameras || !ptz || sel_.current < 0 || sel_.current >= sel_.count) return;
  auto* popup = new CDlgPtzSetup;
  popup->SetCamera(&ptz[sel_.current], sel_.cameras[sel_.current].TYPE, sel_.current);
  popup->DoModal();
  delete popup;
}

void CameraPopups::OnLossActions() {
  if (CAMERAREC* cam = ShownCamera(sel_)) {
    // A mail setting other than exactly 1 counts as off. Loss events pass -1 for FTP whatever the
    // settings say.
    RunEventActions(cam->pLossAction, kLossEventKind, settings_.GetUseEmail() == 1, -1, -1, -1);
  }
}

void CameraPopups::OnMotionActions() {
  if (CAMERAREC* cam = ShownCamera(sel_)) {
    CConfigData& settings = settings_;
    RunEventActions(cam->pMotionAction, kCameraEventKind, settings.GetUseEmail() == 1, settings.GetUseFtp(), 1, -1);
  }
}

void CameraPopups::OnCameraMoveActions() {
  if (CAMERAREC* cam = ShownCamera(sel_)) {
    RunEventActions(cam->pCameraMoveAction, kCameraEventKind, settings_.GetUseEmail() == 1, -1, 1,
                    kCameraMoveSubKind);
  }
}

void CameraPopups::OnIvaActions() {
  if (CAMERAREC* cam = ShownCamera(sel_)) {
    CConfigData& settings = settings_;
    RunEventActions(cam->pIvaAction, kIvaEventKind, settings.GetUseEmail() == 1, settings.GetUseFtp(), -1, -1);
  }
}

void CameraPopups::OnHolidays() {
  CAMERAREC* cam = ShownCamera(sel_);
  if (!cam) return;
  PopupRecords records;
  records.pCamera = cam;
  records.nSensorCount = theApp.m_nSensorCount;
  OpenPopup(PopupName::kHoliday, records);
}

void CameraPopups::OnInputTypeSettings() {
  CAMERAREC* cam = ShownCamera(sel_);
  auto* combo = static_cast<CComboBox*>(ui_.Get(camera_ids::kInputSource));
  // GetCurSel gives -1 without a choice, and then there is no item whose data could name a type.
  if (!cam || !combo || combo->GetCurSel() < 0) return;
  // The type is the item's data, not its position, so the order of the list does not matter here.
  const int type = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
  const bool ipPage = type != kFileSourceType;
  INT_PTR result;
  if (!ipPage) {
    auto* popup = new CDlgCameraFile;
    popup->SetContext(sel_.count, theApp.m_nProgramMode);
    popup->SetCameraRecord(cam);
    result = popup->DoModal();
    delete popup;
  } else {
    auto* popup = new CDlgIpCamera;
    popup->SetCameraRecord(cam);
    popup->SetChannel(sel_.current);
    if (IpLibraryOf(sources_)) popup->SetDefaultCodec(IpLibraryOf(sources_)->GetDefaultCodec(type));
    result = popup->DoModal();
    delete popup;
    // The IP camera page writes into the file: what it stored is taken into
    // the page's record, so that Apply does not write the old values back.
    host_.ReloadCameraEx(sel_.current);
    if (result == IDOK) {
      cam->Web_Resolution =
          corvane::camera_page_settings::LoadWebResolution("Tobrin.dat", sel_.current, cam->Web_Resolution);
      // A refused address is only reported. The result stays IDOK, so the reset to the board below
      // does not run.
      if (!host_.ShareFirstCamerasAddress(sel_.current, type)) {
        AfxMessageBox(SkinText(camera_ids::kTextSettingsNotSaved));
      }
    }
  }
  // Cancelling with an address in KEY1 keeps the chosen type; cancelling with KEY1 empty, or with
  // no connection record, goes back to type 0. After the IP page the record has been reloaded by
  // now, so an address stored before a cancel still counts.
  if (result != IDOK && (!cam->pCameraEx || cam->pCameraEx->KEY1[0] == '\0')) {
    ui_.SelectItem(camera_ids::kInputSource, 0);
    SetCameraType(sel_, sel_.current, 0);
    cam->WEBCAMERA_SUBTYPE = 0;
    if (ipPage) host_.OnInputSourceChange();
  }
}

}  // namespace corvane::camera
