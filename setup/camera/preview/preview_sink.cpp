/*
 * Takes pictures from the back ends' threads and draws those of the shown camera, holding the
 * selection's lock for the whole drawing so that neither window nor records change under it. Work
 * for the page's thread is posted, and the page then calls back in to show texts, motion cells or
 * the background. Pictures from cameras off the capture board pass through motion analysis, whose
 * cells wait under the same lock until the page fetches them. A separate worker polls the no-video
 * flag and reports its changes.
 */
#include "setup/camera/preview/preview_sink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "setup/camera/camera_types.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/preview_wnd.h"
#include "setup/camera/webcam_string_file.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera::preview {
namespace {

constexpr COLORREF kNoVideoMark = 0xFF0000;
constexpr COLORREF kMotionMark = 0xFF0000;
constexpr DWORD kAllCorners = 15;
constexpr char kMessageFace[] = "Microsoft Sans Serif";
constexpr int kMessageHeight = 20;
constexpr int kNoPictureText = 777;
constexpr int kBgrFormat = 0;  // the detector's format of 24-bit pictures

// Null for any other status, which makes ShowStatus leave the preview and the timer alone.
const char* StatusText(int status) {
  switch (status) {
    case 1: return "Connecting...";
    case 2: return "Connected";
    case 3: return "Disconnected";
    default: return nullptr;
  }
}

}  // namespace

PreviewSink::PreviewSink(CWnd* owner, CameraSelection& selection, const CWebcamStringFile& layouts)
    : owner_(owner), selection_(selection), layouts_(layouts) {}

// The worker reads this object's members, so it has to end before they are destroyed.
PreviewSink::~PreviewSink() { StopWorker(); }

void PreviewSink::Post(PreviewAction action, LPARAM value) {
  // Posting does not wait for the page, so Draw may do it with the selection's lock held. A send
  // could deadlock with a page thread waiting for that lock.
  if (owner_->m_hWnd) ::PostMessage(owner_->m_hWnd, kPreviewActionMessage, static_cast<WPARAM>(action), value);
}

void PreviewSink::Share(CPreviewWnd* preview) {
  // Draw holds this lock while it uses the window, so once Share(nullptr) returns no picture is
  // still being drawn into the old one.
  std::lock_guard lock(selection_.lock);
  selection_.preview = preview;
}

void PreviewSink::TakePreviewSize(CPreviewWnd* preview) {
  std::lock_guard lock(selection_.lock);
  if (preview) preview->GetClientRect(&previewClient_);
}

CMotionDetector* PreviewSink::Detector(CPreviewWnd* preview) {
  // The preview's size is read only when the detector is made; later calls ignore their argument
  // until DeleteDetector.
  if (!detector_) {
    CRect client;
    preview->GetClientRect(&client);
    detector_ = std::make_unique<CMotionDetector>(TRUE, nullptr, &client);
  }
  return detector_.get();
}

void PreviewSink::DeleteDetector() { detector_.reset(); }

void PreviewSink::LastSize(int* width, int* height) {
  std::lock_guard lock(selection_.lock);
  *width = lastWidth_;
  *height = lastHeight_;
}

std::vector<RECT> PreviewSink::LastChangedCells() {
  std::lock_guard lock(selection_.lock);
  return lastChangedCells_;
}

void PreviewSink::Draw(int camera, BOOL noPicture, int width, int height, const BYTE* data, DWORD size, int extra) {
  std::lock_guard lock(selection_.lock);
  CPreviewWnd* preview = selection_.preview;
  if (!preview || !selection_.cameras) return;
  const CAMERAREC& selected = selection_.cameras[selection_.current];
  if (camera != selection_.current) {
    // Even another camera's picture brings up the background when the shown camera is not in use.
    if (!selected.USE) Post(PreviewAction::kBackground);
    return;
  }
  // The exchange lets only the first delivery after arming post the kill; one without a picture
  // counts too.
  if (noPictureArmed_.exchange(false)) Post(PreviewAction::kKillNoPictureTimer);
  if (!selected.USE) {
    Post(PreviewAction::kBackground);
    return;
  }
  if (data && !noPicture) {
    preview->ShowFrame(width, height, data, size, extra);
    noVideo_ = FALSE;
    if (!IsBoardCameraType(selected.TYPE)) {
      AnalyseMotion(camera, width, height, data, size);
    } else {
      lastWidth_ = width;
      lastHeight_ = std::abs(height);
    }
  } else {
    Post(PreviewAction::kNoVideo);
    noVideo_ = TRUE;
  }
}

// Under the selection's lock, from Draw.
void PreviewSink::AnalyseMotion(int camera, int width, int height, const BYTE* data, DWORD size) {
  const int rows = std::abs(height);
  // Noted before the checks below, so LastSize is current even when no motion test runs.
  lastWidth_ = width;
  lastHeight_ = rows;
  if (!detector_ || !analyseMotion_ || width <= 0 || rows <= 0) return;
  // IP pictures are 24-bit whatever the board's image format is; the
  // detector keeps its state while the size and format stay.
  detector_->Configure(0, kBgrFormat, width, rows, &previewClient_);
  const size_t stride = static_cast<size_t>(width) * 3;
  // Rows are taken as packed, without padding: 640 by 480 needs 1920 * 480 = 921600 bytes, and a
  // shorter buffer is not analysed.
  if (size < stride * static_cast<size_t>(rows)) return;
  const BYTE* picture = data;
  if (height < 0) {
    // Top-down rows: the detector takes them bottom-up, as the pictures of
    // every other source come.
    upright_.resize(stride * static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      // With 480 rows, source row 0 lands in row 479 and row 479 in row 0.
      std::memcpy(upright_.data() + static_cast<size_t>(rows - 1 - r) * stride, data + static_cast<size_t>(r) * stride,
                  stride);
    }
    picture = upright_.data();
  }
  std::vector<RECT> cells;
  const int value = detector_->Detect(camera, picture, stride * static_cast<size_t>(rows), &cells);
  // Two copies, because ShowMotion empties changedCells_ when it draws while LastChangedCells must
  // still find the latest result.
  lastChangedCells_ = cells;
  changedCells_ = std::move(cells);
  Post(PreviewAction::kMotion, value);
}

void PreviewSink::ShowStatus(CPreviewWnd* preview, int camera, int status) {
  const char* text = StatusText(status);
  if (!preview || !selection_.cameras || camera != selection_.current || !text) return;
  owner_->KillTimer(kNoPictureTimer);
  noPictureArmed_ = false;
  if (!selection_.cameras[camera].USE) {
    preview->ShowBackground();
    return;
  }
  preview->ShowColour(0);
  preview->DrawMessage(text, kMessageFace, kMessageHeight);
}

void PreviewSink::ShowMotion(CPreviewWnd* preview, BOOL showCells, BOOL motion) {
  if (!preview) return;
  std::vector<RECT> cells;
  {
    std::lock_guard lock(selection_.lock);
    // Swapping keeps the lock short, and the window calls below run without it.
    cells.swap(changedCells_);
  }
  if (showCells) preview->SetChangedCells(cells);
  preview->SetCornerText(motion, kMotionMark, kAllCorners);
  preview->Invalidate(FALSE);
}

void PreviewSink::ArmNoPictureTimer(int camera) {
  const CAMERAREC* cameras = selection_.cameras;
  if (!cameras || camera < 0 || camera >= selection_.count || IsBoardCameraType(cameras[camera].TYPE)) return;
  // The flag is set before the timer: a picture arriving in between posts its kill, which the page
  // handles only after this function has returned.
  noPictureArmed_ = true;
  owner_->SetTimer(kNoPictureTimer, kNoPictureMs, nullptr);
}

void PreviewSink::OnNoPictureTimer(CPreviewWnd* preview) {
  owner_->KillTimer(kNoPictureTimer);
  noPictureArmed_ = false;
  if (preview) {
    preview->ShowColour(0);
    preview->DrawMessage(SkinText(kNoPictureText), kMessageFace, kMessageHeight);
  }
}

// ---- the preview worker --------------------------------------------------

unsigned PreviewSink::WorkerProc(void* sink) {
  static_cast<PreviewSink*>(sink)->Worker();
  return 0;
}

void PreviewSink::Worker() {
  while (!worker_.StopRequested()) {
    CameraKind kind;
    BOOL noVideo;
    {
      std::lock_guard lock(selection_.lock);
      // The records must be loaded and the current index valid for as long as the worker runs;
      // neither is checked here.
      kind = CameraKindOf(layouts_, selection_.cameras[selection_.current].TYPE);
      noVideo = noVideo_;
    }
    // For these two kinds no state is posted, and the worker only looks again every 100 ms.
    if (kind == CameraKind::kMega || kind == CameraKind::kPanorama) {
      worker_.Pause(100);
      continue;
    }
    // Stores the new state and compares it with the old in one step. From -1 the first pass always
    // posts; after that 0 to 0 is silent and 0 to 1 posts.
    if (noVideo != workerSeenNoVideo_.exchange(noVideo)) {
      // The windows belong to the page's thread: it does the enabling.
      Post(PreviewAction::kWorkerState, noVideo);
    }
    worker_.Pause(5);
  }
}

void PreviewSink::StartWorker() {
  // Set before the thread starts, so its first pass already sees the unknown state.
  workerSeenNoVideo_ = -1;  // unknown: the first state is applied
  worker_.Start(&PreviewSink::WorkerProc, this);
}

void PreviewSink::StopWorker() { worker_.Stop(); }

}  // namespace corvane::camera::preview
