// The camera page's live preview: pictures of the selected camera from the
// capture board and from IP cameras, drawn by one operation under the
// page's lock; the connection texts and the no-picture timer; the preview
// worker that enables the motion controls as pictures come and go; and the
// order in which the back ends start and stop.
//
// Pictures arrive on the back ends' threads. Only the preview's ShowFrame
// may be called there; everything else that touches a window (colours,
// texts, timers, enabling) is posted to the page's own thread.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "picture/convert.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/corribex_dll.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/skin_text_format.h"

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so this value is pure blue, not red.
constexpr COLORREF kNoVideoMark = 0xFF0000;
constexpr COLORREF kMotionMark = 0xFF0000;
constexpr DWORD kAllCorners = 15;
constexpr char kMessageFace[] = "Microsoft Sans Serif";
constexpr int kMessageHeight = 20;
constexpr int kNoPictureText = 777;
constexpr int kLiveOutputFormat = 0;
constexpr int kBgrFormat = 0;  // the detector's format of 24-bit pictures
constexpr int kTypeWithContainer = 4;
constexpr int kNetworkChannelType = 14;
constexpr UINT kRemoteClientDelayMs = 100;
constexpr DWORD kRemoteStopPauseMs = 1000;  // IP cameras the library draws into a window

// The null for an unknown status is what makes ShowConnectStatus leave the preview and its timer
// alone.
const char* StatusText(int status) {
  switch (status) {
    case 1: return "Connecting...";
    case 2: return "Connected";
    case 3: return "Disconnected";
    default: return nullptr;
  }
}

// The IP library's pictures are I420, the three planes back to back; the
// preview and the detector take 24-bit BGR with the rows bottom-up.
void I420ToBottomUpBgr(const BYTE* planes, BYTE* bgr, int width, int height) {
  // Odd sizes round the chroma planes up: a width of 5 has 3 chroma samples. For 640 x 480 the
  // first chroma plane starts at byte 307200 and, after 320 * 240 = 76800 bytes, the second at
  // 384000.
  const std::ptrdiff_t chromaWidth = (width + 1) / 2;
  const BYTE* u = planes + static_cast<std::ptrdiff_t>(width) * height;
  const BYTE* v = u + chromaWidth * ((height + 1) / 2);
  const std::ptrdiff_t stride = 3 * static_cast<std::ptrdiff_t>(width);
  // Writing starts at the last row and steps backwards, which turns the picture over during the
  // conversion. For 640 x 480 the stride is 1920 and the first source row lands at byte 479 * 1920
  // = 919680.
  picture::ToBgr24(picture::Planar(planes, width, u, chromaWidth, v, chromaWidth, width, height),
                   picture::RgbFormula::kSixteenBitFraction, bgr + (height - 1) * stride, -stride);
}

}  // namespace

// ---- drawing -------------------------------------------------------------

void CDlgCamera::PostPreviewAction(PreviewAction action, LPARAM value) {
  // Posted rather than sent: DrawPreviewFrame calls this with the lock held, and a wait for the
  // page's thread could deadlock if that thread is waiting for the lock. Without a window the
  // action is dropped.
  if (m_hWnd) ::PostMessage(m_hWnd, kPreviewActionMessage, static_cast<WPARAM>(action), value);
}

LRESULT CDlgCamera::OnPreviewAction(WPARAM wParam, LPARAM lParam) {
  CPreviewWnd* preview = GetPreview();
  switch (static_cast<PreviewAction>(wParam)) {
    case PreviewAction::kKillNoPictureTimer: KillTimer(kNoPictureTimer); break;
    case PreviewAction::kBackground:
      if (preview) preview->ShowBackground();
      break;
    case PreviewAction::kNoVideo:
      if (preview) preview->ShowColour(kNoVideoMark);
      break;
    // The value packs the camera above the low eight bits and the status in them: camera 3 with
    // status 2 arrives as 770, and 770 >> 8 is 3, 770 & 0xFF is 2.
    case PreviewAction::kStatus: ShowConnectStatus(static_cast<int>(lParam >> 8), static_cast<int>(lParam & 0xFF)); break;
    case PreviewAction::kMotion:
      if (preview) {
        std::vector<RECT> cells;
        {
          std::lock_guard lock(m_Lock);
          // The swap takes the cells out and leaves an empty list, so the lock is free again
          // before the window is touched.
          cells.swap(m_ChangedCells);
        }
        if (IsChecked(camera_ids::kShowMasks)) preview->SetChangedCells(cells);
        preview->SetCornerText(lParam != 0, kMotionMark, kAllCorners);
        preview->Invalidate(FALSE);
      }
      break;
    case PreviewAction::kWorkerState: ApplyWorkerState(lParam != 0); break;
    case PreviewAction::kColours: ShowAnsweredColours(); break;
    case PreviewAction::kSiteConnected: OnSiteConnected(); break;
  }
  return 0;
}

// The callback threads and the worker read TYPE under the lock, so a change has to be made under
// it too. An index out of range is ignored.
void CDlgCamera::SetCameraType(int camera, int type) {
  std::lock_guard lock(m_Lock);
  if (m_pCameras && camera >= 0 && camera < m_nCameraCount) m_pCameras[camera].TYPE = type;
}

// DrawPreviewFrame holds the same lock while it draws. Once a call with null has returned, no
// frame is being drawn through the old pointer and later ones stop at the null check.
void CDlgCamera::SharePreview(CPreviewWnd* preview) {
  std::lock_guard lock(m_Lock);
  m_pSharedPreview = preview;
}

void CDlgCamera::DrawPreviewFrame(int camera, BOOL noPicture, int width, int height, const BYTE* data, DWORD size,
                                  int extra) {
  std::lock_guard lock(m_Lock);
  CPreviewWnd* preview = m_pSharedPreview;
  if (!preview || !m_pCameras) return;
  const CAMERAREC& selected = m_pCameras[m_nCamera];
  // Another camera's picture is not drawn, but it still serves to put up the background when the
  // selected camera is switched off.
  if (camera != m_nCamera) {
    if (!selected.USE) PostPreviewAction(PreviewAction::kBackground);
    return;
  }
  // The exchange lets one report per arming post the kill, not every frame. A report without a
  // picture disarms the timer as well, since it shows the no-video colour instead.
  if (m_bNoPictureArmed.exchange(false)) PostPreviewAction(PreviewAction::kKillNoPictureTimer);
  if (!selected.USE) {
    PostPreviewAction(PreviewAction::kBackground);
    return;
  }
  if (data && !noPicture) {
    preview->ShowFrame(width, height, data, size, extra);
    m_bNoVideo = FALSE;
    // IP pictures are searched for motion here. Board pictures come with their own motion flag,
    // which OnBoardPicture posts, so only their size is noted. A negative height marks top-down
    // rows, hence the absolute value.
    if (!IsBoardCameraType(selected.TYPE)) {
      AnalyseMotionFrame(camera, width, height, data, size);
    } else {
      m_nLastWidth = width;
      m_nLastHeight = std::abs(height);
    }
  } else {
    PostPreviewAction(PreviewAction::kNoVideo);
    // PreviewWorker polls this flag and has the motion controls enabled or disabled when it
    // changes.
    m_bNoVideo = TRUE;
  }
}

// Under the page's lock, from DrawPreviewFrame.
void CDlgCamera::AnalyseMotionFrame(int camera, int width, int height, const BYTE* data, DWORD size) {
  const int rows = std::abs(height);
  m_nLastWidth = width;
  m_nLastHeight = rows;
  // The size was stored before this check, so it stays current even while no analysis is wanted.
  if (!m_pDetector || !m_bAnalyseMotion || width <= 0 || rows <= 0) return;
  // IP pictures are 24-bit whatever the board's image format is; the
  // detector keeps its state while the size and format stay.
  m_pDetector->Configure(0, kBgrFormat, width, rows, &m_PreviewClient);
  const size_t stride = static_cast<size_t>(width) * 3;
  // Rows are taken as packed, without padding: 640 x 480 needs 1920 * 480 = 921600 bytes. A
  // shorter buffer is skipped, as the copy and the detector would read past its end.
  if (size < stride * static_cast<size_t>(rows)) return;
  const BYTE* picture = data;
  if (height < 0) {
    // Top-down rows: the detector takes them bottom-up, as the pictures of
    // every other source come.
    m_Upright.resize(stride * static_cast<size_t>(rows));
    // Row r goes to rows - 1 - r; with 480 rows the first becomes row 479 and the last row 0.
    for (int r = 0; r < rows; ++r) {
      std::memcpy(m_Upright.data() + static_cast<size_t>(rows - 1 - r) * stride, data + static_cast<size_t>(r) * stride,
                  stride);
    }
    picture = m_Upright.data();
  }
  std::vector<RECT> cells;
  const int value = m_pDetector->Detect(camera, picture, stride * static_cast<size_t>(rows), &cells);
  // Two copies are kept because the motion message empties m_ChangedCells when it is handled,
  // while this one stays until the next detection.
  m_LastChangedCells = cells;
  m_ChangedCells = std::move(cells);
  PostPreviewAction(PreviewAction::kMotion, value);
}

void CDlgCamera::ShowConnectStatus(int camera, int status) {
  CPreviewWnd* preview = GetPreview();
  const char* text = StatusText(status);
  if (!preview || !m_pCameras || camera != m_nCamera || !text) return;
  // A status that is shown replaces the wait for a picture; a timer left running would paint the
  // no-picture text over it. Clearing the flag spares the next frame a needless kill message.
  KillTimer(kNoPictureTimer);
  m_bNoPictureArmed = false;
  if (!m_pCameras[camera].USE) {
    preview->ShowBackground();
    return;
  }
  preview->ShowColour(0);
  preview->DrawMessage(text, kMessageFace, kMessageHeight);
}

void CDlgCamera::ShowRemoteProgress(int camera, int value) {
  CPreviewWnd* preview = GetPreview();
  // Progress for a camera no longer selected, or arriving outside view 3, is dropped.
  if (!preview || camera != m_nCamera || m_nView != 3) return;
  preview->SetCornerText(value != 0, kMotionMark, kAllCorners);
  preview->Invalidate(FALSE);
}

LRESULT CDlgCamera::OnRemoteProgress(WPARAM wParam, LPARAM lParam) {
  ShowRemoteProgress(static_cast<int>(wParam), static_cast<int>(lParam));
  return 0;
}

// Armed for cameras that are not on the board. The first report for the selected camera disarms it
// through DrawPreviewFrame, as does a known connection status.
void CDlgCamera::ArmNoPictureTimer(int camera) {
  if (!m_pCameras || camera < 0 || camera >= m_nCameraCount || IsBoardCameraType(m_pCameras[camera].TYPE)) return;
  m_bNoPictureArmed = true;
  SetTimer(kNoPictureTimer, kNoPictureMs, nullptr);
}

// A window timer repeats until killed, so the one-shot timers kill themselves before they act. The
// keep-alive timer is left running and repeats its stream command for the camera selected at that
// moment.
void CDlgCamera::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRemoteClientTimer) {
    KillTimer(kRemoteClientTimer);
    CreateRemoteClient();
  } else if (nIDEvent == kKeepAliveTimer) {
    SendStreamCommand(m_nCamera, 1);
  } else if (nIDEvent == kColourRetryTimer) {
    KillTimer(kColourRetryTimer);
    OnSiteConnected();
  } else if (nIDEvent == kNoPictureTimer) {
    KillTimer(kNoPictureTimer);
    m_bNoPictureArmed = false;
    if (CPreviewWnd* preview = GetPreview()) {
      preview->ShowColour(0);
      preview->DrawMessage(SkinText(kNoPictureText), kMessageFace, kMessageHeight);
    }
  }
  CDlgPage::OnTimer(nIDEvent);
}

// ---- IP cameras ----------------------------------------------------------

BOOL CDlgCamera::IsSelectedIpCamera() {
  std::lock_guard lock(m_Lock);
  return m_pCameras && !IsBoardCameraType(m_pCameras[m_nCamera].TYPE);
}

// The index is not checked here; the callers compare it with the camera count first.
BOOL CDlgCamera::IsNetworkChannel(int camera) {
  std::lock_guard lock(m_Lock);
  return m_pCameras && m_pCameras[camera].TYPE == kNetworkChannelType;
}

void CDlgCamera::OnIpImageData(int channel, const BYTE* pixels, int width, int height, int size, int /*format*/,
                               int /*value*/, int status) {
  // A channel of another recorder shows what the network client brings.
  if (channel < 0 || channel >= m_nCameraCount || IsNetworkChannel(channel)) return;
  // Status 0 carries a picture, 1 to 3 are connection states for the text, and other values are
  // ignored.
  if (status == 0) {
    if (pixels && IsSelectedIpCamera()) {
      // A negative size becomes 0 before the cast; -1 would otherwise turn into 4294967295 and
      // pass the detector's length check.
      DrawPreviewFrame(channel, FALSE, width, height, pixels, static_cast<DWORD>(std::max(size, 0)), kLiveOutputFormat);
    }
  } else if (status >= 1 && status <= 3) {
    PostPreviewAction(PreviewAction::kStatus, static_cast<LPARAM>(channel) << 8 | status);
  }
}

void CDlgCamera::OnIpDisplayData(const BYTE* record, const BYTE* pixels, int /*value*/) {
  IpDisplayInfo info;
  if (!IpDisplayInfo::Read(record, &info) || info.channel >= m_nCameraCount || IsNetworkChannel(info.channel)) return;
  if (info.status >= 1 && info.status <= 3) {
    PostPreviewAction(PreviewAction::kStatus, static_cast<LPARAM>(info.channel) << 8 | info.status);
    return;
  }
  if (info.status != 0 || info.format != 1 || !pixels || info.width <= 0 || info.height <= 0) return;
  // Checked ahead of the conversion, so no picture is converted while a board camera is selected.
  if (!IsSelectedIpCamera()) return;
  const size_t bytes = static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 3;
  // The 100 bytes are spare room behind the picture and are not part of the size passed on.
  std::vector<BYTE> picture(bytes + 100);
  I420ToBottomUpBgr(pixels, picture.data(), info.width, info.height);
  DrawPreviewFrame(info.channel, FALSE, info.width, info.height, picture.data(), static_cast<DWORD>(bytes),
                   kLiveOutputFormat);
}

// ---- capture board -------------------------------------------------------

int CDlgCamera::BoardPictureProc(void* context, const BYTE* info, const BYTE* pixels) {
  // The library takes a plain function, so the page travels as the context pointer. The cast holds
  // as long as that pointer was made from a CDlgCamera.
  return context ? static_cast<CDlgCamera*>(context)->OnBoardPicture(info, pixels) : 0;
}

int CDlgCamera::OnBoardPicture(const BYTE* record, const BYTE* pixels) {
  CorribexPictureInfo info;
  if (!CorribexPictureInfo::Read(record, &info) || info.channel >= m_nCameraCount || !m_pCameras) return 0;
  bool selected;
  {
    // The type and the selection are read together under the lock, and the block ends before
    // DrawPreviewFrame takes the same lock itself.
    std::lock_guard lock(m_Lock);
    if (!IsBoardCameraType(m_pCameras[info.channel].TYPE)) return 0;
    selected = info.channel == m_nCamera;
  }
  if (!pixels) {
    DrawPreviewFrame(info.channel, TRUE, info.width, info.height, nullptr, info.size, 0);
    return 1;
  }
  DrawPreviewFrame(info.channel, FALSE, info.width, info.height, pixels, info.size, 0);
  // During the motion test the board's own flag drives the corner mark, and only for the camera
  // that was selected when the picture came in.
  if (m_bMotionTest && selected) PostPreviewAction(PreviewAction::kMotion, info.motion ? 1 : 0);
  return 1;
}

// Returns 1 only when this call made the board object. An already open board gives 0, which keeps
// PreviewInit from starting it a second time.
int CDlgCamera::OpenBoardPreview() {
  if (m_pBoard) return 0;
  auto* board = new CCorribexDll();
  if (board->Bind(nullptr) != 1) {
    delete board;
    return 0;
  }
  // The parent and the callback are set before StartBoardPreview opens the device, so the first
  // picture already has a receiver.
  board->SetupParentWnd(this);
  board->SetupSecondaryStreamCallBack(&CDlgCamera::BoardPictureProc);
  m_pBoard = board;
  return 1;
}

// Returns 0 when the board object or the camera records are missing; PreviewInit then closes the
// board again.
int CDlgCamera::StartBoardPreview() {
  if (!m_pBoard || !m_pCameras) return 0;
  m_pBoard->SetupSecondaryDataOutputFormat(0);
  m_pBoard->OpenDevice();
  m_pBoard->GetTotalBoard();
  // The board may report up to 255 cameras; 32 records exist.
  const int total = std::min(m_pBoard->GetTotalCamera() & 0xFF, kMaxCameraRecords);
  for (int i = 0; i < total; ++i) {
    const CAMERAREC& cam = m_pCameras[i];
    CorribexChannelInfo channel;
    channel.SetChannel(static_cast<BYTE>(i));
    channel.SetUse(static_cast<DWORD>(cam.USE));
    channel.SetAdjustment(static_cast<BYTE>(cam.Bright), static_cast<BYTE>(cam.Contrast),
                          static_cast<BYTE>(cam.SaturationU), static_cast<BYTE>(cam.Hue));
    channel.SetByte(8, static_cast<BYTE>(cam.COMPRESS_RATE));
    channel.SetThird(1, static_cast<BYTE>(cam.UseSound), 128);
    channel.SetSecond(0);
    channel.SetByte(10, 30);
    channel.SetByte(11, 30);
    channel.SetByte(12, 15);
    channel.SetByte(13, 30);
    channel.SetU32(20, 2);
    channel.SetU32(24, 1);
    channel.SetByte(36, 96);
    channel.SetU32(40, 0);
    m_pBoard->SetupChannelInfo(&channel);
    m_pBoard->SetupVideoStandard(theApp.m_nVideoSort != 0 ? 1 : 0);
    // Both rates are read back from the channel record, so the separate calls cannot disagree with
    // what SetupChannelInfo was given.
    m_pBoard->SetupCompressRate(i, channel.GetByte(8));
    m_pBoard->SetupFrameRate(i, channel.GetByte(10));
    m_pBoard->SetVideoAdjustment(i, channel.Bytes() + 1);
  }
  // Capture starts after every channel has been set up, not channel by channel.
  m_pBoard->StartCapture();
  return 1;
}

// Undoes the start from the inside out: the live channels, the capture, then the device. The
// library object stays, and CloseBoardPreview deletes it.
void CDlgCamera::StopBoardPreview() {
  if (!m_pBoard) return;
  m_pBoard->GetTotalBoard();
  const int total = std::min(m_pBoard->GetTotalCamera() & 0xFF, kMaxCameraRecords);
  for (int i = 0; i < total; ++i) m_pBoard->StopLive(i);
  m_pBoard->StopCapture();
  m_pBoard->CloseDevice();
}

void CDlgCamera::CloseBoardPreview() {
  if (!m_pBoard) return;
  StopBoardPreview();
  delete m_pBoard;
  // With the pointer null the other board methods return early, and OpenBoardPreview can make a
  // new object.
  m_pBoard = nullptr;
}

// ---- the preview worker --------------------------------------------------

unsigned CDlgCamera::PreviewWorkerProc(void* page) {
  static_cast<CDlgCamera*>(page)->PreviewWorker();
  return 0;
}

// Polls rather than waits: it copies the state under the lock, releases it and compares. The
// camera records must stay loaded while it runs, since each pass reads the selected one.
void CDlgCamera::PreviewWorker() {
  while (!m_Worker.StopRequested()) {
    CameraKind kind;
    BOOL noVideo;
    {
      std::lock_guard lock(m_Lock);
      kind = CameraKindOf(m_WebcamFile, m_pCameras[m_nCamera].TYPE);
      noVideo = m_bNoVideo;
    }
    // For these kinds the picture state is not reported, so the motion controls stay as they are,
    // and a slower poll is enough.
    if (kind == CameraKind::kMega || kind == CameraKind::kPanorama) {
      m_Worker.Pause(100);
      continue;
    }
    // The exchange stores the new state and yields the old one, so a message goes out on a change
    // and not every 5 ms. The starting value -1 equals neither state, which makes the first pass
    // post.
    if (noVideo != m_nWorkerSeenNoVideo.exchange(noVideo)) {
      // The windows belong to the page's thread: it does the enabling.
      PostPreviewAction(PreviewAction::kWorkerState, noVideo);
    }
    m_Worker.Pause(5);
  }
}

void CDlgCamera::ApplyWorkerState(BOOL noVideo) {
  const BOOL pictures = !noVideo;
  CPreviewWnd* preview = GetPreview();
  // While the motion test runs, just its own check box follows the pictures; the other controls
  // keep the state the test gave them.
  if (IsChecked(camera_ids::kMotionTest)) {
    EnableControl(camera_ids::kMotionTest, pictures);
    return;
  }
  for (UINT id : {5145u, camera_ids::kMaskEditing, camera_ids::kAreaAction, camera_ids::kShowMasks}) {
    EnableControl(id, pictures);
  }
  // Started by the recorder, the page leaves the compare mode as it is.
  const BOOL compare = pictures && theApp.m_nProgramMode != 3;
  EnableControl(camera_ids::kCompareWhole, compare);
  EnableControl(camera_ids::kCompareAreas, compare);
  if (IsChecked(camera_ids::kMaskEditing)) OnMaskEditing();
  // Comparing the whole picture leaves no areas to edit, so that control is off. Otherwise it is
  // enabled, and a check mark still set brings the editing display back.
  if (pictures) {
    if (IsChecked(camera_ids::kCompareWhole)) {
      EnableControl(5109, FALSE);
      EnableControl(camera_ids::kEditAreas, FALSE);
    } else {
      EnableControl(5109, TRUE);
      EnableControl(camera_ids::kEditAreas, FALSE);
      if (IsChecked(camera_ids::kEditAreas) && preview) preview->SetDisplayFlag(kPreviewEditing, TRUE);
      EnableControl(camera_ids::kEditAreas, TRUE);
    }
  } else {
    EnableControl(5109, FALSE);
    // Losing the pictures ends area editing for good: the check mark goes too, so returning
    // pictures do not resume it.
    SetCheck(camera_ids::kEditAreas, FALSE);
    EnableControl(camera_ids::kEditAreas, FALSE);
    if (preview) preview->SetDisplayFlag(kPreviewEditing, FALSE);
  }
  EnableControl(camera_ids::kMotionTest, pictures);
}

void CDlgCamera::StartWorker() {
  // Set before the thread starts, as the new thread may read it at once.
  m_nWorkerSeenNoVideo = -1;  // unknown: the first state is applied
  m_Worker.Start(&CDlgCamera::PreviewWorkerProc, this);
}

void CDlgCamera::StopWorker() { m_Worker.Stop(); }

// ---- start and stop ------------------------------------------------------

BOOL CDlgCamera::IsLocalMode() const { return theApp.m_nProgramMode == 0 || theApp.m_nProgramMode == 1; }

void CDlgCamera::PreviewInit() {
  {
    CPreviewWnd* preview = GetPreview();
    std::lock_guard lock(m_Lock);
    // Measured under the lock because AnalyseMotionFrame hands this rectangle to the detector on a
    // callback thread.
    if (preview) preview->GetClientRect(&m_PreviewClient);
  }
  if (IsLocalMode()) {
    // A board that opened but could not start is closed at once, so m_pBoard does not point to an
    // idle board. Mode 2 makes its client from a timer 100 ms later instead of here.
    if (OpenBoardPreview() && !StartBoardPreview()) CloseBoardPreview();
  } else if (theApp.m_nProgramMode == 2) {
    SetTimer(kRemoteClientTimer, kRemoteClientDelayMs, nullptr);
  } else if (theApp.m_nProgramMode == 3) {
    StartStreamKeepAlive();
  }
}

// View 3 begins: the part before the controls are laid out again.
void CDlgCamera::StartView3Sources() {
  if (theApp.m_nProgramMode == 2) StartNetworkChannels();
  if (theApp.m_nProgramMode == 3) StartSharedThread();
  if (IsLocalMode() && m_pIpLibrary && m_pCameras) {
    // The channels, the resolution and the selected camera are set before StartCapture, so the
    // library begins with the page's current settings. A board camera has no web resolution to
    // pass on.
    SetupIpCameraChannels(TRUE);
    const CAMERAREC& cam = m_pCameras[m_nCamera];
    if (!IsBoardCameraType(cam.TYPE)) m_pIpLibrary->SetResolution(m_nCamera, cam.Web_Resolution);
    m_pIpLibrary->SetSelectCamera(m_nCamera);
    m_pIpLibrary->StartCapture(0);
  }
}

// View 3 begins: the part after the controls were laid out again.
void CDlgCamera::StartView3Rest() {
  // The local modes start their network channels here, after the local client exists; mode 2 has
  // already started its own in StartView3Sources.
  if (IsLocalMode()) {
    CreateLocalClient();
    StartNetworkChannels();
  }
  // Started after the layout, so the first state it posts is applied to controls that are already
  // in place.
  StartWorker();
  CPreviewWnd* preview = GetPreview();
  if (!IsLocalMode() || !m_pIpLibrary || !m_pCameras || !preview) return;
  for (int i = 0; i < m_nCameraCount; ++i) {
    if (m_pCameras[i].TYPE != kTypeWithContainer) continue;
    m_pIpLibrary->SetContainer(i, preview);
    m_pIpLibrary->SetPosition(m_nCamera, 0, 0, 0, 0);
  }
  const CAMERAREC& cam = m_pCameras[m_nCamera];
  if (cam.TYPE == kTypeWithContainer && cam.USE) {
    CRect client;
    // A client rectangle starts at 0, 0, so right and bottom are the preview's width and height
    // and the picture fills the window.
    preview->GetClientRect(&client);
    m_pIpLibrary->SetContainer(m_nCamera, preview);
    m_pIpLibrary->SetPosition(m_nCamera, client.left, client.top, client.right, client.bottom);
  }
}

// A newly shown camera in view 3: a camera the IP camera library draws
// into the preview window itself gets the window; the one before leaves it.
void CDlgCamera::PreviewShowCamera(int index) {
  CPreviewWnd* preview = GetPreview();
  if (!IsLocalMode() || !m_pIpLibrary || !m_pCameras || !preview) return;
  // The empty rectangle takes the previous camera's picture out of the window. This needs
  // m_nPrevCamera to still name that camera when the method is called.
  if (m_nPrevCamera != index && m_pCameras[m_nPrevCamera].TYPE == kTypeWithContainer) {
    m_pIpLibrary->SetPosition(m_nPrevCamera, 0, 0, 0, 0);
  }
  const CAMERAREC& cam = m_pCameras[index];
  // A camera that is switched off does not get the window, even if its type draws there.
  if (cam.TYPE == kTypeWithContainer && cam.USE) {
    CRect client;
    preview->GetClientRect(&client);
    m_pIpLibrary->SetContainer(index, preview);
    m_pIpLibrary->SetPosition(index, client.left, client.top, client.right, client.bottom);
  }
}

// Mirrors StartView3Sources by mode. The worker is not stopped here; PreviewClose does that.
void CDlgCamera::StopView3Sources() {
  if (IsLocalMode() && m_pIpLibrary) m_pIpLibrary->StopCapture();
  if (theApp.m_nProgramMode == 2) {
    StopNetworkChannels();
    WaitWithMessages(kRemoteStopPauseMs);
  }
  if (IsLocalMode()) StopNetworkChannels();
  if (theApp.m_nProgramMode == 3) StopSharedThread();
}

void CDlgCamera::PreviewClose() {
  // Every source of callbacks first, then what they use.
  ReleaseIpLibraries();
  if (IsLocalMode()) CloseBoardPreview();
  // Killed before the client is destroyed, as this timer's handler would create a remote client
  // again.
  KillTimer(kRemoteClientTimer);
  KillTimer(kColourRetryTimer);
  DestroyLocalClient();
  if (theApp.m_nProgramMode == 3) StopStreamKeepAlive();
  StopSharedThread();
  // The worker reads the camera records until Stop has ended it, so they may be freed only after
  // this call.
  StopWorker();
  KillTimer(kNoPictureTimer);
}
