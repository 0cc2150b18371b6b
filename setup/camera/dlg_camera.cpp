#include "setup/camera/dlg_camera.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/debug_output.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera_colours.h"
#include "setup/camera/dlg_camera_motion.h"
#include "setup/camera/dlg_camera_options.h"
#include "setup/camera/dlg_camera_popups.h"
#include "setup/camera/dlg_camera_save.h"
#include "setup/camera/dlg_camera_source.h"
#include "setup/camera/dlg_camera_values.h"
#include "setup/camera/dlg_camera_views.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/wait_cursor.h"

using corvane::camera::preview::kPreviewActionMessage;
using corvane::camera::preview::PreviewAction;
namespace page = corvane::camera;

namespace {

const bool registered = RegisterPageMaker<CDlgCamera>(kPageTypeCamera);

constexpr int kCameraMaxCameras = 32;
constexpr DWORD kSelectionSettleMs = 100;
constexpr DWORD kChangeLogDelayMs = 100;
constexpr int kTextViewRefused = 588;
constexpr COLORREF kMotionMark = 0xFF0000;
constexpr DWORD kAllCorners = 15;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCamera, CDlgPage)
  ON_WM_DESTROY()
  ON_WM_HSCROLL()
  ON_WM_TIMER()
  ON_MESSAGE(kPreviewActionMessage, &CDlgCamera::OnPreviewAction)
  ON_MESSAGE(kRemoteProgressMessage, &CDlgCamera::OnRemoteProgress)
END_MESSAGE_MAP()

CDlgCamera::CDlgCamera() : CDlgPage(nullptr, kDragsByBody | kIgnoresEndKeys | kPaintsWholeBody) { m_Controls.Own(m_State.cameraButtons, camera_ids::kFirstCameraButton); }

CDlgCamera::~CDlgCamera() {
  // A page deleted with its window still there (the frame replaces it) gets
  // no WM_DESTROY of its own: its controls go here, after the preview is
  // no longer shared with the picture callbacks.
  Sources().Sink().Share(nullptr);
  DestroyControls();
  Sources().SharedMemory().FreeBuffers();
  Sources().Release();
}

int CDlgCamera::SaveFrameItem(int value) { return page::SaveFrameItem(value); }

CWnd* CDlgCamera::GetCameraButton(int index) const {
  return index >= 0 && index < kCameraMaxCameras ? m_State.cameraButtons[index] : nullptr;
}

void CDlgCamera::EnableListControls(BOOL enable) { page::EnableListControls(m_State, enable); }
int CDlgCamera::OnMotionTest() { return page::OnMotionTest(m_State); }
BOOL CDlgCamera::SendImageSettingsToCaller() { return page::SendImageSettingsToCaller(m_State); }
void CDlgCamera::ReloadCameraEx(int camera) { page::ReloadCameraEx(m_State, camera); }
BOOL CDlgCamera::ShareFirstCamerasAddress(int camera, int type) {
  return page::ShareFirstCamerasAddress(m_State, camera, type);
}
void CDlgCamera::UpdateIpRecord(int camera) { page::UpdateIpRecord(m_State, camera); }

BOOL CDlgCamera::OnInitDialog() {
  page::CameraPageState& s = m_State;
  // 1. Settings holder, program folder, system settings.
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  m_ConfigData.LoadSystem();
  // 2. Every camera; the tables hold 32 whatever the count says.
  s.sel.count = std::clamp(m_ConfigData.GetChannelCount(), 0, kCameraMaxCameras);
  for (int i = 0; i < s.sel.count; ++i) m_ConfigData.LoadCamera(i, 0, theApp.m_nVideoSort);
  // 3. The IP camera library (and with it the discovery library) bound
  // while the page lives.
  m_ConfigData.ReadBoardOverlay();
  s.hybridUse = m_ConfigData.GetHybridUse() == 1;
  if (s.hybridUse) Sources().Ip().Open();
  // 4.
  TakePageSkin();
  // 5. Without the IP camera library every camera counts as a board
  // camera, unless the recorder is set up for IP cameras: then the records
  // stay as loaded, so that saving writes them back unchanged.
  if (theApp.m_nProgramMode != kModeRemoteSetup) {
    if (!s.hybridUse) m_ConfigData.ResetCameraTypes(s.IpLibrary() != nullptr);
    s.imageFormat = m_ConfigData.GetImageFormat();
  } else {
    s.imageFormat = 0;
  }
  s.soundUse = corvane::camera_page_settings::LoadSoundUse(m_ConfigData.GetPath()) != 0;
  s.webcamAllowCount = corvane::camera_page_settings::LoadWebcamAllowCount(m_ConfigData.GetPath());
  // 6.
  s.sel.cameras = m_ConfigData.GetCameraData();
  s.ptz = m_ConfigData.GetPtzData();
  CreateControls();
  // 7.
  Sources().Ip().Prepare();
  Sources().Begin(GetPreview());
  // 8.
  s.view = 1;
  page::RefreshView(s, 0);
  SelectCamera(0, 1);
  page::CheckImageRadios(s);
  // 9.
  if (!s.soundUse && s.sel.cameras) {
    for (int i = 0; i < s.sel.count; ++i) s.sel.cameras[i].UseSound = -1;
  }
  return TRUE;
}

void CDlgCamera::OnDestroy() {
  OutputDebugString(" CDlgCamera::OnDestroy 2 ");
  Sources().End();
  // The picture callbacks stop drawing into the preview before it goes.
  Sources().Sink().Share(nullptr);
  DestroyControls();
  Sources().SharedMemory().FreeBuffers();
  Sources().Sink().DeleteDetector();
  CDialog::OnDestroy();
  OutputDebugString(" CDlgCamera::OnDestroy 1 ");
}

void CDlgCamera::OnCameraButton(int index) {
  page::CameraPageState& s = m_State;
  if (index == s.sel.current || index < 0 || index >= s.sel.count) return;
  if (s.view == 3) Sources().LeaveView3();
  SelectCamera(index, 0);
  page::CheckImageRadios(s);
  if (s.view == 3) {
    Sources().EnterView3();
    // The channels of other recorders stopped with the rest; they start
    // again on the client that view 3 made.
    if (s.IsLocalMode()) Sources().Network().Start();
  }
  Sources().Sink().ArmNoPictureTimer(index);
}

void CDlgCamera::OnViewButton(int view) {
  page::CameraPageState& s = m_State;
  if (view < 1 || view > 3 || view == s.view) return;
  corvane::WaitCursor wait;
  // The skin may leave a view's module out (a reduced product).
  const int module = Vizedod_49(static_cast<int>(camera_ids::kView1) + view - 1, 0);
  if (Vizedod_48(module, 0) < 1) {
    AfxMessageBox(SkinText(kTextViewRefused));
    page::CheckImageRadios(s);
    return;
  }
  s.previousView = s.view;
  s.view = view;
  theApp.m_nCameraHintState = view == 3 ? 2 : 1;
  page::EnableViewRadios(s, FALSE);
  if (view == 3) Sources().EnterView3();
  if (s.previousView == 3) Sources().LeaveView3();
  CreateControls();
  SelectCamera(s.sel.current, 1);
  if (view == 3) {
    Sources().EnterView3Laid();
  } else if (s.previousView == 3) {
    Sources().Sink().StopWorker();
  }
  // Checked once they are enabled again: a radio checks its group through
  // the usable members only.
  page::EnableViewRadios(s, TRUE);
  page::CheckImageRadios(s);
  // The frame's other sections stay closed while the preview runs.
  page::EnableFrameButtons(s, view != 3);
  if (view == 3) {
    OnCommand(MAKEWPARAM(camera_ids::kPtzUse, BN_CLICKED), 0);
    OnCommand(MAKEWPARAM(camera_ids::kMotionEvent, BN_CLICKED), 0);
  }
}

void CDlgCamera::SelectCamera(int index, int initial) {
  page::CameraPageState& s = m_State;
  if (!s.sel.cameras || index < 0 || index >= s.sel.count) return;
  CAMERAREC* cameras = s.sel.cameras;
  {
    std::lock_guard lock(s.sel.lock);
    const bool buttonInView3 =
        initial == 0 && s.view == 3 && (s.previousView == 1 || s.previousView == 2 || s.previousView == 0);
    const bool leftView3 = initial == 1 && s.previousView == 3 && (s.view == 1 || s.view == 2);
    if (buttonInView3 || leftView3) page::TakeBackAreas(s);
    s.sel.previous = s.sel.current;
    s.sel.current = index;
    s.cameraChanged = TRUE;
    CPreviewWnd* preview = GetPreview();
    Sources().SelectCamera(index);
    if (preview) preview->SetCameraType(cameras[index].TYPE);
    if (auto* slider = s.ui.As<CSkinSlider>(camera_ids::kCompressSlider)) {
      if (IsBoardCameraType(cameras[index].TYPE) != IsBoardCameraType(cameras[s.sel.previous].TYPE) ||
          initial == 1) {
        slider->SetRange(0, IsBoardCameraType(cameras[index].TYPE) ? 9 : 90, TRUE);
      }
    }
    if (auto* test = s.ui.As<CButton>(camera_ids::kMotionTest)) {
      test->SetCheck(BST_UNCHECKED);
      // A picture the preview is drawing of the old camera ends first.
      Sleep(kSelectionSettleMs);
      if (!IsBoardCameraType(cameras[index].TYPE) && preview) {
        Sources().Sink().SetAnalyseMotion(false);
        preview->SetDisplayFlag(kPreviewMotionTest, FALSE);
        preview->SetDisplayFlag(kPreviewMotionRegions, FALSE);
      }
      if (preview) {
        CMotionDetector* detector = Sources().Sink().Detector(preview);
        preview->SetDetector(detector);
        detector->SetSettings(&cameras[index]);
        const CAMERAREC& cam = cameras[index];
        page::GiveMotionAreas(s, cam.MD_Compare);
        std::vector<RECT> masks;
        for (int i = 0; i < std::clamp(cam.MASK_RCount, 0, kMaxMaskAreas); ++i) {
          masks.push_back({cam.MASK_POS[i].left, cam.MASK_POS[i].top, cam.MASK_POS[i].right, cam.MASK_POS[i].bottom});
        }
        RECT drawn[CPreviewWnd::kDrawnMaskRects] = {};
        for (int i = 0; i < std::clamp(cam.MASK_Count, 0, kMaxMaskRects); ++i) {
          drawn[i] = {cam.Mask_Rect[i].left, cam.Mask_Rect[i].top, cam.Mask_Rect[i].right, cam.Mask_Rect[i].bottom};
        }
        preview->SetMaskArea(cam.MASK_Count, drawn, static_cast<int>(masks.size()), masks.data(), TRUE);
      }
    }
  }
  char title[32];
  std::snprintf(title, sizeof title, "Camera %d", index + 1);
  s.ui.SetText(camera_ids::kTitle, title);
  page::RefreshView(s, index);
  if (s.view == 3) Sources().ShowCamera(index);
  if (!cameras[index].USE) {
    if (CPreviewWnd* preview = GetPreview()) preview->ShowColour(RGB(255, 255, 255));
  }
  page::SetQualitySlider(s, index, FALSE);
  page::ApplyProgramMode(s);
  if (s.view == 3) page::EnableByCameraType(s);
}

BOOL CDlgCamera::OnCommand(WPARAM wParam, LPARAM lParam) {
  page::CameraPageState& s = m_State;
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    if (id >= camera_ids::kFirstCameraButton && id <= camera_ids::kLastCameraButton) {
      OnCameraButton(static_cast<int>(id - camera_ids::kFirstCameraButton));
      return TRUE;
    }
    if (id >= camera_ids::kView1 && id <= camera_ids::kView3) {
      OnViewButton(static_cast<int>(id - camera_ids::kView1) + 1);
      return TRUE;
    }
    if (id == camera_ids::kListPanel) {
      page::ShowListPanel(s, this);
      return TRUE;
    }
    if (id == camera_ids::kPtzSettings) {
      page::OnPtzSettings(s);
      return TRUE;
    }
  }
  if (!s.Current() || s.filling) return CDlgPage::OnCommand(wParam, lParam);
  if (page::OnValueCommand(s, id, code)) return TRUE;
  if (code == BN_CLICKED) {
    switch (id) {
      case camera_ids::kCopyToAll: page::CopyToAll(s); return TRUE;
      case camera_ids::kApply: page::Apply(s); return TRUE;
      case camera_ids::kOk: OnOK(); return TRUE;
      default: break;
    }
  }
  return CDlgPage::OnCommand(wParam, lParam);
}

BOOL CDlgCamera::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  page::OnScheduleNotify(m_State, lParam);
  return CDlgPage::OnNotify(wParam, lParam, pResult);
}

void CDlgCamera::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar) {
  page::OnSlider(m_State, nSBCode, pScrollBar);
}

LRESULT CDlgCamera::OnPreviewAction(WPARAM wParam, LPARAM lParam) {
  CPreviewWnd* preview = GetPreview();
  switch (static_cast<PreviewAction>(wParam)) {
    case PreviewAction::kKillNoPictureTimer: KillTimer(corvane::camera::preview::kNoPictureTimer); break;
    case PreviewAction::kBackground:
      if (preview) preview->ShowBackground();
      break;
    case PreviewAction::kNoVideo:
      if (preview) preview->ShowColour(0xFF0000);
      break;
    case PreviewAction::kStatus:
      Sources().Sink().ShowStatus(preview, static_cast<int>(lParam >> 8), static_cast<int>(lParam & 0xFF));
      break;
    case PreviewAction::kMotion:
      Sources().Sink().ShowMotion(preview, m_State.ui.IsChecked(camera_ids::kShowMasks), lParam != 0);
      break;
    case PreviewAction::kWorkerState: page::ApplyWorkerState(m_State, lParam != 0); break;
    case PreviewAction::kColours: page::ShowAnsweredColours(m_State); break;
    case PreviewAction::kSiteConnected: Sources().Network().OnSiteConnected(); break;
  }
  return 0;
}

LRESULT CDlgCamera::OnRemoteProgress(WPARAM wParam, LPARAM lParam) {
  CPreviewWnd* preview = GetPreview();
  if (!preview || static_cast<int>(wParam) != m_State.sel.current || m_State.view != 3) return 0;
  preview->SetCornerText(lParam != 0, kMotionMark, kAllCorners);
  preview->Invalidate(FALSE);
  return 0;
}

void CDlgCamera::OnTimer(UINT_PTR nIDEvent) {
  Sources().OnTimer(nIDEvent, GetPreview());
  CDlgPage::OnTimer(nIDEvent);
}

void CDlgCamera::OnOK() {
  Sources().Sink().StopWorker();
  if (!page::SaveAll(m_State)) return;  // stays open
  page::StopPreviewForClose(m_State);
  WaitWithMessages(kChangeLogDelayMs);
  page::WriteChangeLog(m_State);
  EndDialog(1);
}

void CDlgCamera::OnCancel() {
  Sources().Sink().StopWorker();
  page::StopPreviewForClose(m_State);
  if (m_State.applied) {
    WaitWithMessages(kChangeLogDelayMs);
    page::WriteChangeLog(m_State);
  }
  EndDialog(2);
}
