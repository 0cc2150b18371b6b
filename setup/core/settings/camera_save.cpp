// SaveCamera: one camera's section (and its event sections and CameraEx
// section) in the recorder's fixed order, written as one replacement of
// the file.
#include <string>

#include "setup/core/settings/camera_keys.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/settings/int_list.h"
#include "setup/core/settings/profile_io.h"

using corvane::ini::Profile;

namespace {

// Writes rects[0..count-1] under keys numbered from 1, so a count of 2 with MD_POS%d gives MD_POS1
// and MD_POS2. The count is not checked here: SaveCameraAreas limits it to the array's room first,
// and a larger one would read past the array. Higher-numbered keys are not touched.
void SaveRects(const Profile& f, const char* section, const char* pattern, int count, const RECTAREA* rects) {
  for (int i = 0; i < count; ++i) {
    const RECTAREA& r = rects[i];
    const int v[4] = {r.left, r.top, r.right, r.bottom};
    f.PutText(section, corvane::cam::Numbered(pattern, i + 1).c_str(), corvane::JoinIntList(v, 4, ","));
  }
}

// Day keys are numbered from 0, unlike the areas: ScheduleDay0 to ScheduleDay6. The array
// reference fixes the 7 by 24 shape at compile time.
void SaveHours(const Profile& f, const char* section, const char* pattern, const int (&days)[7][24]) {
  for (int d = 0; d < 7; ++d) {
    f.PutText(section, corvane::cam::Numbered(pattern, d).c_str(), corvane::JoinIntList(days[d], 24, ","));
  }
}

void SavePtz(const Profile& f, const char* s, const PTZREC& p) {
  f.PutInt(s, "PT_USE", p.PT_USE);
  // With PTZ off, the other PT_ keys are left as the file has them.
  if (p.PT_USE == 0) return;
  f.PutInt(s, "PT_PORT", p.PT_PORT);
  f.PutInt(s, "PT_ID", p.PT_ID);
  f.PutInt(s, "PT_NO", p.PT_NO);
  f.PutField(s, "PT_NAME", p.PT_NAME);
  // A zero parity character becomes an empty text; std::string(1, 0) would instead hold one zero
  // byte.
  f.PutText(s, "PT_PARITY", p.PT_PARITY ? std::string(1, p.PT_PARITY) : std::string());
  f.PutInt(s, "PT_SPEED", p.PT_SPEED);
  f.PutInt(s, "PT_DATABIT", p.PT_DATABIT);
  f.PutInt(s, "PT_STOPBIT", p.PT_STOPBIT);
  f.PutInt(s, "PT_MODE", p.PT_MODE);
}

}  // namespace

// The three helpers run in a fixed sequence that gives the section its key order, so a new key
// belongs at its place in that sequence. The helpers also adjust the record in memory (limited
// counts, a dropped CameraEx record), and those changes stay whatever Commit returns.
BOOL CConfigData::SaveCamera(int index) {
  if (!m_pCameras || index < 0 || index >= kMaxChannels) return FALSE;
  corvane::ini::SaveSession save(m_strPath);
  if (!save.ready()) return FALSE;
  // The string has to outlive the helper calls, because s points into it.
  const std::string section = corvane::cam::Section(index);
  const char* s = section.c_str();
  const Profile f(m_strPath);
  SaveCameraBody(f, s, index);
  SaveCameraAreas(f, s, index);
  SaveCameraTail(f, s, index);
  return save.Commit();
}

void CConfigData::SaveCameraBody(const Profile& f, const char* s, int index) {
  CAMERAREC& c = m_pCameras[index];
  f.PutInt(s, "USE", c.USE);
  f.PutInt(s, "TYPE", c.TYPE);
  f.PutInt(s, "WEBCAMERA_SUBTYPE", c.WEBCAMERA_SUBTYPE);
  // A camera switched to TYPE 0 gives up its CameraEx record at this point. Pointers a page took
  // from pCameraEx are invalid afterwards, and the null marks the record as gone.
  if (c.TYPE == 0) {
    delete c.pCameraEx;
    c.pCameraEx = nullptr;
  } else {
    SaveCameraEx(index, c.pCameraEx);
  }
  f.PutInt(s, "StoreImageOnly", c.StoreImageOnly);
  f.PutInt(s, "StoreImageOnlyTV", c.StoreImageOnlyTV);
  f.PutInt(s, "StoreImageOnlyNetwork", c.StoreImageOnlyNetwork);
  f.PutInt(s, "PreSave", c.PreSave);
  f.PutInt(s, "PostSave", c.PostSave);
  f.PutInt(s, "SaveSpeedCtrl", c.SaveSpeedCtrl);
  // For any value but 1 both frame keys in the file stay as they were.
  if (c.SaveSpeedCtrl == 1) {
    f.PutInt(s, "NormalSaveFrame", c.NormalSaveFrame);
    f.PutInt(s, "EventSaveFrame", c.EventSaveFrame);
  }
  f.PutInt(s, "PICTUREMODE", c.PICTUREMODE);
  f.PutInt(s, "COMPRESS_RATE", c.COMPRESS_RATE);
  f.PutInt(s, "WEB_COMPRESS_RATE", c.WEB_COMPRESS_RATE);
  // PTZ records live in an array of their own, parallel to the cameras and using the same index;
  // without that array no PT_ key is written.
  if (m_pPtz) SavePtz(f, s, m_pPtz[index]);
  f.PutInt(s, "Image_Resolution", c.Image_Resolution);
  f.PutInt(s, "Web_Resolution", c.Web_Resolution);
}

void CConfigData::SaveCameraAreas(const Profile& f, const char* s, int index) {
  CAMERAREC& c = m_pCameras[index];
  // A page may have set any count; only what the record holds is written.
  c.MD_Count = corvane::cam::MotionCount(c.MD_Count);
  // Limiting comes before the first PutInt, so the stored count and the number of rectangles
  // agree: a MASK_RCount of 45 is stored as 30, followed by MASK_POS1 to MASK_POS30.
  c.MASK_RCount = corvane::cam::MaskAreaCount(c.MASK_RCount);
  c.MASK_Count = corvane::cam::MaskRectCount(c.MASK_Count);
  f.PutInt(s, "MD_Compare", c.MD_Compare);
  f.PutInt(s, "MD_Count", c.MD_Count);
  f.PutInt(s, "MD_Value", c.MD_Value);
  f.PutInt(s, "CheckCheat", c.CheckCheat);
  f.PutInt(s, "MD_Percent", c.MD_Percent);
  SaveRects(f, s, "MD_POS%d", c.MD_Count, c.MD_POS);
  // This pair is joined with a comma and a space ("704, 480"), while rectangles and hours use a
  // bare comma.
  f.PutText(s, "MD_Base", corvane::JoinIntList(c.MD_Base, 2, ", "));
  f.PutInt(s, "MASK_RCount", c.MASK_RCount);
  SaveRects(f, s, "MASK_POS%d", c.MASK_RCount, c.MASK_POS);
  f.PutInt(s, "MASK_Count", c.MASK_Count);
  SaveRects(f, s, "Mask_Rect_%d", c.MASK_Count, c.Mask_Rect);
  f.PutInt(s, "Mask_Erase", c.Mask_Erase);
  f.PutInt(s, "Mask_Height", c.Mask_Height);
  f.PutInt(s, "Mask_Width", c.Mask_Width);
}

void CConfigData::SaveCameraTail(const Profile& f, const char* s, int index) {
  CAMERAREC& c = m_pCameras[index];
  f.PutInt(s, "Motion_Event", c.Motion_Event);
  // Event settings go to sections of their own, and just while their switch is on; with the switch
  // off this call is skipped and the section is not rewritten.
  if (c.Motion_Event != 0) SaveEventMask(kEventMotion, index, c.pMotionAction);
  // The switch itself was already written by SaveCameraAreas among the MD_ keys.
  if (c.CheckCheat != 0) SaveEventMask(kEventCameraMove, index, c.pCameraMoveAction);
  SaveHours(f, s, "ScheduleDay%d", c.ScheduleDay);
  SaveHours(f, s, "NotifyDay%d", c.NotifyDay);
  f.PutInt(s, "Bright", c.Bright);
  f.PutInt(s, "Contrast", c.Contrast);
  f.PutInt(s, "Hue", c.Hue);
  f.PutInt(s, "SaturationU", c.SaturationU);
  f.PutInt(s, "SaturationV", c.SaturationV);
  f.PutInt(s, "BrightOV", c.BrightOV);
  f.PutInt(s, "ContrastOV", c.ContrastOV);
  f.PutInt(s, "HueOV", c.HueOV);
  f.PutInt(s, "SaturationOV", c.SaturationOV);
  f.PutField(s, "CAMERA_NAME", c.CAMERA_NAME);
  f.PutInt(s, "UseSound", c.UseSound);
  f.PutInt(s, "Loss_Event", c.Loss_Event);
  if (c.Loss_Event != 0) SaveEventMask(kEventLoss, index, c.pLossAction);
  f.PutInt(s, "USE_PRIORITY", c.USE_PRIORITY);
  f.PutInt(s, "SELECTFRAME", c.SELECTFRAME);
  SaveHolidays(index);
  f.PutInt(s, "USE_FTP_UPLOAD", c.USE_FTP_UPLOAD);
  f.PutInt(s, "IVA_LIVE", c.IVA_LIVE);
  f.PutInt(s, "IVA_SEARCH", c.IVA_SEARCH);
  if (c.IVA_LIVE != 0) SaveEventMask(kEventIva, index, c.pIvaAction);
}
