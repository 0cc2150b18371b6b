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

void CDlgCamera::OnListPanelClosed() { page::EnableListControls(m_State, TRUE); }
void CDlgCamera::TakeBackAreas() { page::TakeBackAreas(m_State); }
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

namespace {

using page::CameraPageState;

// Adapters from the helpers' handlers to a row's.
template <void (*Handler)(CameraPageState&)>
BOOL Run(CDlgCamera&, CameraPageState& s, UINT) {
  Handler(s);
  return TRUE;
}
template <void (*Handler)(CameraPageState&, UINT)>
BOOL RunWithId(CDlgCamera&, CameraPageState& s, UINT id) {
  Handler(s, id);
  return TRUE;
}
template <void (*Handler)(CameraPageState&, int)>
BOOL RunWithMode(CDlgCamera&, CameraPageState& s, UINT id) {
  Handler(s, id == camera_ids::kCompareWhole ? page::kCompareWholePicture : page::kCompareInAreas);
  return TRUE;
}
template <int (*Handler)(CameraPageState&)>
BOOL RunCounted(CDlgCamera&, CameraPageState& s, UINT) {
  Handler(s);
  return TRUE;
}

}  // namespace

// The first row that has the command runs it.
const CDlgCamera::Command CDlgCamera::kCommands[] = {
    {camera_ids::kFirstCameraButton, camera_ids::kLastCameraButton, BN_CLICKED, false,
     [](CDlgCamera& p, CameraPageState&, UINT id) {
       p.OnCameraButton(static_cast<int>(id - camera_ids::kFirstCameraButton));
       return TRUE;
     }},
    {camera_ids::kView1, camera_ids::kView3, BN_CLICKED, false,
     [](CDlgCamera& p, CameraPageState&, UINT id) {
       p.OnViewButton(static_cast<int>(id - camera_ids::kView1) + 1);
       return TRUE;
     }},
    {camera_ids::kListPanel, camera_ids::kListPanel, BN_CLICKED, false,
     [](CDlgCamera& p, CameraPageState& s, UINT) {
       page::ShowListPanel(s, p);
       return TRUE;
     }},
    {camera_ids::kPtzSettings, camera_ids::kPtzSettings, BN_CLICKED, false, Run<page::OnPtzSettings>},
    // Options.
    {camera_ids::kCameraMoveLevel, camera_ids::kCameraMoveLevel, CBN_SELCHANGE, true, Run<page::OnCameraMoveLevel>},
    {camera_ids::kPictureModeOn, camera_ids::kPictureModeOn, BN_CLICKED, true, RunWithId<page::OnPictureMode>},
    {camera_ids::kPictureModeOff, camera_ids::kPictureModeOff, BN_CLICKED, true, RunWithId<page::OnPictureMode>},
    {camera_ids::kCameraMoveCheck, camera_ids::kCameraMoveCheck, BN_CLICKED, true, Run<page::OnCameraMoveCheck>},
    {camera_ids::kAreaAction, camera_ids::kAreaAction, BN_CLICKED, true, Run<page::OnClearMasks>},
    {camera_ids::kFtpUpload, camera_ids::kFtpUpload, BN_CLICKED, true, RunWithId<page::OnRecordCheck>},
    {camera_ids::kIvaLive, camera_ids::kIvaLive, BN_CLICKED, true, Run<page::OnIvaLive>},
    {camera_ids::kLossActions, camera_ids::kLossActions, BN_CLICKED, true, Run<page::OnLossActions>},
    {camera_ids::kMotionActions, camera_ids::kMotionActions, BN_CLICKED, true, Run<page::OnMotionActions>},
    {camera_ids::kCameraMoveActions, camera_ids::kCameraMoveActions, BN_CLICKED, true, Run<page::OnCameraMoveActions>},
    {camera_ids::kIvaActions, camera_ids::kIvaActions, BN_CLICKED, true, Run<page::OnIvaActions>},
    {camera_ids::kHolidays, camera_ids::kHolidays, BN_CLICKED, true, Run<page::OnHolidays>},
    {camera_ids::kInputTypeSettings, camera_ids::kInputTypeSettings, BN_CLICKED, true, Run<page::OnInputTypeSettings>},
    // Values of the record.
    {camera_ids::kUse, camera_ids::kUse, BN_CLICKED, true, Run<page::OnUseChange>},
    {camera_ids::kStoreImageOnly, camera_ids::kStoreImageOnly, BN_CLICKED, true, RunWithId<page::OnRecordCheck>},
    {camera_ids::kStoreImageOnlyTv, camera_ids::kStoreImageOnlyTv, BN_CLICKED, true, RunWithId<page::OnRecordCheck>},
    {camera_ids::kStoreImageOnlyNetwork, camera_ids::kStoreImageOnlyNetwork, BN_CLICKED, true,
     RunWithId<page::OnRecordCheck>},
    {camera_ids::kLossEvent, camera_ids::kLossEvent, BN_CLICKED, true, RunWithId<page::OnRecordCheck>},
    {camera_ids::kSpeedOff, camera_ids::kSpeedOff, BN_CLICKED, true, RunWithId<page::OnSpeedRadio>},
    {camera_ids::kSpeedOn, camera_ids::kSpeedOn, BN_CLICKED, true, RunWithId<page::OnSpeedRadio>},
    {camera_ids::kMotionEvent, camera_ids::kMotionEvent, BN_CLICKED, true, RunWithId<page::OnRecordCheck>},
    {camera_ids::kPtzUse, camera_ids::kPtzUse, BN_CLICKED, true, Run<page::OnPtzUse>},
    {camera_ids::kShowMasks, camera_ids::kShowMasks, BN_CLICKED, true, Run<page::OnShowMasks>},
    {camera_ids::kMaskErase, camera_ids::kMaskErase, BN_CLICKED, true, RunWithId<page::OnRecordCheck>},
    {camera_ids::kMaskEditing, camera_ids::kMaskEditing, BN_CLICKED, true, Run<page::OnMaskEditing>},
    {camera_ids::kMotionTest, camera_ids::kMotionTest, BN_CLICKED, true, RunCounted<page::OnMotionTest>},
    {camera_ids::kEditAreas, camera_ids::kEditAreas, BN_CLICKED, true, Run<page::OnEditAreas>},
    {camera_ids::kDefaultColours, camera_ids::kDefaultColours, BN_CLICKED, true, Run<page::OnDefaultColours>},
    {camera_ids::kCompareWhole, camera_ids::kCompareWhole, BN_CLICKED, true, RunWithMode<page::SetCompareMode>},
    {camera_ids::kCompareAreas, camera_ids::kCompareAreas, BN_CLICKED, true, RunWithMode<page::SetCompareMode>},
    {camera_ids::kWholeArea, camera_ids::kWholeArea, BN_CLICKED, true, Run<page::OnWholeArea>},
    {camera_ids::kClearAreas, camera_ids::kClearAreas, BN_CLICKED, true, Run<page::OnClearAreas>},
    {camera_ids::kFirstRecordPaint, camera_ids::kNotifyOffPaint, BN_CLICKED, true, RunWithId<page::OnPaintColour>},
    {camera_ids::kName, camera_ids::kName, EN_CHANGE, true, Run<page::OnNameChange>},
    {camera_ids::kCompressEdit, camera_ids::kCompressEdit, EN_CHANGE, true, Run<page::OnCompressRateChange>},
    {camera_ids::kInputSource, camera_ids::kInputSource, CBN_SELCHANGE, true,
     [](CDlgCamera&, CameraPageState& s, UINT id) {
       if (s.ui.ChosenItem(id) < 0) return FALSE;
       page::OnInputSourceChange(s);
       return TRUE;
     }},
    {camera_ids::kSound, camera_ids::kPostSave, CBN_SELCHANGE, true,
     [](CDlgCamera&, CameraPageState& s, UINT id) { return page::OnListChoice(s, id); }},
    // Save.
    {camera_ids::kCopyToAll, camera_ids::kCopyToAll, BN_CLICKED, true,
     [](CDlgCamera& p, CameraPageState&, UINT) {
       p.m_Save.CopyToAll();
       return TRUE;
     }},
    {camera_ids::kApply, camera_ids::kApply, BN_CLICKED, true,
     [](CDlgCamera& p, CameraPageState&, UINT) {
       p.m_Save.Apply();
       return TRUE;
     }},
    {camera_ids::kOk, camera_ids::kOk, BN_CLICKED, true,
     [](CDlgCamera& p, CameraPageState&, UINT) {
       p.OnOK();
       return TRUE;
     }},
};

BOOL CDlgCamera::OnCommand(WPARAM wParam, LPARAM lParam) {
  page::CameraPageState& s = m_State;
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  const bool waiting = !s.Current() || s.filling;
  for (const Command& row : kCommands) {
    if (id < row.first || id > row.last || code != row.code) continue;
    if (row.needsCamera && waiting) break;
    if (row.handler(*this, s, id)) return TRUE;
    break;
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
  if (!m_Save.SaveAll()) return;  // stays open
  page::StopPreviewForClose(m_State);
  WaitWithMessages(kChangeLogDelayMs);
  m_Save.WriteChangeLog();
  EndDialog(1);
}

void CDlgCamera::OnCancel() {
  Sources().Sink().StopWorker();
  page::StopPreviewForClose(m_State);
  if (m_Save.IsApplied()) {
    WaitWithMessages(kChangeLogDelayMs);
    m_Save.WriteChangeLog();
  }
  EndDialog(2);
}
