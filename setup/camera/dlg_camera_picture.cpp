// The camera page's picture colours on their way to the camera, and the
// motion test: what goes to the capture board, the IP camera library, the
// network client or, in program mode 3, the window of the program that
// started the setup. Each back end is called only while it exists.
#include <algorithm>
#include <cstdio>

#include "netclient/include/ZOziROR.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/corribex_dll.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/motion_info_record.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"

namespace {

// The dwData of the WM_COPYDATA message, by which the receiver tells the colours from the motion
// record, which goes to the same window.
constexpr DWORD kImageSettingsKind = 2;
// Given to all four colours of a remote channel. It has to fit a byte, because it also goes into
// m_abColour.
constexpr int kRemoteDefaultColour = 127;
// Motion-test controls that stay still while a test runs.
constexpr UINT kAreaControls[] = {5107, 5108, 5109, 5146, 5147};

// A colour the IP camera library takes: a stored value below 1 means the
// camera's default.
int OrDefault(int value, int fallback) { return value < 1 ? fallback : value; }

}  // namespace

// FALSE when there are no camera records. The kind comes from the type together with m_WebcamFile,
// so the type number alone doesn't decide it.
BOOL CDlgCamera::IsRemoteChannel() const {
  return m_pCameras && CameraKindOf(m_WebcamFile, m_pCameras[m_nCamera].TYPE) == CameraKind::kRemote;
}

// Sends the record's four colours at once, in program modes 0 and 1 only. An IP camera with Bright
// 0 and DBright 50 gets 50, while the board gets the stored values as they are.
void CDlgCamera::PushColoursToCamera() {
  CAMERAREC* cam = Current();
  const int mode = theApp.m_nProgramMode;
  if (!cam || (mode != 0 && mode != 1)) return;
  if (IsIpCamera()) {
    if (!m_pIpLibrary) return;
    m_pIpLibrary->SetBright(m_nCamera, OrDefault(cam->Bright, cam->DBright));
    m_pIpLibrary->SetContrast(m_nCamera, OrDefault(cam->Contrast, cam->DContrast));
    m_pIpLibrary->SetSaturation(m_nCamera, OrDefault(cam->SaturationU, cam->DSaturation));
    m_pIpLibrary->SetHue(m_nCamera, OrDefault(cam->Hue, cam->DHue));
  } else if (m_pBoard) {
    // The order is brightness, contrast, saturation, hue. Only SaturationU is sent, and each cast
    // keeps just the low eight bits.
    BYTE adjustment[4] = {static_cast<BYTE>(cam->Bright), static_cast<BYTE>(cam->Contrast),
                          static_cast<BYTE>(cam->SaturationU), static_cast<BYTE>(cam->Hue)};
    m_pBoard->SetVideoAdjustment(m_nCamera, adjustment);
  }
}

// Passes on one slider's value without storing it in the record. In mode 3 the caller's window
// gets the record's colours and not this value, so the record must be up to date before the call.
void CDlgCamera::SendColour(UINT slider, int value, BOOL endOfScroll) {
  CAMERAREC* cam = Current();
  if (!cam) return;
  const int mode = theApp.m_nProgramMode;
  // Relies on the four slider ids being consecutive from kBright. The result also indexes
  // m_abColour, so no other id may be passed.
  const int index = static_cast<int>(slider - camera_ids::kBright);  // bright, contrast, saturation, hue
  if (!IsIpCamera()) {
    if (mode == 3) {
      SendImageSettingsToCaller();
    } else if ((mode == 0 || mode == 1) && m_pBoard) {
      switch (index) {
        case 0: m_pBoard->SetVideoBrightness(m_nCamera, value); break;
        case 1: m_pBoard->SetVideoContrast(m_nCamera, value); break;
        case 2: m_pBoard->SetVideoSaturation(m_nCamera, value); break;
        default: m_pBoard->SetVideoHue(m_nCamera, value); break;
      }
    }
    return;
  }
  // The network client is asked only when the scroll ends, not at every step of a drag. The
  // request carries all four colours, so the other three come from m_abColour.
  if (endOfScroll) {
    _tagCOLORHEADER colour{};
    {
      // The colours are copied under the lock and sent after it is released, so the lock isn't
      // held during the network call.
      std::lock_guard lock(m_Lock);  // the client's tools answers write them
      m_abColour[index] = static_cast<BYTE>(value);
      std::copy(std::begin(m_abColour), std::end(m_abColour), colour.value);
    }
    if (IsRemoteChannel() && m_pNetClient) m_pNetClient->RequestImageInfo(m_nCamera, &colour);
  }
  // The library gets every step of the scroll, for remote channels too. Only a negative value
  // means the default here, so 0 is sent as 0, unlike in PushColoursToCamera.
  if (m_pIpLibrary) {
    switch (index) {
      case 0: m_pIpLibrary->SetBright(m_nCamera, value < 0 ? cam->DBright : value); break;
      case 1: m_pIpLibrary->SetContrast(m_nCamera, value < 0 ? cam->DContrast : value); break;
      case 2: m_pIpLibrary->SetSaturation(m_nCamera, value < 0 ? cam->DSaturation : value); break;
      default: m_pIpLibrary->SetHue(m_nCamera, value < 0 ? cam->DHue : value); break;
    }
  }
}

void CDlgCamera::ShowColours(int bright, int contrast, int saturation, int hue) {
  SetSlider(camera_ids::kBright, bright);
  SetSlider(camera_ids::kContrast, contrast);
  SetSlider(camera_ids::kSaturation, saturation);
  SetSlider(camera_ids::kHue, hue);
}

// The defaults come from the record for a board camera, from a constant for a remote channel and
// from the library for other IP cameras. The sliders are set from the record afterwards in all
// three cases.
void CDlgCamera::OnDefaultColours() {
  CAMERAREC* cam = Current();
  if (!cam) return;
  if (!IsIpCamera()) {
    cam->Bright = cam->DBright;
    cam->Contrast = cam->DContrast;
    cam->SaturationU = cam->SaturationV = cam->DSaturation;
    cam->Hue = cam->DHue;
    ShowColours(cam->Bright, cam->Contrast, cam->SaturationU, cam->Hue);
    PushColoursToCamera();
    return;
  }
  // Without the library nothing changes for an IP camera, not even for a remote channel, whose
  // values don't come from it.
  if (!m_pIpLibrary) return;
  if (IsRemoteChannel()) {
    cam->Bright = cam->Contrast = cam->SaturationU = cam->Hue = kRemoteDefaultColour;
    // Held only to the end of this branch, so it is free again when the sliders are set. The next
    // request at the end of a scroll then sends these values with the one that was moved.
    std::lock_guard lock(m_Lock);
    std::fill(std::begin(m_abColour), std::end(m_abColour), static_cast<BYTE>(kRemoteDefaultColour));
  } else {
    // The library applies its defaults first and is then asked what they are, so the record and
    // the sliders show the values it reports.
    m_pIpLibrary->SetDefaultColorValue(m_nCamera);
    int b = 0, c = 0, s = 0, h = 0;
    m_pIpLibrary->GetDefaultColorValue(m_nCamera, &b, &c, &s, &h);
    cam->Bright = b;
    cam->Contrast = c;
    cam->SaturationU = s;
    cam->Hue = h;
  }
  ShowColours(cam->Bright, cam->Contrast, cam->SaturationU, cam->Hue);
}

// The message is eight bytes: the camera number with its lowest byte first, then the four colours.
// Camera 258 would give 2, 1, 0, 0. TRUE means the message was sent; the receiver's answer isn't
// looked at.
BOOL CDlgCamera::SendImageSettingsToCaller() {
  CAMERAREC* cam = Current();
  if (!cam || !theApp.m_hCallerWnd) return FALSE;
  BYTE data[8] = {};
  const DWORD camera = static_cast<DWORD>(m_nCamera);
  for (int i = 0; i < 4; ++i) data[i] = static_cast<BYTE>(camera >> (8 * i));
  data[4] = static_cast<BYTE>(cam->Bright);
  data[5] = static_cast<BYTE>(cam->Contrast);
  data[6] = static_cast<BYTE>(cam->SaturationU);
  data[7] = static_cast<BYTE>(cam->Hue);
  // The data may live on the stack because SendMessage returns only after the receiver has handled
  // it.
  COPYDATASTRUCT copy{kImageSettingsKind, sizeof data, data};
  ::SendMessage(theApp.m_hCallerWnd, WM_COPYDATA, static_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&copy));
  return TRUE;
}

// The result only tells whether there is a board to call, not whether the board took the settings.
int CDlgCamera::SetBoardMotionInfo(BYTE* info) {
  if (!m_pBoard) return 0;
  m_pBoard->SetupMotionInfo(info);
  return 1;
}

void CDlgCamera::UpdateMotionControls() {
  const BOOL testing = IsChecked(camera_ids::kMotionTest);
  for (UINT id : kAreaControls) EnableControl(id, !testing);
  // The choice between whole picture and areas is also locked in program mode 3, even while no
  // test runs.
  const BOOL compare = !testing && theApp.m_nProgramMode != 3;
  EnableControl(camera_ids::kCompareWhole, compare);
  EnableControl(camera_ids::kCompareAreas, compare);
  for (UINT id : {camera_ids::kSensitivity, camera_ids::kPercent}) {
    if (auto* slider = static_cast<CSkinSlider*>(GetControl(id))) SetSlider(id, slider->GetPos());
  }
}

// Builds one record for both starting and stopping the test. It returns 0 only when there is no
// preview; 1 doesn't mean that a board or a caller's window received the record.
int CDlgCamera::SendBoardMotionTest(int camera, int width, int height) {
  CPreviewWnd* preview = GetPreview();
  if (!preview) return 0;
  MotionInfoRecord record;
  record.SetCamera(camera);
  // The sliders run opposite to the values in the record: position 30 is sent as 70. The same
  // holds for the percentage.
  if (auto* s = static_cast<CSkinSlider*>(GetControl(camera_ids::kSensitivity))) record.SetSensitivity(100 - s->GetPos());
  if (auto* s = static_cast<CSkinSlider*>(GetControl(camera_ids::kPercent))) record.SetPercent(100 - s->GetPos());
  if (IsChecked(camera_ids::kMotionTest)) {
    preview->SetDisplayFlag(kPreviewMotionTest, TRUE);
    m_bMotionTest = TRUE;
    record.SetTest(TRUE);
    if (IsChecked(camera_ids::kCompareWhole)) {
      record.SetWholePicture(TRUE);
    } else {
      record.SetSize(width, height);
      // In the picture of the size sent, as the stored areas are.
      RECTAREA inBase[MotionInfoRecord::kMaxAreas];
      // The number of areas may come back below 0. The copy loop then does nothing, and the record
      // is given 0 areas.
      const int got = MotionAreasInBase(inBase, MotionInfoRecord::kMaxAreas);
      RECT areas[MotionInfoRecord::kMaxAreas];
      for (int i = 0; i < got; ++i) areas[i] = {inBase[i].left, inBase[i].top, inBase[i].right, inBase[i].bottom};
      record.SetAreas(areas, std::max(got, 0));
    }
  } else {
    preview->SetDisplayFlag(kPreviewMotionTest, FALSE);
    preview->Invalidate(FALSE);
    m_bMotionTest = FALSE;
    record.SetTest(FALSE);
    // The record that ends the test carries no areas, so it is marked as whole picture and needs
    // no size either.
    record.SetWholePicture(TRUE);
  }
  if (theApp.m_nProgramMode == 3) {
    if (theApp.m_hCallerWnd) {
      COPYDATASTRUCT copy{MotionInfoRecord::kCopyDataKind, MotionInfoRecord::kSize, record.Bytes()};
      ::SendMessage(theApp.m_hCallerWnd, WM_COPYDATA, static_cast<WPARAM>(m_hWnd),
                    reinterpret_cast<LPARAM>(&copy));
    }
  } else {
    SetBoardMotionInfo(record.Bytes());
  }
  return 1;
}

// Gives the detector the size of the last picture, or the preview's client size while none is
// known. Width and height fall back separately. The size is copied under the lock, and the
// detector is called after it.
void CDlgCamera::ConfigureDetectorForPicture() {
  CPreviewWnd* preview = GetPreview();
  if (!m_pDetector || !preview) return;
  CRect client;
  preview->GetClientRect(&client);
  int width, height;
  {
    std::lock_guard lock(m_Lock);  // the pictures' threads set the last size
    width = m_nLastWidth > 0 ? m_nLastWidth : client.Width();
    height = m_nLastHeight > 0 ? m_nLastHeight : client.Height();
  }
  m_pDetector->Configure(0, m_nImageFormat, width, height, &client);
}

// The board's test is done by whoever gets the record, while an IP camera's pictures are analysed
// in this program by m_pDetector. That is why only the second branch prepares a detector and sets
// m_bAnalyseMotion.
int CDlgCamera::OnMotionTest() {
  CPreviewWnd* preview = GetPreview();
  CAMERAREC* cam = Current();
  if (!preview || !cam) return 0;
  UpdateMotionControls();
  const BOOL on = IsChecked(camera_ids::kMotionTest);
  if (!IsIpCamera()) {
    SendBoardMotionTest(m_nCamera, cam->MD_Base[0], cam->MD_Base[1]);
  } else {
    if (!on) {
      preview->SetDisplayFlag(kPreviewMotionTest, FALSE);
    } else {
      if (IsChecked(camera_ids::kCompareWhole)) GiveMotionAreas(cam->MD_Compare);
      OnShowMasks();
      // The detector has to know the picture's size before the mask is built from the areas.
      ConfigureDetectorForPicture();
      if (m_pDetector) {
        // The stored count is held between 0 and kMaxMotionAreas, so a bad value in the record
        // can't make the copy run past that many areas.
        std::vector<RECTAREA> areas(cam->MD_POS, cam->MD_POS + std::clamp(cam->MD_Count, 0, kMaxMotionAreas));
        m_pDetector->BuildMask(cam->MD_Compare == 1, static_cast<int>(areas.size()), areas.data());
      }
      preview->SetDisplayFlag(kPreviewMotionTest, TRUE);
    }
    m_bAnalyseMotion = on != FALSE;
    // Comes after UpdateMotionControls and overrides it for IP cameras: with the test off this
    // control is enabled in program mode 3 as well.
    EnableControl(camera_ids::kCompareAreas, !on);
  }
  // The stored regions are hidden while the test runs. When it stops, editing comes back only if
  // the edit box is still checked.
  if (on) {
    preview->SetDisplayFlag(kPreviewMotionRegions, FALSE);
  } else if (IsChecked(camera_ids::kEditAreas)) {
    preview->SetDisplayFlag(kPreviewEditing, TRUE);
  }
  if (IsChecked(camera_ids::kMaskEditing)) SetCheck(camera_ids::kMaskEditing, FALSE);
  preview->Invalidate(FALSE);
  return 1;
}

// Also called when an IP camera's motion test starts, so the mask display matches its check box
// from the first tested picture.
void CDlgCamera::OnShowMasks() {
  if (CPreviewWnd* preview = GetPreview()) {
    preview->SetDisplayFlag(kPreviewMaskRegion, IsChecked(camera_ids::kShowMasks));
    preview->Invalidate(FALSE);
  }
}

// Mask editing and area editing share the preview's editing flag, so turning this one on unchecks
// the other. Turning it off clears the flag and puts the edit mode back to 0.
void CDlgCamera::OnMaskEditing() {
  CPreviewWnd* preview = GetPreview();
  if (!preview) return;
  if (IsChecked(camera_ids::kMaskEditing)) {
    ConfigureDetectorForPicture();
    preview->SetEditMode(2);
    preview->SetDisplayFlag(kPreviewEditing, TRUE);
    SetCheck(camera_ids::kEditAreas, FALSE);
  } else {
    preview->SetEditMode(0);
    preview->SetDisplayFlag(kPreviewEditing, FALSE);
  }
  preview->Invalidate(FALSE);
}
