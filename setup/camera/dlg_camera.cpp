#include "setup/camera/dlg_camera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/debug_output.h"
#include "setup/camera/camera_change_log.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/wait_cursor.h"

namespace {

// The picture a camera's motion areas are given in; the preview's window
// when the record names none.
SIZE MotionBase(const CAMERAREC& cam, const CRect& client) {
  if (cam.MD_Base[0] > 0 && cam.MD_Base[1] > 0) return {cam.MD_Base[0], cam.MD_Base[1]};
  return {client.Width(), client.Height()};
}

LONG Scale(long value, long from, long to) {
  return static_cast<LONG>(from > 0 ? std::lround(static_cast<double>(value) * to / from) : value);
}

RECT ScaleArea(const RECT& r, SIZE from, SIZE to) {
  return {Scale(r.left, from.cx, to.cx), Scale(r.top, from.cy, to.cy), Scale(r.right, from.cx, to.cx),
          Scale(r.bottom, from.cy, to.cy)};
}

std::vector<RECT> PreviewMotionRects(const CPreviewWnd& preview) {
  RECT rects[kMaxMotionAreas];
  const int got = preview.GetMotionRectCount() > 0 ? preview.GetMotionRects(kMaxMotionAreas, rects, 0) : 0;
  return std::vector<RECT>(rects, rects + std::max(got, 0));
}

bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const RECT& x, const RECT& y) {
    return x.left == y.left && x.top == y.top && x.right == y.right && x.bottom == y.bottom;
  });
}

const bool registered = RegisterPageMaker<CDlgCamera>(kPageTypeCamera);

constexpr int kPageSkinId = 1101;
constexpr int kMaxCameras = 32;
constexpr UINT kResolutionList = 5062;
constexpr size_t kFrameBufferSize = 1244260;
constexpr DWORD kSelectionSettleMs = 100;
constexpr size_t kDecoderPadding = 64;
constexpr int kTextViewRefused = 588;
// The setup frame's section and program buttons a view change enables.
constexpr UINT kFrameButtons[] = {2002, 2003, 2004, 2005, 2006, 2007, 2010, 2011};

// Controls that the camera kind enables or disables in view 3.
constexpr UINT kKindControls[] = {5099, 5100, 5101, 5102, 5103, 5104, 5105, 5106, 5107,
                                  5111, 5112, 5113, 5146, 5147, 5096, 5095};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCamera, CDlgPage)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_DESTROY()
  ON_WM_HSCROLL()
  ON_WM_TIMER()
  ON_MESSAGE(CDlgCamera::kPreviewActionMessage, &CDlgCamera::OnPreviewAction)
  ON_MESSAGE(kRemoteProgressMessage, &CDlgCamera::OnRemoteProgress)
  ON_BN_CLICKED(kPageCloseButtonId, &CDlgCamera::OnCloseButton)
  ON_COMMAND_RANGE(camera_ids::kFirstCameraButton, camera_ids::kLastCameraButton, &CDlgCamera::OnCameraButtonRange)
  ON_COMMAND_RANGE(camera_ids::kView1, camera_ids::kView3, &CDlgCamera::OnViewButtonRange)
  ON_BN_CLICKED(5137, &CDlgCamera::ShowListPanel)
  ON_BN_CLICKED(camera_ids::kPtzSettings, &CDlgCamera::OnPtzSettings)
END_MESSAGE_MAP()

CDlgCamera::CDlgCamera() { m_Controls.Own(m_CameraButtons, camera_ids::kFirstCameraButton); }

CDlgCamera::~CDlgCamera() {
  DestroyControls();
  ReleaseIpLibraries();
  CloseBoardPreview();
  DestroyLocalClient();
  StopWorker();
  delete m_pDetector;
}

CWnd* CDlgCamera::GetCameraButton(int index) const {
  return index >= 0 && index < kMaxCameras ? m_CameraButtons[index] : nullptr;
}

CPreviewWnd* CDlgCamera::GetPreview() const { return static_cast<CPreviewWnd*>(GetControl(camera_ids::kPreview)); }

BOOL CDlgCamera::OnInitDialog() {
  // 1. Settings holder, program folder, system settings.
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  m_ConfigData.LoadSystem();
  // 2. Every camera; the tables hold 32 whatever the count says.
  m_nCameraCount = std::clamp(m_ConfigData.GetChannelCount(), 0, kMaxCameras);
  for (int i = 0; i < m_nCameraCount; ++i) m_ConfigData.LoadCamera(i, 0, theApp.m_nVideoSort);
  // 3.
  if (theApp.m_nProgramMode == 3) {
    // With the decoder's padding behind the frame.
    for (auto& buffer : m_FrameBuffers) buffer.assign(kFrameBufferSize + kDecoderPadding, 0);
  }
  // 4.
  m_ConfigData.ReadBoardOverlay();
  BindIpLibraries();
  // 5.
  TakePageSkin(kPageSkinId, 0);
  // 6. Without the IP camera library every camera counts as a board
  // camera, unless the recorder is set up for IP cameras: then the records
  // stay as loaded, so that saving writes them back unchanged.
  if (theApp.m_nProgramMode != 2) {
    if (!m_bHybridUse) m_ConfigData.ResetCameraTypes(m_bIpLibrary);
    m_nImageFormat = m_ConfigData.GetImageFormat();
  } else {
    m_nImageFormat = 0;
  }
  m_bSoundUse = GetPrivateProfileInt("System", "SoundUse", 1, m_ConfigData.GetPath().c_str()) != 0;
  m_nWebcamAllowCount =
      static_cast<int>(GetPrivateProfileInt("SYSTEM", "WEBCAMERA_ALLOW_COUNT", 16, m_ConfigData.GetPath().c_str()));
  // 7.
  m_pCameras = m_ConfigData.GetCameraData();
  m_pPtz = m_ConfigData.GetPtzData();
  CreateControls();
  // 8.
  InitIpCameraLibrary();
  PreviewInit();
  // 9.
  m_nView = 1;
  RefreshView(1, 0);
  SelectCamera(0, 1);
  CheckImageRadios();
  // 10.
  if (!m_bSoundUse && m_pCameras) {
    for (int i = 0; i < m_nCameraCount; ++i) m_pCameras[i].UseSound = -1;
  }
  return TRUE;
}

BOOL CDlgCamera::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) return TRUE;
  return CDlgPage::PreTranslateMessage(pMsg);
}

void CDlgCamera::OnDestroy() {
  OutputDebugString(" CDlgCamera::OnDestroy 2 ");
  PreviewClose();
  DestroyControls();
  delete m_pDetector;
  m_pDetector = nullptr;
  CDialog::OnDestroy();
  OutputDebugString(" CDlgCamera::OnDestroy 1 ");
}

void CDlgCamera::OnCameraButtonRange(UINT nID) { OnCameraButton(static_cast<int>(nID - camera_ids::kFirstCameraButton)); }

void CDlgCamera::OnViewButtonRange(UINT nID) { OnViewButton(static_cast<int>(nID - camera_ids::kView1) + 1); }

void CDlgCamera::CheckImageRadios() {
  for (int view = 1; view <= 3; ++view) {
    if (auto* b = static_cast<CButton*>(GetControl(camera_ids::kView1 + static_cast<UINT>(view) - 1))) {
      b->SetCheck(view == m_nView ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  for (int i = 0; i < kMaxCameras; ++i) {
    if (auto* b = static_cast<CButton*>(m_CameraButtons[i])) {
      b->SetCheck(i == m_nCamera ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void CDlgCamera::OnCameraButton(int index) {
  if (index == m_nCamera || index < 0 || index >= m_nCameraCount) return;
  if (m_nView == 3) StopView3Sources();
  SelectCamera(index, 0);
  CheckImageRadios();
  if (m_nView == 3) {
    StartView3Sources();
    // The channels of other recorders stopped with the rest; they start
    // again on the client that view 3 made.
    if (IsLocalMode()) StartNetworkChannels();
  }
  ArmNoPictureTimer(index);
}

void CDlgCamera::OnViewButton(int view) {
  if (view < 1 || view > 3 || view == m_nView) return;
  corvane::WaitCursor wait;
  // The skin may leave a view's module out (a reduced product).
  const int module = Vizedod_49(static_cast<int>(camera_ids::kView1) + view - 1, 0);
  if (Vizedod_48(module, 0) < 1) {
    AfxMessageBox(SkinText(kTextViewRefused));
    CheckImageRadios();
    return;
  }
  m_nPrevView = m_nView;
  m_nView = view;
  theApp.m_nCameraHintState = view == 3 ? 2 : 1;
  EnableViewRadios(FALSE);
  if (view == 3) StartView3Sources();
  if (m_nPrevView == 3) StopView3Sources();
  CreateControls();
  SelectCamera(m_nCamera, 1);
  if (view == 3) {
    StartView3Rest();
  } else if (m_nPrevView == 3) {
    StopWorker();
  }
  // Checked once they are enabled again: a radio checks its group through
  // the usable members only.
  EnableViewRadios(TRUE);
  CheckImageRadios();
  // The frame's other sections stay closed while the preview runs.
  EnableFrameButtons(view != 3);
  if (view == 3) {
    OnCommand(MAKEWPARAM(camera_ids::kPtzUse, BN_CLICKED), 0);
    OnCommand(MAKEWPARAM(camera_ids::kMotionEvent, BN_CLICKED), 0);
  }
}

void CDlgCamera::EnableViewRadios(BOOL enable) {
  for (UINT id = camera_ids::kView1; id <= camera_ids::kView3; ++id) EnableControl(id, enable);
}

void CDlgCamera::EnableFrameButtons(BOOL enable) {
  auto* frame = dynamic_cast<CDlgSetupMain*>(GetParent());
  if (!frame) return;
  for (UINT id : kFrameButtons) {
    if (CWnd* button = frame->GetButton(id)) button->EnableWindow(enable);
  }
}

int CDlgCamera::TypeClass(int type) const { return m_WebcamFile.GetTypeClass(type); }

void CDlgCamera::GiveMotionAreas(BOOL whole) {
  CPreviewWnd* preview = GetPreview();
  if (!preview || !m_pCameras || m_nCamera < 0 || m_nCamera >= m_nCameraCount) return;
  const CAMERAREC& cam = m_pCameras[m_nCamera];
  CRect client;
  preview->GetClientRect(&client);
  const SIZE base = MotionBase(cam, client);
  std::vector<RECT> areas;
  for (int i = 0; i < std::clamp(cam.MD_Count, 0, kMaxMotionAreas); ++i) {
    const RECTAREA& a = cam.MD_POS[i];
    areas.push_back(ScaleArea({a.left, a.top, a.right, a.bottom}, base, {client.Width(), client.Height()}));
  }
  preview->SetMotionRegions(whole, static_cast<int>(areas.size()), areas.data(), TRUE);
  m_GivenMotionRects = PreviewMotionRects(*preview);
  m_nGivenMotionCamera = m_nCamera;
}

int CDlgCamera::MotionAreasInBase(RECTAREA* out, int max) {
  CPreviewWnd* preview = GetPreview();
  if (!preview || !m_pCameras || m_nCamera < 0 || m_nCamera >= m_nCameraCount) return -1;
  const CAMERAREC& cam = m_pCameras[m_nCamera];
  if (preview->GetMotionRectCount() < 0) return -1;
  const std::vector<RECT> held = PreviewMotionRects(*preview);
  if (m_nGivenMotionCamera == m_nCamera && SameRects(held, m_GivenMotionRects)) {
    // Nothing drawn: the stored areas exactly, not their round trip.
    const int count = std::min(std::clamp(cam.MD_Count, 0, kMaxMotionAreas), max);
    std::copy(cam.MD_POS, cam.MD_POS + count, out);
    return count;
  }
  CRect client;
  preview->GetClientRect(&client);
  const SIZE base = MotionBase(cam, client);
  const int count = std::min(static_cast<int>(held.size()), max);
  for (int i = 0; i < count; ++i) {
    const RECT r = ScaleArea(held[i], {client.Width(), client.Height()}, base);
    out[i] = {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
              static_cast<int32_t>(r.bottom)};
  }
  return count;
}

void CDlgCamera::TakeBackAreas() {
  CPreviewWnd* preview = GetPreview();
  if (!preview || !m_pCameras || m_nCamera < 0 || m_nCamera >= m_nCameraCount) return;
  CAMERAREC& cam = m_pCameras[m_nCamera];
  CRect client;
  preview->GetClientRect(&client);
  // The areas stay in the picture they were stored for; a record without
  // one takes the preview's.
  const SIZE base = MotionBase(cam, client);
  cam.MD_Base[0] = base.cx;
  cam.MD_Base[1] = base.cy;
  RECTAREA areas[kMaxMotionAreas];
  const int areaCount = MotionAreasInBase(areas, kMaxMotionAreas);
  if (areaCount >= 0 && cam.MD_Compare == 0) cam.MD_Count = areaCount;
  if (cam.MD_Count > 0 && areaCount > 0) std::copy(areas, areas + areaCount, cam.MD_POS);
  if (preview->GetMaskRectCount() < 1) {
    cam.MASK_RCount = 0;
    cam.MASK_Count = 0;
    return;
  }
  RECT masks[kMaxMaskAreas];
  RECT drawn[CPreviewWnd::kDrawnMaskRects];
  int drawnCount = 0;
  const int got = preview->GetMaskRects(kMaxMaskAreas, masks, &drawnCount, drawn);
  if (got < 0) return;
  cam.MASK_RCount = got;
  for (int i = 0; i < got; ++i) cam.MASK_POS[i] = {masks[i].left, masks[i].top, masks[i].right, masks[i].bottom};
  cam.MASK_Count = std::clamp(drawnCount, 0, kMaxMaskRects);
  for (int i = 0; i < cam.MASK_Count; ++i) {
    cam.Mask_Rect[i] = {drawn[i].left, drawn[i].top, drawn[i].right, drawn[i].bottom};
  }
}

void CDlgCamera::SelectCamera(int index, int initial) {
  if (!m_pCameras || index < 0 || index >= m_nCameraCount) return;
  {
    std::lock_guard lock(m_Lock);
    const bool buttonInView3 = initial == 0 && m_nView == 3 && (m_nPrevView == 1 || m_nPrevView == 2 || m_nPrevView == 0);
    const bool leftView3 = initial == 1 && m_nPrevView == 3 && (m_nView == 1 || m_nView == 2);
    if (buttonInView3 || leftView3) TakeBackAreas();
    m_nPrevCamera = m_nCamera;
    m_nCamera = index;
    m_bCameraChanged = TRUE;
    CPreviewWnd* preview = GetPreview();
    PreviewSelectCamera(index);
    if (preview) preview->SetCameraType(m_pCameras[index].TYPE);
    if (auto* slider = static_cast<CSkinSlider*>(GetControl(camera_ids::kCompressSlider))) {
      if (IsBoardCameraType(m_pCameras[index].TYPE) != IsBoardCameraType(m_pCameras[m_nPrevCamera].TYPE) ||
          initial == 1) {
        slider->SetRange(0, IsBoardCameraType(m_pCameras[index].TYPE) ? 9 : 90, TRUE);
      }
    }
    if (auto* test = static_cast<CButton*>(GetControl(camera_ids::kMotionTest))) {
      test->SetCheck(BST_UNCHECKED);
      // A picture the preview is drawing of the old camera ends first.
      Sleep(kSelectionSettleMs);
      if (!IsBoardCameraType(m_pCameras[index].TYPE) && preview) {
        m_bAnalyseMotion = false;
        preview->SetDisplayFlag(kPreviewMotionTest, FALSE);
        preview->SetDisplayFlag(kPreviewMotionRegions, FALSE);
      }
      if (preview) {
        if (!m_pDetector) {
          CRect client;
          preview->GetClientRect(&client);
          m_pDetector = new CMotionDetector(TRUE, nullptr, &client);
        }
        preview->SetDetector(m_pDetector);
        m_pDetector->SetSettings(&m_pCameras[index]);
        const CAMERAREC& cam = m_pCameras[index];
        GiveMotionAreas(cam.MD_Compare);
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
  if (CWnd* title = GetControl(camera_ids::kTitle)) {
    char text[32];
    std::snprintf(text, sizeof text, "Camera %d", index + 1);
    title->SetWindowText(text);
  }
  PreviewUpdateState();
  RefreshView(m_nView, index);
  if (m_nView == 3) PreviewShowCamera(index);
  if (!m_pCameras[index].USE) {
    if (CPreviewWnd* preview = GetPreview()) preview->ShowColour(RGB(255, 255, 255));
  }
  PreviewSetQualitySlider(index);
  ApplyProgramMode();
  if (m_nView == 3) EnableByCameraType();
}

void CDlgCamera::RefreshView(int /*view*/, int index) {
  if (index < 0 || index >= kMaxCameras || !m_pCameras) return;
  m_bVisited[index] = TRUE;
  // Without the IP camera library, mode 1 shows every camera as a board
  // camera, unless the recorder is set up for IP cameras (the records are
  // then kept as they are, see OnInitDialog).
  if (theApp.m_nProgramMode == 1 && !m_bIpLibrary && !m_bHybridUse) SetCameraType(index, 0);
  FillView(m_nView);
  m_nWorkerSeenNoVideo = -1;
  // The resolution list waits for the preview to say what the camera can.
  if (auto* resolution = static_cast<CComboBox*>(GetControl(kResolutionList))) {
    resolution->SetCurSel(-1);
    resolution->EnableWindow(FALSE);
  }
  if (m_nView == 1) {
    RefreshResolutionList(TRUE);
    SelectResolution(index);
    if (auto* resolution = static_cast<CComboBox*>(GetControl(kResolutionList))) {
      const int mode = theApp.m_nProgramMode;
      resolution->EnableWindow(resolution->GetCount() > 0 && (mode == 0 || mode == 1));
    }
    UpdateInputSourceEnable();
    if (theApp.m_nProgramMode == 2 || theApp.m_nProgramMode == 3) EnableControl(camera_ids::kInputSource, FALSE);
  }
}

void CDlgCamera::EnableControl(UINT id, BOOL enable) {
  if (CWnd* c = GetControl(id)) c->EnableWindow(enable);
}

void CDlgCamera::EnableByCameraType() {
  if (!m_pCameras) return;
  const int type = m_pCameras[m_nCamera].TYPE;
  const CameraKind kind = CameraKindOf(m_WebcamFile, type);
  if (kind == CameraKind::kBoard) {
    for (UINT id : kKindControls) EnableControl(id, TRUE);
  } else if (kind == CameraKind::kMega || kind == CameraKind::kPanorama) {
    for (UINT id : kKindControls) EnableControl(id, FALSE);
    EnableControl(camera_ids::kShowMasks, FALSE);
  }
  // What the program mode takes away stays away, whatever the kind gave.
  if (theApp.m_nProgramMode == 2) {
    for (UINT id = camera_ids::kBright; id <= camera_ids::kPercent; ++id) EnableControl(id, FALSE);
    EnableControl(camera_ids::kDefaultColours, FALSE);
  } else if (theApp.m_nProgramMode == 3) {
    // The recorder owns its board's colours.
    if (kind == CameraKind::kBoard) {
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) EnableControl(id, FALSE);
      EnableControl(camera_ids::kDefaultColours, FALSE);
    }
    EnableControl(camera_ids::kCompareWhole, FALSE);
    EnableControl(camera_ids::kCompareAreas, FALSE);
  }
  if (auto* motion = static_cast<CButton*>(GetControl(camera_ids::kMotionEvent))) {
    motion->SetCheck(m_pCameras[m_nCamera].Motion_Event ? BST_CHECKED : BST_UNCHECKED);
    EnableControl(camera_ids::kMotionActions, m_pCameras[m_nCamera].Motion_Event != 0 && motion->IsWindowEnabled());
  }
  if (kind == CameraKind::kBoard) {
    if (auto* ptz = static_cast<CButton*>(GetControl(camera_ids::kPtzUse))) {
      const int use = m_pPtz ? m_pPtz[m_nCamera].PT_USE : 0;
      ptz->SetCheck(use ? BST_CHECKED : BST_UNCHECKED);
      if (theApp.m_nProgramMode != 2) EnableControl(camera_ids::kPtzSettings, use != 0);
    }
  } else {
    // An IP camera's PTZ is what its library says.
    FillPtz();
    if (kind == CameraKind::kMega || kind == CameraKind::kPanorama) EnableControl(camera_ids::kPtzSettings, FALSE);
  }
}

void CDlgCamera::ApplyProgramMode() {
  const int mode = theApp.m_nProgramMode;
  if (mode == 2) {
    for (UINT id : {camera_ids::kUse, camera_ids::kCompressSlider, camera_ids::kCompressEdit, camera_ids::kDefaultColours,
                    camera_ids::kPtzUse, camera_ids::kPtzSettings}) {
      EnableControl(id, FALSE);
    }
    for (UINT id = camera_ids::kBright; id <= camera_ids::kPercent; ++id) EnableControl(id, FALSE);
  } else if (mode == 3) {
    for (UINT id : {camera_ids::kUse, camera_ids::kCompressSlider, camera_ids::kCompressEdit}) EnableControl(id, FALSE);
    if (m_pCameras && IsBoardCameraType(m_pCameras[m_nCamera].TYPE)) {
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) EnableControl(id, FALSE);
      EnableControl(camera_ids::kDefaultColours, FALSE);
    }
  }
}

void CDlgCamera::WriteChangeLog() {
  if (!m_pCameras || !m_pPtz) return;
  CameraLogSettings settings;
  settings.userId = theApp.m_strUserId.GetString();
  settings.videoSort = theApp.m_nVideoSort;
  settings.useEmail = m_ConfigData.GetSystemData() ? m_ConfigData.GetSystemData()->UseEmail : 0;
  int visited[kMaxCameras];
  for (int i = 0; i < kMaxCameras; ++i) visited[i] = m_bVisited[i] ? 1 : 0;
  WriteCameraChangeLog(m_pCameras, m_pPtz, m_nCameraCount, visited, m_bCopiedToAll, settings);
}
