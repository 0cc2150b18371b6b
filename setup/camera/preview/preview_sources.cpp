/*
 * Routes the camera page's events to the preview back ends that the current program mode uses; all
 * four are given the same sink. The mode is read from theApp at the time of a call and not stored,
 * so stopping and closing reach the sources that were started only while the mode stays the same.
 * Begin comes first, the view 3 calls start and stop sources in between, and End closes the back
 * ends before it stops the sink's worker.
 */
#include "setup/camera/preview/preview_sources.h"

#include "setup/camera/camera_types.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"

namespace corvane::camera::preview {
namespace {

constexpr DWORD kRemoteStopPauseMs = 1000;  // IP cameras the library draws into a window

bool LocalMode() {
  return theApp.m_nProgramMode == kModeLoginSetup || theApp.m_nProgramMode == kModeLocalSetup;
}

}  // namespace

// The class declares sink_ before the back ends, so it is built before it is passed to them and
// destroyed after them.
PreviewSources::PreviewSources(CWnd* owner, CameraSelection& selection, const CWebcamStringFile& layouts,
                               const CConfigData& settings)
    : sink_(owner, selection, layouts),
      board_(selection, sink_),
      ip_(owner, selection, sink_, settings),
      network_(owner, selection, sink_, settings),
      sharedMemory_(owner, selection, sink_),
      owner_(owner) {}

void PreviewSources::Begin(CPreviewWnd* preview) {
  sink_.TakePreviewSize(preview);
  if (LocalMode()) {
    if (board_.Open() && !board_.Start()) board_.Close();
  } else if (theApp.m_nProgramMode == kModeRemoteSetup) {
    network_.Open();
  } else if (theApp.m_nProgramMode == kModeCalledSetup) {
    sharedMemory_.Open();
  }
}

void PreviewSources::EnterView3() {
  if (theApp.m_nProgramMode == kModeRemoteSetup) network_.Start();
  // Needs the frame buffers that Open allocated in Begin; without them Start answers FALSE and no
  // reader runs.
  if (theApp.m_nProgramMode == kModeCalledSetup) sharedMemory_.Start();
  if (LocalMode()) ip_.Start();
}

void PreviewSources::EnterView3Laid() {
  if (LocalMode()) {
    // Begin opens the network client only in the remote mode, so the local modes open it here.
    network_.Open();
    network_.Start();
  }
  sink_.StartWorker();
  if (LocalMode()) ip_.PlaceInPreview();
}

void PreviewSources::SelectCamera(int camera) {
  if (theApp.m_nProgramMode == kModeCalledSetup) sharedMemory_.SelectCamera(camera);
}

// A camera the IP camera library draws into the preview window itself gets
// the window; the one before leaves it.
void PreviewSources::ShowCamera(int camera) {
  if (LocalMode()) ip_.SelectCamera(camera);
}

void PreviewSources::LeaveView3() {
  if (LocalMode()) ip_.Stop();
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    network_.Stop();
    WaitWithMessages(kRemoteStopPauseMs);
  }
  if (LocalMode()) network_.Stop();
  if (theApp.m_nProgramMode == kModeCalledSetup) sharedMemory_.Stop();
}

void PreviewSources::StopForClose() {
  const int mode = theApp.m_nProgramMode;
  if (LocalMode()) {
    board_.Stop();
    ip_.Stop();
  } else if (mode == kModeRemoteSetup) {
    network_.Stop();
  } else if (mode == kModeCalledSetup) {
    sharedMemory_.Stop();
  }
  if (LocalMode()) network_.Close();
}

void PreviewSources::End() {
  ip_.Close();
  if (LocalMode()) board_.Close();
  owner_->KillTimer(kRemoteClientTimer);
  owner_->KillTimer(kColourRetryTimer);
  network_.Close();
  // Close also sends a stop command to the calling program's window, so it is kept to this mode;
  // the Stop below only ends the reader.
  if (theApp.m_nProgramMode == kModeCalledSetup) sharedMemory_.Close();
  sharedMemory_.Stop();
  sink_.StopWorker();
  owner_->KillTimer(kNoPictureTimer);
}

void PreviewSources::Release() {
  ip_.Close();
  board_.Close();
  network_.Close();
  sink_.StopWorker();
  sink_.DeleteDetector();
}

void PreviewSources::OnTimer(UINT_PTR timer, CPreviewWnd* preview) {
  if (network_.OnTimer(timer) || sharedMemory_.OnTimer(timer)) return;
  if (timer == kNoPictureTimer) sink_.OnNoPictureTimer(preview);
}

}  // namespace corvane::camera::preview
