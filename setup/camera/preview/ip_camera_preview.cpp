/*
 * Shows network cameras by describing them to the camera library and passing its pictures to the
 * sink. SetupChannels does the main work: it restarts the library, builds a channel record for
 * each usable camera and registers the callbacks; Prepare and Start both go through it, and only
 * Start searches for ONVIF streams. Cameras of one type draw into the preview window themselves
 * and are given it as a container with a rectangle. The callbacks run on the library's threads,
 * look at camera types under the selection's lock, and reach the page only through the sink.
 */
#include "setup/camera/preview/ip_camera_preview.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "picture/convert.h"
#include "platform/kernel/debug_output.h"
#include "platform/mfc.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview/camera_selection.h"
#include "setup/camera/preview/preview_sink.h"
#include "setup/camera/preview_wnd.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/camera_ex_section.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera::preview {
namespace {

constexpr int kOnvifType = 50;
constexpr int kAudioType = 7;
constexpr int kNoKey34Type = 3;  // its channel record carries no KEY3 and KEY4
constexpr int kTypeWithContainer = 4;
constexpr int kProfileSlots = 4;
constexpr int kEncodingJpeg = 0;
constexpr int kNoCameraExText = 895;
constexpr int kLiveOutputFormat = 0;
constexpr char kSearchText[] = "Searching for ONVIF network camera...";
// The channel record's option fields hold 255 bytes with their terminator.
constexpr std::size_t kOptionSize = 255;

// Longer lines are cut at 1399 characters; a stream address of up to 1023 fits with its label.
void DebugLine(const char* format, auto... args) {
  char line[1400];
  std::snprintf(line, sizeof line, format, args...);
  OutputDebugString(line);
}

const char* EncodingLine(int encoding) {
  switch (encoding) {
    case 0: return "Encoding : JPEG \n";
    case 1: return "Encoding : MPEG4 \n";
    case 2: return "Encoding : H264 \n";
    default: return nullptr;
  }
}

// The library's pictures are I420, the three planes back to back; the
// preview and the detector take 24-bit BGR with the rows bottom-up.
void I420ToBottomUpBgr(const BYTE* planes, BYTE* bgr, int width, int height) {
  // Odd sizes round the chroma planes up. For 5 x 3 the luma takes 15 bytes, U starts at 15 with 3
  // x 2 = 6 bytes, V starts at 21, and the picture ends at 27.
  const std::ptrdiff_t chromaWidth = (width + 1) / 2;
  const BYTE* u = planes + static_cast<std::ptrdiff_t>(width) * height;
  const BYTE* v = u + chromaWidth * ((height + 1) / 2);
  const std::ptrdiff_t stride = 3 * static_cast<std::ptrdiff_t>(width);
  // Output starts at the last row and steps backwards, which puts the top row of the picture at
  // the end of the buffer. Rows are 3 * width bytes with no padding, so the buffer needs exactly
  // width * height * 3.
  picture::ToBgr24(picture::Planar(planes, width, u, chromaWidth, v, chromaWidth, width, height),
                   picture::RgbFormula::kSixteenBitFraction, bgr + (height - 1) * stride, -stride);
}

}  // namespace

IpCameraPreview::IpCameraPreview(CWnd* owner, CameraSelection& selection, PreviewSink& sink,
                                 const CConfigData& settings)
    : owner_(owner), selection_(selection), sink_(sink), settings_(settings) {}

IpCameraPreview::~IpCameraPreview() { Close(); }

// Only the camera library decides the result. If the discovery library does not load, Open still
// succeeds and SetupChannels skips the ONVIF search.
BOOL IpCameraPreview::Open() {
  auto library = std::make_unique<CPloverinDll>();
  if (library->Bind() == 1) Attach(library.release());
  if (!library_) return FALSE;
  char folder[MAX_PATH] = {};
  GetProgramFolderPath(folder);
  discoveryLoaded_ = discovery_.Bind(folder) == 1;
  return TRUE;
}

void IpCameraPreview::Close() {
  // Has to come before Attach, which destroys the binding and with it unloads the module.
  if (library_) library_->Uninitialize();
  Attach(nullptr);
  discovery_.Free();
  discoveryLoaded_ = FALSE;
}

// Takes ownership of the pointer and deletes the binding held before; null just deletes it.
void IpCameraPreview::Attach(CPloverinDll* library) { library_.reset(library); }

// Capture is stopped before the channels are rebuilt. The ONVIF search is left out, so type 50
// cameras get empty stream options here.
void IpCameraPreview::Prepare() {
  if (!library_) return;
  library_->StopCapture();
  SetupChannels(FALSE);
}

BOOL IpCameraPreview::Start() {
  if (!library_ || !selection_.cameras) return FALSE;
  SetupChannels(TRUE);
  const int shown = selection_.current;
  const CAMERAREC& cam = selection_.cameras[shown];
  // Must follow SetupChannels, which restarts the library and describes the channel anew.
  if (!IsBoardCameraType(cam.TYPE)) library_->SetResolution(shown, cam.Web_Resolution);
  library_->SetSelectCamera(shown);
  library_->StartCapture(0);
  return TRUE;
}

void IpCameraPreview::Stop() {
  if (library_) library_->StopCapture();
}

void IpCameraPreview::PlaceInPreview() {
  CPreviewWnd* preview = selection_.preview;
  if (!library_ || !selection_.cameras || !preview) return;
  const int shown = selection_.current;
  for (int i = 0; i < selection_.count; ++i) {
    if (selection_.cameras[i].TYPE != kTypeWithContainer) continue;
    library_->SetContainer(i, preview);
    library_->SetPosition(shown, 0, 0, 0, 0);
  }
  // Comes last because the loop sets zero rectangles, which would otherwise replace the one given
  // here.
  GiveItThePreview(shown, preview);
}

// Expects selection_.previous to hold the index of the camera shown before. That camera's
// rectangle is emptied first, so two cameras do not share the window; selecting the same camera
// again only renews its place.
void IpCameraPreview::SelectCamera(int camera) {
  CPreviewWnd* preview = selection_.preview;
  if (!library_ || !selection_.cameras || !preview) return;
  const int previous = selection_.previous;
  if (previous != camera && selection_.cameras[previous].TYPE == kTypeWithContainer) {
    library_->SetPosition(previous, 0, 0, 0, 0);
  }
  GiveItThePreview(camera, preview);
}

void IpCameraPreview::GiveItThePreview(int camera, CPreviewWnd* preview) {
  const CAMERAREC& cam = selection_.cameras[camera];
  if (cam.TYPE != kTypeWithContainer || !cam.USE) return;
  CRect client;
  preview->GetClientRect(&client);
  library_->SetContainer(camera, preview);
  library_->SetPosition(camera, client.left, client.top, client.right, client.bottom);
}

// Both buffers must have kOptionSize bytes and come in zeroed, since an empty second is the sign
// that it is still free. Slot 0 fills first whatever its encoding; second takes the earliest later
// profile that is not JPEG. With JPEG, JPEG, H264 and MPEG4 in slots 0 to 3, first comes from slot
// 0 and second from slot 2.
void IpCameraPreview::LookupOnvifStreams(const CAMERAEXREC& ex, char* first, char* second) {
  OnvifProfileRecord profiles[kProfileSlots];
  for (OnvifProfileRecord& p : profiles) p.Clear();
  discovery_.SetConnectionInfo(ex.KEY1, ex.KEY7, ex.KEY8);
  discovery_.GetStreamURI(profiles, kProfileSlots);
  for (int slot = 0; slot < kProfileSlots; ++slot) {
    const OnvifProfileRecord& p = profiles[slot];
    if (p.IsEmpty()) continue;
    char option[kOptionSize] = {};
    char address[1024] = {};
    p.GetOptionText(option, sizeof option);
    p.GetStreamAddress(address, sizeof address);
    DebugLine("Resolution : %d x %d \n", p.Width(), p.Height());
    if (const char* line = EncodingLine(p.Encoding())) OutputDebugString(line);
    DebugLine("OPTION : %s \t\tPORT : %d \n", option, p.Port());
    DebugLine("Stream URI : %s \n", address);
    OutputDebugString("\n");
    if (slot == 0) {
      std::memcpy(first, option, kOptionSize);
    } else if (!second[0] && p.Encoding() != kEncodingJpeg) {
      std::memcpy(second, option, kOptionSize);
    }
  }
  OutputDebugString("===== ===== ===== ===== ===== ===== ===== ===== ===== ===== ONVIF NVT \n");
}

// Returns 1 once the pass is done, even if some cameras were skipped; those are marked in errors_.
// A skipped camera does not stop the ones after it.
int IpCameraPreview::SetupChannels(BOOL searchOnvif) {
  if (!selection_.cameras || !library_) return 0;
  library_->Uninitialize();
  // This pointer is the context that the two static callbacks cast back to IpCameraPreview, so the
  // object must outlive the library's use of it.
  library_->Initialize(this);
  std::fill(std::begin(errors_), std::end(errors_), 0);
  ShowSplashScreen(owner_);
  SetSplashText(kSearchText);
  for (int i = 0; i < selection_.count; ++i) {
    CAMERAREC& cam = selection_.cameras[i];
    if (IsBoardCameraType(cam.TYPE)) continue;
    // Without the extra record there is no address or login to send. The message counts cameras
    // from 1, so index 0 is shown as 1.
    if (!cam.pCameraEx) {
      char message[300];
      std::snprintf(message, sizeof message, "%d %s", i + 1, SkinText(kNoCameraExText));
      AfxMessageBox(message);
      errors_[i] = 1;
      continue;
    }
    CAMERAEXREC& ex = *cam.pCameraEx;
    // A camera without an address is marked as an error too, but with no message box.
    if (!ex.KEY1[0]) {
      errors_[i] = 1;
      continue;
    }
    IpChannelRecord record;
    record.SetType(cam.TYPE);
    record.SetCamera(i);
    record.SetResolution(cam.Web_Resolution);
    if (cam.TYPE == kAudioType) record.SetAudio(0, ex.AUDIO);
    record.SetAddress(ex.KEY1);
    const bool keys34 = cam.TYPE != kNoKey34Type;
    record.SetKeys(ex.KEY2, keys34 ? ex.KEY3 : 0, keys34 ? ex.KEY4 : 0);
    record.SetUser(ex.KEY7);
    record.SetPassword(ex.KEY8);
    // The codec chosen on the IP camera page is stored in the file and was
    // loaded with the record (or set by the page since); the library's
    // default only stands in for a camera whose file holds no choice, so an
    // OK without edits does not write the default over the operator's.
    if (!corvane::CameraExSection(settings_.GetPath(), i).HasOutputFormat()) ex.OUTPUT_FORMAT = library_->GetDefaultOutputFormat(cam.TYPE);
    if (cam.TYPE == kOnvifType && discoveryLoaded_ && searchOnvif) {
      char first[kOptionSize] = {};
      char second[kOptionSize] = {};
      LookupOnvifStreams(ex, first, second);
      record.SetStreamOptions(first, second);
    }
    // The channel is described before its format, display size and connect mode are set, as those
    // calls name it only by index.
    library_->InitializeChannel(&record);
    library_->SetOutputFormat(i, static_cast<WORD>(ex.OUTPUT_FORMAT));
    library_->SetDisplaySize(i, 1);
    library_->SetConnectMode(i, ex.CONNECT_MODE);
  }
  CloseSplashScreen();
  // Registered after the loop, and again on every pass, since the library has just been
  // initialized anew.
  library_->SetImageDataProc(&IpCameraPreview::ImageDataProc);
  library_->SetDisplayDataProc(&IpCameraPreview::DisplayDataProc);
  return 1;
}

// ---- pictures ------------------------------------------------------------

void IpCameraPreview::ImageDataProc(void* context, int channel, const BYTE* pixels, int width, int height, int size,
                                    int format, int value, int status) {
  if (context) {
    static_cast<IpCameraPreview*>(context)->OnImageData(channel, pixels, width, height, size, format, value, status);
  }
}

void IpCameraPreview::DisplayDataProc(void* context, const BYTE* record, const BYTE* pixels, int value) {
  if (context) static_cast<IpCameraPreview*>(context)->OnDisplayData(record, pixels, value);
}

// Takes the selection's lock, which is not recursive, so a caller must not hold it already. The
// lock is free again on return, before anything is drawn.
BOOL IpCameraPreview::IsSelectedIpCamera() {
  std::lock_guard lock(selection_.lock);
  return selection_.cameras && !IsBoardCameraType(selection_.cameras[selection_.current].TYPE);
}

BOOL IpCameraPreview::IsNetworkChannel(int camera) {
  std::lock_guard lock(selection_.lock);
  return selection_.cameras && selection_.cameras[camera].TYPE == kNetworkChannelType;
}

void IpCameraPreview::OnImageData(int channel, const BYTE* pixels, int width, int height, int size, int /*format*/,
                                  int /*value*/, int status) {
  // A channel of another recorder shows what the network client brings.
  if (channel < 0 || channel >= selection_.count || IsNetworkChannel(channel)) return;
  // A picture is dropped while the selected camera is a board camera. Status changes are posted
  // whichever camera is selected.
  if (status == 0) {
    if (pixels && IsSelectedIpCamera()) {
      // A negative size becomes 0 first; cast directly, -1 would turn into 4294967295.
      sink_.Draw(channel, FALSE, width, height, pixels, static_cast<DWORD>(std::max(size, 0)), kLiveOutputFormat);
    }
  } else if (status >= 1 && status <= 3) {
    // The channel goes above the low eight bits and the status into them: channel 5 with status 2
    // gives 5 * 256 + 2 = 1282.
    sink_.Post(PreviewAction::kStatus, static_cast<LPARAM>(channel) << 8 | status);
  }
}

void IpCameraPreview::OnDisplayData(const BYTE* record, const BYTE* pixels, int /*value*/) {
  IpDisplayInfo info;
  if (!IpDisplayInfo::Read(record, &info) || info.channel >= selection_.count || IsNetworkChannel(info.channel)) {
    return;
  }
  if (info.status >= 1 && info.status <= 3) {
    sink_.Post(PreviewAction::kStatus, static_cast<LPARAM>(info.channel) << 8 | info.status);
    return;
  }
  // Besides the format, this keeps zero and negative sizes away from the multiplication below,
  // where a negative one would become a huge size_t.
  if (info.status != 0 || info.format != 1 || !pixels || info.width <= 0 || info.height <= 0) return;
  if (!IsSelectedIpCamera()) return;
  // The size of the converted picture, not of the planes received: 640 x 480 gives 921600 bytes.
  // The 100 spare bytes of the buffer are not counted in what Draw is told.
  const size_t bytes = static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 3;
  std::vector<BYTE> picture(bytes + 100);
  I420ToBottomUpBgr(pixels, picture.data(), info.width, info.height);
  // The buffer is local and is freed when this function returns, so the pixels are valid only
  // during the call.
  sink_.Draw(info.channel, FALSE, info.width, info.height, picture.data(), static_cast<DWORD>(bytes),
             kLiveOutputFormat);
}

}  // namespace corvane::camera::preview
