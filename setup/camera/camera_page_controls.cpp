/*
 * Reads and sets the camera page's controls by id, and answers questions about the camera
 * selection the page shares with the preview. Each typed access goes through As, which casts
 * without checking the class, so an id has to belong to a control of the type asked for. Of the
 * functions on the selection only SetCameraType takes its lock; the others read the records
 * without it.
 */
#include "setup/camera/camera_page_controls.h"

#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/number_text.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/dlg_page.h"

namespace corvane::camera {

CWnd* CameraControls::Get(UINT id) const { return page_.GetControl(id); }

void CameraControls::SetCheck(UINT id, BOOL on) const {
  if (auto* b = As<CButton>(id)) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CameraControls::IsChecked(UINT id) const {
  auto* b = As<CButton>(id);
  return b && b->GetCheck() == BST_CHECKED;
}

void CameraControls::SelectItem(UINT id, int item) const {
  if (auto* combo = As<CComboBox>(id)) combo->SetCurSel(item >= 0 && item < combo->GetCount() ? item : -1);
}

int CameraControls::ChosenItem(UINT id) const {
  auto* combo = As<CComboBox>(id);
  return combo ? combo->GetCurSel() : -1;
}

void CameraControls::SetSlider(UINT id, int pos) const {
  if (auto* s = As<CSkinSlider>(id)) s->SetPos(pos);
  // Readout ids run two apart in slider order: the slider at kBright + 1 shows its number in
  // kFirstReadout + 2. Ids outside the range have no readout.
  if (id >= camera_ids::kBright && id <= camera_ids::kPercent) {
    corvane::controls::SetNumberOf(Get(camera_ids::kFirstReadout + 2 * (id - camera_ids::kBright)), pos);
  }
}

void CameraControls::Enable(UINT id, BOOL enable) const {
  if (CWnd* c = Get(id)) c->EnableWindow(enable);
}

void CameraControls::SetText(UINT id, const char* text) const {
  if (CWnd* c = Get(id)) c->SetWindowText(text);
}

CPreviewWnd* CameraControls::Preview() const { return As<CPreviewWnd>(camera_ids::kPreview); }

CAMERAREC* ShownCamera(const preview::CameraSelection& sel) {
  return sel.cameras ? &sel.cameras[sel.current] : nullptr;
}

BOOL IsIpCameraShown(const preview::CameraSelection& sel) {
  return sel.cameras && !IsBoardCameraType(sel.cameras[sel.current].TYPE);
}

void SetCameraType(preview::CameraSelection& sel, int camera, int type) {
  std::lock_guard lock(sel.lock);
  // A camera index outside 0 to count - 1, or records not loaded yet, leaves everything as it is.
  if (sel.cameras && camera >= 0 && camera < sel.count) sel.cameras[camera].TYPE = type;
}

CPloverinDll* IpLibraryOf(preview::PreviewSources& sources) { return sources.Ip().Library(); }

BOOL IsLocalMode() {
  return theApp.m_nProgramMode == kModeLoginSetup || theApp.m_nProgramMode == kModeLocalSetup;
}

}  // namespace corvane::camera
