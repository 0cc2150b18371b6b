#include "setup/camera/preview/shared_memory_preview.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

#include "outside/tessik/tessik.h"
#include "platform/kernel/debug_output.h"
#include "platform/mfc.h"
#include "setup/camera/preview/camera_selection.h"
#include "setup/camera/preview/preview_sink.h"
#include "setup/core/app/corvane_app.h"

namespace corvane::camera::preview {
namespace {

constexpr UINT kStreamRequestMessage = 0xFC9;
constexpr int kStreamCommandStop = 0;
constexpr int kStreamCommandSmall = 1;
constexpr int kStreamCommandLast = 2;
constexpr UINT kKeepAliveMs = 10000;
constexpr int kCodecMpeg4Number = 6;
constexpr size_t kDecoderPadding = 64;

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

SharedMemoryPreview::SharedMemoryPreview(CWnd* owner, CameraSelection& selection, PreviewSink& sink)
    : owner_(owner), selection_(selection), sink_(sink) {}

SharedMemoryPreview::~SharedMemoryPreview() { Stop(); }

void SharedMemoryPreview::AllocateBuffers() {
  // With the decoder's padding behind the frame.
  for (auto& buffer : frameBuffers_) buffer.assign(static_cast<size_t>(kSharedFrameSize) + kDecoderPadding, 0);
}

void SharedMemoryPreview::FreeBuffers() {
  for (auto& buffer : frameBuffers_) std::vector<BYTE>().swap(buffer);
}

BOOL SharedMemoryPreview::Open() {
  AllocateBuffers();
  owner_->SetTimer(kKeepAliveTimer, kKeepAliveMs, nullptr);
  SendStreamCommand(streamCamera_, kStreamCommandSmall);
  return TRUE;
}

void SharedMemoryPreview::Close() {
  owner_->KillTimer(kKeepAliveTimer);
  SendStreamCommand(streamCamera_, kStreamCommandStop);
  Stop();
}

BOOL SharedMemoryPreview::OnTimer(UINT_PTR timer) {
  if (timer != kKeepAliveTimer) return FALSE;
  SendStreamCommand(selection_.current, kStreamCommandSmall);
  return TRUE;
}

BOOL SharedMemoryPreview::SendStreamCommand(int camera, int command) {
  if (!theApp.m_hCallerWnd || camera < 0 || camera >= kMaxCameraRecords || command < kStreamCommandStop ||
      command > kStreamCommandLast) {
    return FALSE;
  }
  const LRESULT result = ::SendMessage(theApp.m_hCallerWnd, kStreamRequestMessage, static_cast<WPARAM>(camera),
                                       static_cast<LPARAM>(command));
  char line[200];
  std::snprintf(line, sizeof line,
                "OnSendMessageToHalbrek() => Halbrek[%x] Callee[%x] LRESULT[%d] CAM[%d] CMD[%s] \n",
                static_cast<unsigned>(theApp.m_hCallerWnd), static_cast<unsigned>(owner_->m_hWnd),
                static_cast<int>(result), camera, CommandName(command));
  OutputDebugString(line);
  return TRUE;
}

void SharedMemoryPreview::SelectCamera(int camera) {
  // The reader reads a newly chosen camera's current frame at once, even an
  // old one; the same camera chosen again is not read twice.
  if (camera != streamCamera_) reread_ = true;
  streamCamera_ = camera;
}

unsigned SharedMemoryPreview::ReaderProc(void* backend) {
  static_cast<SharedMemoryPreview*>(backend)->Reader();
  return 0;
}

void SharedMemoryPreview::Reader() {
  std::vector<BYTE>& frame = frameBuffers_[0];
  while (!reader_.StopRequested() && !frame.empty()) {
    reader_.Pause(1);
    if (reader_.StopRequested() || theApp.m_nProgramMode != kModeCalledSetup) continue;
    int camera;
    {
      std::lock_guard lock(selection_.lock);
      // While the page makes its controls again (a change of view) there
      // is no preview to draw on: the frame waits to be read rather than
      // being read and lost. The recorder may write no newer one for a
      // while, and a starting preview shows the current frame at once.
      if (!selection_.preview) continue;
      camera = selection_.current;
    }
    BYTE info[kTessikInfoSize] = {};
    const bool reread = reread_;
    if (!Tesk_ReadCurrentEncodeInfoEx(camera, reread ? 1 : 0, info, frame.data(), kSharedFrameSize, 0, 0)) continue;
    const std::uint32_t status = U32(info + 16);
    const int codec = info[20];
    int width = info[22] | info[23] << 8;
    int height = info[24] | info[25] << 8;
    const std::uint32_t length = U32(info + 32);
    // The record comes from another process: a frame longer than the
    // buffer or without a size is not decoded.
    if (length > static_cast<std::uint32_t>(kSharedFrameSize) || width == 0 || height == 0) {
      reread_ = false;
      continue;
    }
    DWORD size = 0;
    int ok = decoder_.DecodeFrame(codec, frame.data(), static_cast<int>(length), &width, &height, &size);
    if (reread && codec == kCodecMpeg4Number) {
      // The first MPEG-4 frame once more: the decoder shows it only then.
      reread_ = false;
      BYTE again[kTessikInfoSize] = {};
      if (Tesk_ReadCurrentEncodeInfoEx(camera, 0, again, frame.data(), kSharedFrameSize, 0, 0) &&
          U32(again + 32) <= static_cast<std::uint32_t>(kSharedFrameSize)) {
        width = again[22] | again[23] << 8;
        height = again[24] | again[25] << 8;
        ok = decoder_.DecodeFrame(codec, frame.data(), static_cast<int>(U32(again + 32)), &width, &height, &size);
      }
    } else {
      reread_ = false;
    }
    if (ok) sink_.Draw(camera, !(status == 0 && length != 0), width, height, decoder_.GetPicture(), size, 0);
  }
  decoder_.CloseDecoder();
}

BOOL SharedMemoryPreview::Start() {
  if (frameBuffers_[0].empty()) return FALSE;
  // A reader starting shows the current frame at once, even an old one.
  reread_ = true;
  reader_.Start(&SharedMemoryPreview::ReaderProc, this);
  return TRUE;
}

void SharedMemoryPreview::Stop() { reader_.Stop(); }

}  // namespace corvane::camera::preview
