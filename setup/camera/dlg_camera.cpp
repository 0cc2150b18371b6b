/*
 * Runs the camera page of the setup program: one camera is current, one of three views is shown,
 * and view 3 runs the preview. The page itself mostly coordinates. Commands go through the
 * kCommands table to the part that owns the control, and camera or view changes pass through
 * SelectCamera, which updates the shared m_Selection under its lock and then refreshes the parts.
 * Sources starts and stops the picture suppliers, whose results come back as window messages
 * handled by OnPreviewAction. Closing always stops the preview before the change log is written
 * and the dialog ends.
 */
#include "setup/camera/dlg_camera.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <type_traits>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/debug_output.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/wait_cursor.h"

using corvane::camera::preview::kPreviewActionMessage;
using corvane::camera::preview::PreviewAction;
namespace page = corvane::camera;

namespace {

// Initialising this constant is what registers the page with the page factory; the value itself is
// not read here.
const bool registered = RegisterPageMaker<CDlgCamera>(kPageTypeCamera);

constexpr int kCameraMaxCameras = corvane::camera::preview::kMaxCameraRecords;
// The pause OnOK and OnCancel make between stopping the preview and writing the change log.
constexpr DWORD kChangeLogDelayMs = 100;
constexpr int kTextViewRefused = 588;
// A COLORREF keeps blue in its high byte (0x00BBGGRR), so this is pure blue, not red.
constexpr COLORREF kMotionMark = 0xFF0000;
constexpr DWORD kAllCorners = 15;
// The setup frame's section and program buttons a view change enables.
constexpr UINT kFrameButtons[] = {kSectionButton1, kSectionButton2, kSectionButton3, kSectionButton4,
                                  kSectionButton5, kSectionButton6, kExitButtonId,   kSectionButton7};

// The setup frame's section and program buttons, when the frame hosts the page.
void EnableFrameButtons(CWnd* parent, BOOL enable) {
  // The cast gives null for a null parent as well as for another kind of window, so a page hosted
  // elsewhere changes nothing.
  auto* frame = dynamic_cast<CDlgSetupMain*>(parent);
  if (!frame) return;
  for (UINT id : kFrameButtons) {
    if (CWnd* button = frame->GetButton(id)) button->EnableWindow(enable);
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCamera, CDlgPage)
  ON_WM_DESTROY()
  ON_WM_HSCROLL()
  ON_WM_TIMER()
  ON_MESSAGE(kPreviewActionMessage, &CDlgCamera::OnPreviewAction)
  ON_MESSAGE(kRemoteProgressMessage, &CDlgCamera::OnRemoteProgress)
END_MESSAGE_MAP()

CDlgCamera::CDlgCamera() : CDlgPage(nullptr, kDragsByBody | kIgnoresEndKeys | kPaintsWholeBody) {
  m_Controls.Own(m_CameraButtons, camera_ids::kFirstCameraButton);
}

// After a normal close OnDestroy has already done much of this, so sharing null, destroying the
// controls and freeing the buffers must stay harmless when done a second time.
CDlgCamera::~CDlgCamera() {
  // A page deleted with its window still there (the frame replaces it) gets
  // no WM_DESTROY of its own: its controls go here, after the preview is
  // no longer shared with the picture callbacks.
  Sources().Sink().Share(nullptr);
  DestroyControls();
  Sources().SharedMemory().FreeBuffers();
  Sources().Release();
}

CWnd* CDlgCamera::GetCameraButton(int index) const {
  // The limit is the table size, not the number of cameras in use, so an index past
  // m_Selection.count but below the table size still reads its slot.
  return index >= 0 && index < kCameraMaxCameras ? m_CameraButtons[index] : nullptr;
}

CWnd* CDlgCamera::CloseButton() const { return GetCloseButton(); }

void CDlgCamera::ResendBoardMotionTest() {
  const CAMERAREC* cam = page::ShownCamera(m_Selection);
  m_Motion.SendBoardMotionTest(m_Selection.current, cam->MD_Base[0], cam->MD_Base[1]);
}

BOOL CDlgCamera::OnInitDialog() {
  // 1. Settings holder, program folder, system settings.
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  m_ConfigData.LoadSystem();
  // 2. Every camera; the tables hold 32 whatever the count says.
  m_Selection.count = std::clamp(m_ConfigData.GetChannelCount(), 0, kCameraMaxCameras);
  // Loaded before step 5, which may change the types of these records. A configured count of 40 is
  // cut to 32 and a negative one to 0, in which case nothing is loaded.
  for (int i = 0; i < m_Selection.count; ++i) m_ConfigData.LoadCamera(i, 0, theApp.m_nVideoSort);
  // 3. The IP camera library (and with it the discovery library) bound
  // while the page lives.
  m_ConfigData.ReadBoardOverlay();
  m_bHybridUse = m_ConfigData.GetHybridUse() == 1;
  if (m_bHybridUse) Sources().Ip().Open();
  // 4.
  TakePageSkin();
  // 5. Without the IP camera library every camera counts as a board
  // camera, unless the recorder is set up for IP cameras: then the records
  // stay as loaded, so that saving writes them back unchanged.
  if (theApp.m_nProgramMode != kModeRemoteSetup) {
    // The answer of Library() decides how the types are reset, so the library has to be opened
    // above before this point. With hybrid use on, the reset is skipped altogether.
    if (!m_bHybridUse) m_ConfigData.ResetCameraTypes(Sources().Ip().Library() != nullptr);
    m_nImageFormat = m_ConfigData.GetImageFormat();
  } else {
    m_nImageFormat = 0;
  }
  const BOOL soundUse = corvane::camera_page_settings::LoadSoundUse(m_ConfigData.GetPath()) != 0;
  m_Views.Configure(m_bHybridUse, soundUse);
  m_Options.SetWebcamAllowCount(corvane::camera_page_settings::LoadWebcamAllowCount(m_ConfigData.GetPath()));
  // 6.
  m_Selection.cameras = m_ConfigData.GetCameraData();
  m_pPtz = m_ConfigData.GetPtzData();
  CreateControls();
  // 7.
  Sources().Ip().Prepare();
  // Comes after CreateControls because the preview handed over here is one of the page's controls.
  Sources().Begin(GetPreview());
  // 8. The page opens on view 1.
  m_Views.RefreshView(0);
  // The 1 marks freshly created controls: it makes SelectCamera set the slider range even though
  // the camera, and so its type, has not changed.
  SelectCamera(0, 1);
  m_Views.CheckImageRadios();
  // 9.
  if (!soundUse && m_Selection.cameras) {
    // With sound switched off for the page, the records in memory are marked -1 once the first
    // camera has been shown.
    for (int i = 0; i < m_Selection.count; ++i) m_Selection.cameras[i].UseSound = -1;
  }
  return TRUE;
}

void CDlgCamera::OnDestroy() {
  OutputDebugString(" CDlgCamera::OnDestroy 2 ");
  // The sources end first, then the preview is withdrawn from the callbacks, and only then do the
  // controls and the picture buffers go. Turning this round would let a late picture reach a
  // window or buffer that no longer exists.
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
  // A click on the camera already shown is dropped, so it does not restart the preview.
  if (index == m_Selection.current || index < 0 || index >= m_Selection.count) return;
  const int view = m_Views.View();
  // In view 3 the preview is left while the old camera is still current and entered again once the
  // new one is. The other views need only the selection.
  if (view == 3) Sources().LeaveView3();
  SelectCamera(index, 0);
  m_Views.CheckImageRadios();
  if (view == 3) {
    Sources().EnterView3();
    // The channels of other recorders stopped with the rest; they start
    // again on the client that view 3 made.
    if (page::IsLocalMode()) Sources().Network().Start();
  }
  // Armed for the new camera whatever the view. OnTimer passes the timer on to Sources, and the
  // kKillNoPictureTimer action stops it.
  Sources().Sink().ArmNoPictureTimer(index);
}

void CDlgCamera::OnViewButton(int view) {
  if (view < 1 || view > 3 || view == m_Views.View()) return;
  corvane::WaitCursor wait;
  // The skin may leave a view's module out (a reduced product).
  const int module = Vizedod_49(static_cast<int>(camera_ids::kView1) + view - 1, 0);
  // The view has not been changed yet, so on refusal the radios only have to be checked again to
  // match the old view.
  if (Vizedod_48(module, 0) < 1) {
    AfxMessageBox(SkinText(kTextViewRefused));
    m_Views.CheckImageRadios();
    return;
  }
  // From here on View() is the new view and PreviousView() the one being left. SelectCamera reads
  // both to tell whether view 3 has just been left, so this must precede it.
  m_Views.Change(view);
  const int previousView = m_Views.PreviousView();
  theApp.m_nCameraHintState = view == 3 ? 2 : 1;
  m_Views.EnableViewRadios(FALSE);
  // At most one of these two calls runs, because a click on the view already shown was turned away
  // at the top.
  if (view == 3) Sources().EnterView3();
  if (previousView == 3) Sources().LeaveView3();
  CreateControls();
  // The camera stays the same, but the controls have just been created again, so they are filled
  // and the slider range is set as on opening.
  SelectCamera(m_Selection.current, 1);
  if (view == 3) {
    // The second half of entering view 3 waits until the controls exist and the camera has been
    // selected.
    Sources().EnterView3Laid();
  } else if (previousView == 3) {
    Sources().Sink().StopWorker();
  }
  // Checked once they are enabled again: a radio checks its group through
  // the usable members only.
  m_Views.EnableViewRadios(TRUE);
  m_Views.CheckImageRadios();
  // The frame's other sections stay closed while the preview runs.
  EnableFrameButtons(GetParent(), view != 3);
  if (view == 3) {
    // Runs the two rows' handlers as if the boxes had been clicked. The notification alone does
    // not toggle a box, so the handlers meet the state that SelectCamera has just shown.
    OnCommand(MAKEWPARAM(camera_ids::kPtzUse, BN_CLICKED), 0);
    OnCommand(MAKEWPARAM(camera_ids::kMotionEvent, BN_CLICKED), 0);
  }
}

// Makes `index` the current camera and redraws the page for it. `initial` is 1 after
// CreateControls and 0 for a camera button. The lock covers the change of selection and what
// depends on both old and new camera; titles, views and sliders are refreshed after it is
// released.
void CDlgCamera::SelectCamera(int index, int initial) {
  if (!m_Selection.cameras || index < 0 || index >= m_Selection.count) return;
  CAMERAREC* cameras = m_Selection.cameras;
  const int view = m_Views.View();
  const int previousView = m_Views.PreviousView();
  {
    std::lock_guard lock(m_Selection.lock);
    // Areas edited in view 3 are taken back in two cases: another camera is chosen while in view
    // 3, or view 3 was left for view 1 or 2. Going from view 3 to view 1 gives initial 1,
    // previousView 3 and view 1, so leftView3 holds. A camera button in view 1 meets neither case.
    const bool buttonInView3 =
        initial == 0 && view == 3 && (previousView == 1 || previousView == 2 || previousView == 0);
    const bool leftView3 = initial == 1 && previousView == 3 && (view == 1 || view == 2);
    // Must run before m_Selection.current moves on, while the camera whose areas were edited is
    // still the current one.
    if (buttonInView3 || leftView3) m_Motion.TakeBackAreas();
    m_Selection.previous = m_Selection.current;
    m_Selection.current = index;
    CPreviewWnd* preview = GetPreview();
    Sources().SelectCamera(index);
    if (preview) preview->SetCameraType(cameras[index].TYPE);
    if (auto* slider = m_Ui.As<CSkinSlider>(camera_ids::kCompressSlider)) {
      // Reads the previous index stored just above. From a board camera to one of another type the
      // range goes from 0..9 to 0..90; between two board cameras it is left alone. A newly created
      // slider has no range to keep, so initial 1 always sets it.
      if (IsBoardCameraType(cameras[index].TYPE) != IsBoardCameraType(cameras[m_Selection.previous].TYPE) ||
          initial == 1) {
        slider->SetRange(0, IsBoardCameraType(cameras[index].TYPE) ? 9 : 90, TRUE);
      }
    }
    m_Motion.ShowCamera(index);
  }
  char title[32];
  // The index counts from 0 and the title from 1, so index 0 shows as "Camera 1".
  std::snprintf(title, sizeof title, "Camera %d", index + 1);
  m_Ui.SetText(camera_ids::kTitle, title);
  m_Views.RefreshView(index);
  if (view == 3) Sources().ShowCamera(index);
  // Comes after the sources were told to show the camera, so a camera that is not in use ends up
  // with a plain white preview.
  if (!cameras[index].USE) {
    if (CPreviewWnd* preview = GetPreview()) preview->ShowColour(RGB(255, 255, 255));
  }
  m_Source.SetQualitySlider(index, FALSE);
  m_Views.ApplyProgramMode();
  // Runs after the program mode has been applied, so in view 3 the camera type has the last word
  // on controls that both of them touch.
  if (view == 3) m_Views.EnableByCameraType();
}

namespace {

// A row's handler from a part's handler: `Part` is the page's member that
// owns it, the control's id passed on where the handler takes one.
template <auto Part, auto Handler>
BOOL Run(CDlgCamera& p, UINT id) {
  auto& part = p.*Part;
  // The choice is made at compile time: a handler that can be called with the id gets it, any
  // other is called with the part alone. Whatever the handler returns is dropped and the row
  // answers TRUE, which keeps the command from the base class. A handler that must be able to
  // decline needs a lambda of its own, as the input source row has.
  if constexpr (std::is_invocable_v<decltype(Handler), decltype(part), UINT>) {
    std::invoke(Handler, part, id);
  } else {
    std::invoke(Handler, part);
  }
  return TRUE;
}

}  // namespace

// The first row that has the command runs it.
const CDlgCamera::Command CDlgCamera::kCommands[] = {
    {camera_ids::kFirstCameraButton, camera_ids::kLastCameraButton, BN_CLICKED, false,
     [](CDlgCamera& p, UINT id) {
       p.OnCameraButton(static_cast<int>(id - camera_ids::kFirstCameraButton));
       return TRUE;
     }},
    {camera_ids::kView1, camera_ids::kView3, BN_CLICKED, false,
     [](CDlgCamera& p, UINT id) {
       // Turns the id into a view number from 1 to 3. The row's range and this subtraction both
       // rely on the three ids being consecutive.
       p.OnViewButton(static_cast<int>(id - camera_ids::kView1) + 1);
       return TRUE;
     }},
    {camera_ids::kListPanel, camera_ids::kListPanel, BN_CLICKED, false,
     Run<&CDlgCamera::m_Popups, &page::CameraPopups::ShowListPanel>},
    {camera_ids::kPtzSettings, camera_ids::kPtzSettings, BN_CLICKED, false,
     Run<&CDlgCamera::m_Popups, &page::CameraPopups::OnPtzSettings>},
    // Options.
    {camera_ids::kCameraMoveLevel, camera_ids::kCameraMoveLevel, CBN_SELCHANGE, true,
     Run<&CDlgCamera::m_Options, &page::CameraOptions::OnCameraMoveLevel>},
    {camera_ids::kPictureModeOn, camera_ids::kPictureModeOn, BN_CLICKED, true,
     Run<&CDlgCamera::m_Options, &page::CameraOptions::OnPictureMode>},
    {camera_ids::kPictureModeOff, camera_ids::kPictureModeOff, BN_CLICKED, true,
     Run<&CDlgCamera::m_Options, &page::CameraOptions::OnPictureMode>},
    {camera_ids::kCameraMoveCheck, camera_ids::kCameraMoveCheck, BN_CLICKED, true,
     Run<&CDlgCamera::m_Options, &page::CameraOptions::OnCameraMoveCheck>},
    {camera_ids::kAreaAction, camera_ids::kAreaAction, BN_CLICKED, true,
     Run<&CDlgCamera::m_Motion, &page::CameraMotion::OnClearMasks>},
    {camera_ids::kFtpUpload, camera_ids::kFtpUpload, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnRecordCheck>},
    {camera_ids::kIvaLive, camera_ids::kIvaLive, BN_CLICKED, true,
     Run<&CDlgCamera::m_Options, &page::CameraOptions::OnIvaLive>},
    {camera_ids::kLossActions, camera_ids::kLossActions, BN_CLICKED, true,
     Run<&CDlgCamera::m_Popups, &page::CameraPopups::OnLossActions>},
    {camera_ids::kMotionActions, camera_ids::kMotionActions, BN_CLICKED, true,
     Run<&CDlgCamera::m_Popups, &page::CameraPopups::OnMotionActions>},
    {camera_ids::kCameraMoveActions, camera_ids::kCameraMoveActions, BN_CLICKED, true,
     Run<&CDlgCamera::m_Popups, &page::CameraPopups::OnCameraMoveActions>},
    {camera_ids::kIvaActions, camera_ids::kIvaActions, BN_CLICKED, true,
     Run<&CDlgCamera::m_Popups, &page::CameraPopups::OnIvaActions>},
    {camera_ids::kHolidays, camera_ids::kHolidays, BN_CLICKED, true,
     Run<&CDlgCamera::m_Popups, &page::CameraPopups::OnHolidays>},
    {camera_ids::kInputTypeSettings, camera_ids::kInputTypeSettings, BN_CLICKED, true,
     Run<&CDlgCamera::m_Popups, &page::CameraPopups::OnInputTypeSettings>},
    // Values of the record.
    {camera_ids::kUse, camera_ids::kUse, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnUseChange>},
    {camera_ids::kStoreImageOnly, camera_ids::kStoreImageOnly, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnRecordCheck>},
    {camera_ids::kStoreImageOnlyTv, camera_ids::kStoreImageOnlyTv, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnRecordCheck>},
    {camera_ids::kStoreImageOnlyNetwork, camera_ids::kStoreImageOnlyNetwork, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnRecordCheck>},
    {camera_ids::kLossEvent, camera_ids::kLossEvent, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnRecordCheck>},
    {camera_ids::kSpeedOff, camera_ids::kSpeedOff, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnSpeedRadio>},
    {camera_ids::kSpeedOn, camera_ids::kSpeedOn, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnSpeedRadio>},
    {camera_ids::kMotionEvent, camera_ids::kMotionEvent, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnRecordCheck>},
    {camera_ids::kPtzUse, camera_ids::kPtzUse, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnPtzUse>},
    {camera_ids::kShowMasks, camera_ids::kShowMasks, BN_CLICKED, true,
     Run<&CDlgCamera::m_Motion, &page::CameraMotion::OnShowMasks>},
    {camera_ids::kMaskErase, camera_ids::kMaskErase, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnRecordCheck>},
    {camera_ids::kMaskEditing, camera_ids::kMaskEditing, BN_CLICKED, true,
     Run<&CDlgCamera::m_Motion, &page::CameraMotion::OnMaskEditing>},
    {camera_ids::kMotionTest, camera_ids::kMotionTest, BN_CLICKED, true,
     Run<&CDlgCamera::m_Motion, &page::CameraMotion::OnMotionTest>},
    {camera_ids::kEditAreas, camera_ids::kEditAreas, BN_CLICKED, true,
     Run<&CDlgCamera::m_Motion, &page::CameraMotion::OnEditAreas>},
    {camera_ids::kDefaultColours, camera_ids::kDefaultColours, BN_CLICKED, true,
     Run<&CDlgCamera::m_Colours, &page::CameraColours::OnDefaults>},
    {camera_ids::kCompareWhole, camera_ids::kCompareWhole, BN_CLICKED, true,
     [](CDlgCamera& p, UINT) {
       p.m_Motion.SetCompareMode(page::kCompareWholePicture);
       return TRUE;
     }},
    {camera_ids::kCompareAreas, camera_ids::kCompareAreas, BN_CLICKED, true,
     [](CDlgCamera& p, UINT) {
       p.m_Motion.SetCompareMode(page::kCompareInAreas);
       return TRUE;
     }},
    {camera_ids::kWholeArea, camera_ids::kWholeArea, BN_CLICKED, true,
     Run<&CDlgCamera::m_Motion, &page::CameraMotion::OnWholeArea>},
    {camera_ids::kClearAreas, camera_ids::kClearAreas, BN_CLICKED, true,
     Run<&CDlgCamera::m_Motion, &page::CameraMotion::OnClearAreas>},
    {camera_ids::kFirstRecordPaint, camera_ids::kNotifyOffPaint, BN_CLICKED, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnPaintColour>},
    {camera_ids::kName, camera_ids::kName, EN_CHANGE, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnNameChange>},
    {camera_ids::kCompressEdit, camera_ids::kCompressEdit, EN_CHANGE, true,
     Run<&CDlgCamera::m_Values, &page::CameraValues::OnCompressRateChange>},
    {camera_ids::kInputSource, camera_ids::kInputSource, CBN_SELCHANGE, true,
     [](CDlgCamera& p, UINT id) {
       // With nothing chosen the row declines, and OnCommand passes the message to the base class.
       if (p.m_Ui.ChosenItem(id) < 0) return FALSE;
       p.m_Source.OnChange();
       return TRUE;
     }},
    {camera_ids::kSound, camera_ids::kPostSave, CBN_SELCHANGE, true,
     [](CDlgCamera& p, UINT id) { return p.m_Values.OnListChoice(id); }},
    // Save.
    {camera_ids::kCopyToAll, camera_ids::kCopyToAll, BN_CLICKED, true,
     Run<&CDlgCamera::m_Save, &page::CameraSave::CopyToAll>},
    {camera_ids::kApply, camera_ids::kApply, BN_CLICKED, true, Run<&CDlgCamera::m_Save, &page::CameraSave::Apply>},
    {camera_ids::kOk, camera_ids::kOk, BN_CLICKED, true,
     [](CDlgCamera& p, UINT) {
       p.OnOK();
       return TRUE;
     }},
};

BOOL CDlgCamera::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // True while no camera is shown or while the page is filling its own controls. Setting an edit's
  // text raises EN_CHANGE just as typing does, and without this test such changes would be taken
  // for the user's.
  const bool waiting = !page::ShownCamera(m_Selection) || m_Ui.IsFilling();
  for (const Command& row : kCommands) {
    // The notification code must match as well as the id, so the same control may send other codes
    // that no row claims.
    if (id < row.first || id > row.last || code != row.code) continue;
    // Ends the search instead of trying later rows: the first match decides, and a blocked command
    // goes on to the base class.
    if (row.needsCamera && waiting) break;
    if (row.handler(*this, id)) return TRUE;
    break;
  }
  return CDlgPage::OnCommand(wParam, lParam);
}

BOOL CDlgCamera::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The schedule sees each notification first, but the base class still handles it and alone
  // supplies the result.
  m_Values.OnScheduleNotify(lParam);
  return CDlgPage::OnNotify(wParam, lParam, pResult);
}

void CDlgCamera::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar) {
  m_Values.OnSlider(nSBCode, pScrollBar);
}

// Carries out what the picture side asks of the page. A window message is handled on the thread
// that owns the window, so controls are touched there and not on a library's callback thread. The
// preview may be absent, which is why it is fetched anew for each message.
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
      // Two numbers travel in one lParam: the low byte is the second, everything above it the
      // first. 0x0305 gives 3 and 5.
      Sources().Sink().ShowStatus(preview, static_cast<int>(lParam >> 8), static_cast<int>(lParam & 0xFF));
      break;
    case PreviewAction::kMotion:
      Sources().Sink().ShowMotion(preview, m_Ui.IsChecked(camera_ids::kShowMasks), lParam != 0);
      break;
    case PreviewAction::kWorkerState: m_Motion.ApplyWorkerState(lParam != 0); break;
    case PreviewAction::kColours: m_Colours.ShowAnswered(); break;
    case PreviewAction::kSiteConnected: Sources().Network().OnSiteConnected(); break;
  }
  return 0;
}

LRESULT CDlgCamera::OnRemoteProgress(WPARAM wParam, LPARAM lParam) {
  CPreviewWnd* preview = GetPreview();
  // Progress for a camera that is no longer current, or that arrives outside view 3, is dropped so
  // that it cannot mark the wrong picture.
  if (!preview || static_cast<int>(wParam) != m_Selection.current || m_Views.View() != 3) return 0;
  preview->SetCornerText(lParam != 0, kMotionMark, kAllCorners);
  // FALSE leaves the background unerased, so the picture does not flicker when the mark changes.
  preview->Invalidate(FALSE);
  return 0;
}

void CDlgCamera::OnTimer(UINT_PTR nIDEvent) {
  // Every timer id is offered to the sources and then to the base class as well, so the two must
  // not use the same id for different things.
  Sources().OnTimer(nIDEvent, GetPreview());
  CDlgPage::OnTimer(nIDEvent);
}

void CDlgCamera::OnOK() {
  Sources().Sink().StopWorker();
  // Saving comes before the preview is stopped and the buttons are disabled, so a refused save
  // leaves the page usable.
  if (!m_Save.SaveAll()) return;  // stays open
  StopPreviewForClose();
  WaitWithMessages(kChangeLogDelayMs);
  m_Save.WriteChangeLog();
  EndDialog(1);
}

void CDlgCamera::OnCancel() {
  Sources().Sink().StopWorker();
  StopPreviewForClose();
  // Cancelling still writes the change log if Apply has already saved something; otherwise there
  // is nothing to record.
  if (m_Save.IsApplied()) {
    WaitWithMessages(kChangeLogDelayMs);
    m_Save.WriteChangeLog();
  }
  EndDialog(2);
}

// Shared by OnOK and OnCancel. In local mode the closing buttons are disabled first, so that a
// second click during the stop or the wait after it cannot start another close. They are not
// enabled again, because both callers go on to EndDialog.
void CDlgCamera::StopPreviewForClose() {
  if (page::IsLocalMode()) {
    for (UINT id : {camera_ids::kCopyToAll, camera_ids::kCancel, camera_ids::kApply, camera_ids::kOk}) {
      m_Ui.Enable(id, FALSE);
    }
    if (CWnd* close = GetCloseButton()) close->EnableWindow(FALSE);
  }
  Sources().StopForClose();
}
