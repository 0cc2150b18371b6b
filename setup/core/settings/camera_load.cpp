// LoadCamera: one Camera%d section into its CAMERAREC and PTZREC, in the
// order the recorder writes them.
#include <algorithm>
#include <cstring>
#include <string>

#include "setup/core/settings/camera_keys.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;
using corvane::kAllHours;
using corvane::kNoHours;

namespace {

// Fills one camera's CAMERAREC and PTZREC from its Camera section, with a default for each key the
// file lacks. LoadCamera makes the record arrays on first use, then runs five steps on one shared
// Profile. Their order matters: the recording step decides whether a CameraEx record exists, and
// the event step uses the CheckCheat value read by the area step. Rectangle counts are limited
// before LoadRects runs, because it trusts the count it is given.
void LoadRects(const Profile& f, const char* section, const char* pattern, int count, RECTAREA* rects) {
  for (int i = 0; i < count; ++i) {
    int v[4] = {0, 0, 0, 0};
    corvane::ParseIntList(f.String(section, corvane::cam::Numbered(pattern, i + 1).c_str(), "", 256).c_str(), v, 4);
    rects[i] = {v[0], v[1], v[2], v[3]};
  }
}

// Hours of one day; a day whose key holds no text keeps its preset.
void LoadHours(const Profile& f, const char* section, const char* pattern, const char* def, int (&days)[7][24]) {
  // Day keys count from 0, so ScheduleDay0 to ScheduleDay6 are read, unlike the rectangle keys,
  // which start at 1.
  for (int d = 0; d < 7; ++d) {
    // A missing key returns def, so the text is empty just when the key is present without a
    // value, and then the caller's preset stays.
    std::string text = f.String(section, corvane::cam::Numbered(pattern, d).c_str(), def, 256);
    if (!text.empty()) corvane::ParseIntList(text.c_str(), days[d], 24);
  }
}

}  // namespace

void CConfigData::LoadCamera(int index, int overlay, int /*videoSort*/) {
  if (index < 0 || index >= kMaxChannels) return;
  // The arrays hold all channels and are made once, so loading one camera keeps the others. The
  // parentheses zero the records, which makes their owned pointers start as null; later steps test
  // and delete those pointers.
  if (!m_pCameras) m_pCameras.reset(new CAMERAREC[kMaxChannels]());
  if (!m_pPtz) m_pPtz = std::make_unique<PTZREC[]>(kMaxChannels);
  const std::string section = corvane::cam::Section(index);
  const char* s = section.c_str();
  const Profile f(m_strPath);
  LoadCameraRecording(f, s, index);
  LoadCameraPtz(f, s, index);
  // Has to run before LoadCameraEvents, which passes CheckCheat on to the camera-move action.
  LoadCameraAreas(f, s, index);
  LoadCameraEvents(f, s, index);
  LoadCameraPicture(f, s, index, overlay);
}

void CConfigData::LoadCameraRecording(const Profile& f, const char* s, int index) {
  CAMERAREC& c = m_pCameras[index];
  c.USE = f.Int(s, "USE", 0);
  c.TYPE = f.Int(s, "TYPE", 0);
  c.WEBCAMERA_SUBTYPE = f.Int(s, "WEBCAMERA_SUBTYPE", 0);
  // Default for both compress rates: 60, or 5 when the camera has a CameraEx record whose
  // OUTPUT_FORMAT is 9. The CameraEx load therefore has to come before the two rates are read.
  int rateDefault = 60;
  if (c.TYPE != 0) {
    // An existing record is reused, so repeated loads neither leak it nor change its address.
    if (!c.pCameraEx) c.pCameraEx = new CAMERAEXREC{};
    LoadCameraEx(index, c.pCameraEx);
    if (c.pCameraEx->OUTPUT_FORMAT == 9) rateDefault = 5;
  } else {
    // With TYPE 0 the subtype just read from the file is dropped and the CameraEx record is freed,
    // so pCameraEx is null for such a camera.
    c.WEBCAMERA_SUBTYPE = 0;
    delete c.pCameraEx;
    c.pCameraEx = nullptr;
  }
  c.WEB_COMPRESS_RATE = f.Int(s, "WEB_COMPRESS_RATE", rateDefault);
  c.COMPRESS_RATE = f.Int(s, "COMPRESS_RATE", rateDefault);
  c.StoreImageOnly = f.Int(s, "StoreImageOnly", 0);
  c.StoreImageOnlyTV = f.Int(s, "StoreImageOnlyTV", 0);
  // Holds the system-wide switch for the moment; the line after StoreImageOnlyNetwork turns it
  // into the camera's own value.
  c.NetTransfer = f.Int("System", "RemoteNetUse", 0);
  c.StoreImageOnlyNetwork = f.Int(s, "StoreImageOnlyNetwork", 0);
  // Ends as 1 just when RemoteNetUse is set and StoreImageOnlyNetwork is 0. With RemoteNetUse 1
  // and StoreImageOnlyNetwork 1 it becomes 0, and with RemoteNetUse 0 it stays 0.
  if (c.NetTransfer) c.NetTransfer = c.StoreImageOnlyNetwork == 0 ? 1 : 0;
  // A stored 25 becomes 10; PostSave has no such limit.
  c.PreSave = std::min(f.Int(s, "PreSave", 0), 10);
  c.PostSave = f.Int(s, "PostSave", 1);
  c.SaveSpeedCtrl = f.Int(s, "SaveSpeedCtrl", 0);
  c.NormalSaveFrame = f.Int(s, "NormalSaveFrame", 10);
  c.EventSaveFrame = f.Int(s, "EventSaveFrame", 990);
  c.PreSkips = f.Int(s, "PreSkips", 0);
  c.PICTUREMODE = f.Int(s, "PICTUREMODE", 0);
  c.COMPRESS_BITRATE = f.Int(s, "COMPRESS_BITRATE", -1);
  c.COMPRESS_MAXBITRATE = f.Int(s, "COMPRESS_MAXBITRATE", -1);
  c.COMPRESS_MINBITRATE = f.Int(s, "COMPRESS_MINBITRATE", -1);
}

void CConfigData::LoadCameraPtz(const Profile& f, const char* s, int index) {
  PTZREC& p = m_pPtz[index];
  p.PT_USE = f.Int(s, "PT_USE", 0);
  p.PT_PORT = f.Int(s, "PT_PORT", 0);
  p.PT_ID = f.Int(s, "PT_ID", 0);
  p.PT_NO = f.Int(s, "PT_NO", 0);
  f.Field(s, "PT_NAME", "NO PANTILT", p.PT_NAME);
  // Just the first character is kept, so "even" gives 'e'. A blank key gives the terminator, a
  // zero character, because c_str() of an empty string still has one.
  p.PT_PARITY = f.String(s, "PT_PARITY", "n", 256).c_str()[0];
  p.PT_SPEED = f.Int(s, "PT_SPEED", 9600);
  p.PT_DATABIT = f.Int(s, "PT_DATABIT", 8);
  p.PT_STOPBIT = f.Int(s, "PT_STOPBIT", 1);
  p.PT_MODE = f.Int(s, "PT_MODE", 0);
}

void CConfigData::LoadCameraAreas(const Profile& f, const char* s, int index) {
  CAMERAREC& c = m_pCameras[index];
  c.MD_Compare = f.Int(s, "MD_Compare", 0);
  // Limited before LoadRects uses it as the number of MD_POS entries to write; the two mask counts
  // below follow the same order.
  c.MD_Count = corvane::cam::MotionCount(f.Int(s, "MD_Count", 0));
  c.MD_Value = f.Int(s, "MD_Value", 10);
  c.MD_Percent = f.Int(s, "MD_Percent", 0);
  c.CheckCheat = f.Int(s, "CheckCheat", 0);
  LoadRects(f, s, "MD_POS%d", c.MD_Count, c.MD_POS);
  c.Image_Resolution = f.Int(s, "Image_Resolution", 0);
  c.Web_Resolution = f.Int(s, "Web_Resolution", 0);
  // The presets 352 and 240 are in place before the text is parsed over them, and the same pair is
  // the default text of a missing key.
  c.MD_Base[0] = 352;
  c.MD_Base[1] = 240;
  corvane::ParseIntList(f.String(s, "MD_Base", "352, 240", 256).c_str(), c.MD_Base, 2);
  c.MASK_RCount = corvane::cam::MaskAreaCount(f.Int(s, "MASK_RCount", 0));
  LoadRects(f, s, "MASK_POS%d", c.MASK_RCount, c.MASK_POS);
  // Separate from MASK_RCount: this count goes with the Mask_Rect_ keys and has its own, smaller
  // limit.
  c.MASK_Count = corvane::cam::MaskRectCount(f.Int(s, "MASK_Count", 0));
  LoadRects(f, s, "Mask_Rect_%d", c.MASK_Count, c.Mask_Rect);
  c.Mask_Erase = f.Int(s, "Mask_Erase", 0);
  c.Mask_Height = f.Int(s, "Mask_Height", 0);
  c.Mask_Width = f.Int(s, "Mask_Width", 0);
}

void CConfigData::LoadCameraEvents(const Profile& f, const char* s, int index) {
  CAMERAREC& c = m_pCameras[index];
  // Comes first because LoadEventAction is handed this pointer further down.
  EnsureAction(c.pMotionAction);
  EnsureAction(c.pCameraMoveAction);
  c.Motion_Event = f.Int(s, "Motion_Event", 0);
  LoadEventAction(kEventMotion, index, c.pMotionAction, c.Motion_Event);
  // The camera-move action has no event key of its own here and takes CheckCheat in its place.
  LoadEventAction(kEventCameraMove, index, c.pCameraMoveAction, c.CheckCheat);
  // Presets for days whose key is blank: every hour of the schedule on, every notify hour off.
  for (auto& day : c.ScheduleDay) std::fill(std::begin(day), std::end(day), 1);
  for (auto& day : c.NotifyDay) std::fill(std::begin(day), std::end(day), 0);
  LoadHours(f, s, "ScheduleDay%d", kAllHours, c.ScheduleDay);
  LoadHours(f, s, "NotifyDay%d", kNoHours, c.NotifyDay);
}

void CConfigData::LoadCameraPicture(const Profile& f, const char* s, int index, int overlay) {
  CAMERAREC& c = m_pCameras[index];
  c.Bright = f.Int(s, "Bright", 110);
  c.Contrast = f.Int(s, "Contrast", 110);
  c.Hue = f.Int(s, "Hue", 94);
  c.SaturationU = f.Int(s, "SaturationU", 127);
  c.SaturationV = f.Int(s, "SaturationV", 127);
  c.BrightOV = f.Int(s, "BrightOV", 127);
  c.ContrastOV = f.Int(s, "ContrastOV", 127);
  c.HueOV = f.Int(s, "HueOV", 127);
  c.SaturationOV = f.Int(s, "SaturationOV", 127);
  c.UseSound = f.Int(s, "UseSound", -1);
  const bool ov = overlay != 0;
  // Overlay picks both the key and its default, yet the result lands in the same field. With
  // neither key stored, DBright is 127 with overlay and 110 without.
  c.DBright = ov ? f.Int(s, "DBrightOV", 127) : f.Int(s, "DBright", 110);
  c.DContrast = ov ? f.Int(s, "DContrastOV", 127) : f.Int(s, "DContrast", 110);
  c.DHue = ov ? f.Int(s, "DHueOV", 127) : f.Int(s, "DHue", 94);
  c.DSaturation = ov ? f.Int(s, "DSaturationOV", 127) : f.Int(s, "DSaturation", 127);
  f.Field(s, "CAMERA_NAME", "", c.CAMERA_NAME);
  // Read from the System section, so each camera gets the same value.
  c.Reserved = f.Int("System", "Reserved", 0);
  EnsureAction(c.pLossAction);
  c.Loss_Event = f.Int(s, "Loss_Event", 0);
  LoadEventAction(kEventLoss, index, c.pLossAction, c.Loss_Event);
  c.USE_PRIORITY = f.Int(s, "USE_PRIORITY", 0);
  c.SELECTFRAME = f.Int(s, "SELECTFRAME", 8);
  // Opens the file by itself and replaces the holiday array, so pointers into the old array are
  // invalid after a camera load.
  LoadHolidays(index);
  c.USE_FTP_UPLOAD = f.Int(s, "USE_FTP_UPLOAD", 0);
  c.IVA_LIVE = f.Int(s, "IVA_LIVE", 0);
  c.IVA_SEARCH = f.Int(s, "IVA_SEARCH", 0);
  EnsureAction(c.pIvaAction);
  // Needs IVA_LIVE, which is read just above; IVA_SEARCH plays no part in the action.
  LoadEventAction(kEventIva, index, c.pIvaAction, c.IVA_LIVE);
}
