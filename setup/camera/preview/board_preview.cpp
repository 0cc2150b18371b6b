/*
 * Drives a capture board through its library: Open binds it and registers the picture callback,
 * Start describes the channels and begins capture, and Close stops it and lets the library go.
 * Pictures come back through PictureProc, which turns the context into this object, and OnPicture
 * passes them to the sink. The camera type and the current index are shared with the page's
 * thread, so the callback reads them under the selection's lock.
 */
#include "setup/camera/preview/board_preview.h"

#include <algorithm>

#include "setup/camera/camera_types.h"
#include "setup/camera/corribex_dll.h"
#include "setup/camera/preview/camera_selection.h"
#include "setup/camera/preview/preview_sink.h"
#include "setup/core/app/corvane_app.h"

namespace corvane::camera::preview {

BoardPreview::BoardPreview(CameraSelection& selection, PreviewSink& sink) : selection_(selection), sink_(sink) {}

BoardPreview::~BoardPreview() { Close(); }

// The library hands its parent context back with every picture: this
// back end.
int BoardPreview::PictureProc(void* context, const BYTE* info, const BYTE* pixels) {
  return context ? static_cast<BoardPreview*>(context)->OnPicture(info, pixels) : 0;
}

int BoardPreview::OnPicture(const BYTE* record, const BYTE* pixels) {
  CorribexPictureInfo info;
  if (!CorribexPictureInfo::Read(record, &info) || info.channel >= selection_.count || !selection_.cameras) return 0;
  bool selected;
  {
    // Held just long enough to read the type and the current index; drawing and posting happen
    // after it is released, so the page's thread does not wait for them.
    std::lock_guard lock(selection_.lock);
    if (!IsBoardCameraType(selection_.cameras[info.channel].TYPE)) return 0;
    selected = info.channel == selection_.current;
  }
  // A call without pixels still counts as taken: it is drawn with the flag TRUE and a null
  // picture.
  if (!pixels) {
    sink_.Draw(info.channel, TRUE, info.width, info.height, nullptr, info.size, 0);
    return 1;
  }
  sink_.Draw(info.channel, FALSE, info.width, info.height, pixels, info.size, 0);
  if (sink_.IsBoardMotionTest() && selected) sink_.Post(PreviewAction::kMotion, info.motion ? 1 : 0);
  return 1;
}

BOOL BoardPreview::Open() {
  if (board_) return FALSE;
  auto board = std::make_unique<CCorribexDll>();
  // The binding stays in a local pointer until it has succeeded, so after a failure board_ is
  // still null and the other members do nothing.
  if (board->Bind(nullptr) != 1) return FALSE;
  board->SetupParentWnd(this);
  board->SetupSecondaryStreamCallBack(&BoardPreview::PictureProc);
  board_ = std::move(board);
  return TRUE;
}

BOOL BoardPreview::Start() {
  if (!board_ || !selection_.cameras) return FALSE;
  board_->SetupSecondaryDataOutputFormat(0);
  board_->OpenDevice();
  board_->GetTotalBoard();
  // The board may report up to 255 cameras; 32 records exist.
  const int total = std::min(board_->GetTotalCamera() & 0xFF, kMaxCameraRecords);
  for (int i = 0; i < total; ++i) {
    const CAMERAREC& cam = selection_.cameras[i];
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
    board_->SetupChannelInfo(&channel);
    board_->SetupVideoStandard(theApp.m_nVideoSort != 0 ? 1 : 0);
    // The rates are read back from the record just filled, so the separate calls cannot disagree
    // with what SetupChannelInfo was given.
    board_->SetupCompressRate(i, channel.GetByte(8));
    board_->SetupFrameRate(i, channel.GetByte(10));
    board_->SetVideoAdjustment(i, channel.Bytes() + 1);
  }
  board_->StartCapture();
  return TRUE;
}

// Goes from the inside out: the live channels, then the capture, then the device. The count is
// asked again and capped as in Start, so the same range of channels is covered while the board
// reports the same number.
void BoardPreview::Stop() {
  if (!board_) return;
  board_->GetTotalBoard();
  const int total = std::min(board_->GetTotalCamera() & 0xFF, kMaxCameraRecords);
  for (int i = 0; i < total; ++i) board_->StopLive(i);
  board_->StopCapture();
  board_->CloseDevice();
}

// Also run by the destructor; a second call finds no board and returns.
void BoardPreview::Close() {
  if (!board_) return;
  Stop();
  board_.reset();
}

void BoardPreview::SetColours(int camera, BYTE* adjustment) {
  if (board_) board_->SetVideoAdjustment(camera, adjustment);
}

void BoardPreview::SetColour(int camera, int index, int value) {
  if (!board_) return;
  switch (index) {
    case 0: board_->SetVideoBrightness(camera, value); break;
    case 1: board_->SetVideoContrast(camera, value); break;
    case 2: board_->SetVideoSaturation(camera, value); break;
    // Any index other than 0, 1 or 2 sets the hue, not just 3.
    default: board_->SetVideoHue(camera, value); break;
  }
}

// The 1 says that the record was handed on, not that the library accepted it.
int BoardPreview::SetMotionInfo(BYTE* info) {
  if (!board_) return 0;
  board_->SetupMotionInfo(info);
  return 1;
}

}  // namespace corvane::camera::preview
