// The camera page in program mode 3: the program that started the setup
// (its /H window) is asked for a preview stream of the selected camera,
// again every 10 s, and the recorder's current encoded frame is read from
// its shared memory, decoded and drawn by the page's preview thread.
#include <algorithm>
#include <cstdio>

#include "outside/tessik/tessik.h"
#include "platform/kernel/debug_output.h"
#include "setup/camera/dlg_camera.h"
#include "setup/core/app/corvane_app.h"

namespace {

constexpr UINT kStreamRequestMessage = 0xFC9;
constexpr int kStreamCommandStop = 0;
constexpr int kStreamCommandSmall = 1;
constexpr int kStreamCommandLast = 2;
constexpr UINT kKeepAliveMs = 10000;
constexpr int kCodecMpeg4Number = 6;

const char* CommandName(int command) {
  switch (command) {
    case 0: return "STOP";
    case 1: return "SMALL MPEG";
    case 2: return "ORG MPEG";
    default: return "UNKNOWN";
  }
}

std::uint32_t U32(const BYTE* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

BOOL CDlgCamera::SendStreamCommand(int camera, int command) {
  if (!theApp.m_hCallerWnd || camera < 0 || camera >= kMaxCameraRecords || command < kStreamCommandStop ||
      command > kStreamCommandLast) {
    return FALSE;
  }
  const LRESULT result = ::SendMessage(theApp.m_hCallerWnd, kStreamRequestMessage, static_cast<WPARAM>(camera),
                                       static_cast<LPARAM>(command));
  char line[200];
  std::snprintf(line, sizeof line,
                "OnSendMessageToHalbrek() => Halbrek[%x] Callee[%x] LRESULT[%d] CAM[%d] CMD[%s] \n",
                static_cast<unsigned>(theApp.m_hCallerWnd), static_cast<unsigned>(m_hWnd), static_cast<int>(result),
                camera, CommandName(command));
  OutputDebugString(line);
  return TRUE;
}

void CDlgCamera::StartStreamKeepAlive() {
  SetTimer(kKeepAliveTimer, kKeepAliveMs, nullptr);
  SendStreamCommand(m_nStreamCamera, kStreamCommandSmall);
}

void CDlgCamera::StopStreamKeepAlive() {
  KillTimer(kKeepAliveTimer);
  SendStreamCommand(m_nStreamCamera, kStreamCommandStop);
}

void CDlgCamera::SetStreamCamera(int camera) {
  // The thread reads a newly chosen camera's current frame at once, even an
  // old one; the same camera chosen again is not read twice.
  if (camera != m_nStreamCamera) m_bReread = true;
  m_nStreamCamera = camera;
}

void CDlgCamera::PreviewSelectCamera(int index) {
  if (theApp.m_nProgramMode == 3) SetStreamCamera(index);
}

unsigned CDlgCamera::SharedMemoryThreadProc(void* page) {
  static_cast<CDlgCamera*>(page)->SharedMemoryPreviewThread();
  return 0;
}

void CDlgCamera::SharedMemoryPreviewThread() {
  std::vector<BYTE>& frame = m_FrameBuffers[0];
  while (!m_SharedThread.StopRequested() && !frame.empty()) {
    m_SharedThread.Pause(1);
    if (m_SharedThread.StopRequested() || theApp.m_nProgramMode != 3) continue;
    int camera;
    {
      std::lock_guard lock(m_Lock);
      // While the page makes its controls again (a change of view) there
      // is no preview to draw on: the frame waits to be read rather than
      // being read and lost. The recorder may write no newer one for a
      // while, and a starting preview shows the current frame at once.
      if (!m_pSharedPreview) continue;
      camera = m_nCamera;
    }
    BYTE info[kTessikInfoSize] = {};
    const bool reread = m_bReread;
    if (!Tesk_ReadCurrentEncodeInfoEx(camera, reread ? 1 : 0, info, frame.data(), kSharedFrameSize, 0, 0)) continue;
    const std::uint32_t status = U32(info + 16);
    const int codec = info[20];
    int width = info[22] | info[23] << 8;
    int height = info[24] | info[25] << 8;
    const std::uint32_t length = U32(info + 32);
    // The record comes from another process: a frame longer than the
    // buffer or without a size is not decoded.
    if (length > static_cast<std::uint32_t>(kSharedFrameSize) || width == 0 || height == 0) {
      m_bReread = false;
      continue;
    }
    DWORD size = 0;
    int ok = m_Decoder.DecodeFrame(codec, frame.data(), static_cast<int>(length), &width, &height, &size);
    if (reread && codec == kCodecMpeg4Number) {
      // The first MPEG-4 frame once more: the decoder shows it only then.
      m_bReread = false;
      BYTE again[kTessikInfoSize] = {};
      if (Tesk_ReadCurrentEncodeInfoEx(camera, 0, again, frame.data(), kSharedFrameSize, 0, 0) &&
          U32(again + 32) <= static_cast<std::uint32_t>(kSharedFrameSize)) {
        width = again[22] | again[23] << 8;
        height = again[24] | again[25] << 8;
        ok = m_Decoder.DecodeFrame(codec, frame.data(), static_cast<int>(U32(again + 32)), &width, &height, &size);
      }
    } else {
      m_bReread = false;
    }
    if (ok) DrawPreviewFrame(camera, !(status == 0 && length != 0), width, height, m_Decoder.GetPicture(), size, 0);
  }
  m_Decoder.CloseDecoder();
}

void CDlgCamera::StartSharedThread() {
  if (m_FrameBuffers[0].empty()) return;
  // A thread starting shows the current frame at once, even an old one.
  m_bReread = true;
  m_SharedThread.Start(&CDlgCamera::SharedMemoryThreadProc, this);
}

// Joined, so that nothing it uses is freed under it.
void CDlgCamera::StopSharedThread() { m_SharedThread.Stop(); }
