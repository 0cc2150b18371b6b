// The camera page's IP cameras: the IP camera and discovery libraries bound
// when the page starts, one channel of the IP camera library per camera
// that is not on the capture board, and the ONVIF lookup of the stream
// options of type-50 cameras.
#include <cstdio>
#include <cstring>

#include "platform/kernel/debug_output.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/skin_text_format.h"

namespace {

constexpr int kOnvifType = 50;
constexpr int kAudioType = 7;
constexpr int kNoKey34Type = 3;  // its channel record carries no KEY3 and KEY4
constexpr int kProfileSlots = 4;
constexpr int kEncodingJpeg = 0;
constexpr int kNoCameraExText = 895;
constexpr char kSearchText[] = "Searching for ONVIF network camera...";
// The channel record's option fields hold 255 bytes with their terminator.
constexpr std::size_t kOptionSize = 255;

// Longer output is cut at the buffer's size. 1400 bytes leave room for a full 1024-byte stream
// address and its label.
void DebugLine(const char* format, auto... args) {
  char line[1400];
  std::snprintf(line, sizeof line, format, args...);
  OutputDebugString(line);
}

// Null for an unknown encoding, in which case the caller prints no line.
const char* EncodingLine(int encoding) {
  switch (encoding) {
    case 0: return "Encoding : JPEG \n";
    case 1: return "Encoding : MPEG4 \n";
    case 2: return "Encoding : H264 \n";
    default: return nullptr;
  }
}

}  // namespace

// Does nothing unless hybrid use is set to 1. A library that binds is handed to
// AttachIpCameraLibrary, and one that does not is deleted here. Discovery is tried only once the
// camera library is in place, since its results serve only that library's channels.
void CDlgCamera::BindIpLibraries() {
  m_bHybridUse = m_ConfigData.GetHybridUse() == 1;
  if (!m_bHybridUse) return;
  auto* library = new CPloverinDll();
  if (library->Bind() == 1) {
    AttachIpCameraLibrary(library);
  } else {
    delete library;
  }
  if (!m_bIpLibrary) return;
  char folder[MAX_PATH] = {};
  GetProgramFolderPath(folder);
  m_bDiscoveryLoaded = m_Discovery.Bind(folder) == 1;
}

void CDlgCamera::ReleaseIpLibraries() {
  // Must come before the detach, while the pointer still leads to the library.
  if (m_pIpLibrary) m_pIpLibrary->Uninitialize();
  AttachIpCameraLibrary(nullptr);
  m_Discovery.Free();
  // Cleared with the library, because SetupIpCameraChannels uses this flag to decide whether a
  // lookup may be made.
  m_bDiscoveryLoaded = FALSE;
}

// Both buffers must hold kOptionSize bytes and come in zeroed. The first receives slot 0 whatever
// its encoding; the second receives the first later profile that is not JPEG. With JPEG, JPEG,
// H264 and MPEG4 these are slots 0 and 2. An empty slot 0 leaves the first buffer empty.
void CDlgCamera::LookupOnvifStreams(const CAMERAEXREC& ex, char* first, char* second) {
  OnvifProfileRecord profiles[kProfileSlots];
  for (OnvifProfileRecord& p : profiles) p.Clear();
  m_Discovery.SetConnectionInfo(ex.KEY1, ex.KEY7, ex.KEY8);
  m_Discovery.GetStreamURI(profiles, kProfileSlots);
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

// Restarts the library and opens a channel for each IP camera, using the camera's index as the
// channel number, so board cameras leave gaps. A camera that cannot be set up is marked in
// m_abIpError and skipped; the result is still 1. 0 means that there are no records or no library.
int CDlgCamera::SetupIpCameraChannels(BOOL searchOnvif) {
  if (!m_pCameras || !m_pIpLibrary) return 0;
  m_pIpLibrary->Uninitialize();
  // The library gets the page here, and the static data procs below cast their context back to it.
  m_pIpLibrary->Initialize(this);
  std::fill(std::begin(m_abIpError), std::end(m_abIpError), 0);
  ShowSplashScreen(this);
  SetSplashText(kSearchText);
  for (int i = 0; i < m_nCameraCount; ++i) {
    CAMERAREC& cam = m_pCameras[i];
    if (IsBoardCameraType(cam.TYPE)) continue;
    if (!cam.pCameraEx) {
      char message[300];
      std::snprintf(message, sizeof message, "%d %s", i + 1, SkinText(kNoCameraExText));
      AfxMessageBox(message);
      m_abIpError[i] = 1;
      continue;
    }
    CAMERAEXREC& ex = *cam.pCameraEx;
    // A camera without an address is only marked, with no message, unlike one that lacks its whole
    // record.
    if (!ex.KEY1[0]) {
      m_abIpError[i] = 1;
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
    char section[32];
    std::snprintf(section, sizeof section, "CameraEx%d", i + 1);
    char stored[8] = {};
    GetPrivateProfileString(section, "OUTPUT_FORMAT", "", stored, sizeof stored, m_ConfigData.GetPath().c_str());
    if (!stored[0]) ex.OUTPUT_FORMAT = m_pIpLibrary->GetDefaultOutputFormat(cam.TYPE);
    // The lookup needs the ONVIF type, a loaded discovery library and the caller's wish. Without
    // it the record's stream options are not set.
    if (cam.TYPE == kOnvifType && m_bDiscoveryLoaded && searchOnvif) {
      char first[kOptionSize] = {};
      char second[kOptionSize] = {};
      LookupOnvifStreams(ex, first, second);
      record.SetStreamOptions(first, second);
    }
    m_pIpLibrary->InitializeChannel(&record);
    m_pIpLibrary->SetOutputFormat(i, static_cast<WORD>(ex.OUTPUT_FORMAT));
    m_pIpLibrary->SetDisplaySize(i, 1);
    m_pIpLibrary->SetConnectMode(i, ex.CONNECT_MODE);
  }
  CloseSplashScreen();
  m_pIpLibrary->SetImageDataProc(&CDlgCamera::IpImageDataProc);
  m_pIpLibrary->SetDisplayDataProc(&CDlgCamera::IpDisplayDataProc);
  return 1;
}

// Capture is stopped first because the setup uninitializes the library. The restart passes FALSE
// and so skips the ONVIF lookup.
void CDlgCamera::InitIpCameraLibrary() {
  if (!m_pIpLibrary) return;
  m_pIpLibrary->StopCapture();
  SetupIpCameraChannels(FALSE);
}

// Keeps the rule that an IP camera has a CAMERAEXREC and a board camera has none. Call it after
// TYPE has changed. Going from one IP type to another keeps the existing record, while a change to
// a board type deletes it with its address and user.
void CDlgCamera::UpdateIpRecord(int camera) {
  if (!m_pCameras || camera < 0 || camera >= m_nCameraCount) return;
  CAMERAREC& cam = m_pCameras[camera];
  if (!IsBoardCameraType(cam.TYPE)) {
    if (!cam.pCameraEx) cam.pCameraEx = new CAMERAEXREC{};
  } else {
    delete cam.pCameraEx;
    cam.pCameraEx = nullptr;
  }
}

// Static so that it can be given to the library as a plain function pointer; the context leads
// back to the page, and a null context drops the picture.
void CDlgCamera::IpImageDataProc(void* context, int channel, const BYTE* pixels, int width, int height, int size,
                                 int format, int value, int status) {
  if (context) static_cast<CDlgCamera*>(context)->OnIpImageData(channel, pixels, width, height, size, format, value, status);
}

void CDlgCamera::IpDisplayDataProc(void* context, const BYTE* record, const BYTE* pixels, int value) {
  if (context) static_cast<CDlgCamera*>(context)->OnIpDisplayData(record, pixels, value);
}
