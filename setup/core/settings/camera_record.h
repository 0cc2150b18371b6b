// Camera records: CAMERAREC (section Camera%d), PTZREC (the PT_ keys of the
// same section), CAMERAEXREC (CameraEx%d, cameras of a non-zero TYPE),
// HOLIDAYREC (Holiday_Data_%d) and the per-channel NETTABLE, as loaded by
// CConfigData::LoadCamera and friends.
//
// Plain structures: the camera page takes them from CConfigData, copies and
// edits them in place. Fields are named after their keys; texts are
// zero-terminated within their arrays. The event actions, the CameraEx
// record and the holiday array are owned by the CConfigData that loaded the
// camera: a page that replaces pHolidays frees the old array with delete[]
// and allocates the new one with new HOLIDAYREC[n]() and sets
// Holiday_Count to n (the array's length, at most kMaxHolidays).
#pragma once

#include <cstdint>

struct EVENTACTION;

inline constexpr int kMaxMotionAreas = 50;
inline constexpr int kMaxMaskAreas = 30;     // MASK_POS%d
inline constexpr int kMaxMaskRects = 6;      // Mask_Rect_%d
// No page offers more; a count beyond this in a file is damage, and taking
// it at face value would allocate without limit.
inline constexpr int kMaxHolidays = 255;

struct RECTAREA {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct HOLIDAYREC {
  char Date[12];      // at most 10 characters are read from the file
  int32_t Hours[24];  // recording flag per hour
};

struct CAMERAEXREC {
  char KEY1[256];
  int32_t KEY2;
  int32_t KEY3;
  int32_t KEY4;
  int32_t KEY5;
  int32_t KEY6;
  char KEY7[50];
  char KEY8[50];
  int32_t Audio_Method;
  int32_t Audio_Type;
  int32_t Audio_Index;
  int32_t Cel_PosPort;
  int32_t Cel_PTZPort;
  int32_t AUDIO;
  int32_t CONNECT_MODE;
  int32_t OUTPUT_FORMAT;
};

struct CAMERAREC {
  int32_t USE;
  char CAMERA_NAME[50];
  int32_t TYPE;            // 0 = camera without a CameraEx record
  int32_t NetTransfer;     // System / RemoteNetUse, 0 when StoreImageOnlyNetwork is set; not written
  int32_t StoreImageOnlyNetwork;
  int32_t StoreImageOnly;
  int32_t StoreImageOnlyTV;
  int32_t PICTUREMODE;
  int32_t COMPRESS_RATE;
  int32_t WEB_COMPRESS_RATE;
  int32_t COMPRESS_BITRATE;     // load only
  int32_t COMPRESS_MAXBITRATE;  // load only
  int32_t COMPRESS_MINBITRATE;  // load only
  int32_t PreSave;              // at most 10
  int32_t PostSave;
  int32_t SaveSpeedCtrl;
  int32_t NormalSaveFrame;  // written only while SaveSpeedCtrl is 1
  int32_t EventSaveFrame;   // written only while SaveSpeedCtrl is 1
  int32_t PreSkips;         // load only
  int32_t ScheduleDay[7][24];
  int32_t NotifyDay[7][24];
  int32_t Bright;
  int32_t Contrast;
  int32_t Hue;
  int32_t SaturationU;
  int32_t SaturationV;
  int32_t BrightOV;
  int32_t ContrastOV;
  int32_t HueOV;
  int32_t SaturationOV;
  // The display set chosen by BD_OVERLAY (DBrightOV.. when on, DBright..
  // when off); load only.
  int32_t DBright;
  int32_t DContrast;
  int32_t DHue;
  int32_t DSaturation;
  int32_t Image_Resolution;
  int32_t Web_Resolution;
  int32_t UseSound;
  int32_t Reserved;  // System / Reserved, the same in every camera; load only
  int32_t CheckCheat;  // switch of pCameraMoveAction
  int32_t MD_Compare;
  int32_t MD_Count;  // 0..kMaxMotionAreas
  int32_t MD_Value;
  int32_t MD_Percent;
  int32_t MD_Base[2];  // width, height
  RECTAREA MD_POS[kMaxMotionAreas];
  int32_t Motion_Event;  // switch of pMotionAction
  EVENTACTION* pMotionAction;
  int32_t MASK_RCount;  // 0..kMaxMaskAreas
  RECTAREA MASK_POS[kMaxMaskAreas];
  int32_t Loss_Event;  // switch of pLossAction
  EVENTACTION* pLossAction;
  CAMERAEXREC* pCameraEx;  // present while TYPE is not 0
  EVENTACTION* pCameraMoveAction;
  int32_t IVA_LIVE;  // switch of pIvaAction
  int32_t IVA_SEARCH;
  EVENTACTION* pIvaAction;
  int32_t USE_PRIORITY;
  int32_t SELECTFRAME;
  int32_t MASK_Count;  // 0..kMaxMaskRects
  int32_t Mask_Erase;
  int32_t Mask_Width;
  int32_t Mask_Height;
  RECTAREA Mask_Rect[kMaxMaskRects];
  int32_t Holiday_Count;  // entries of pHolidays
  HOLIDAYREC* pHolidays;
  int32_t USE_FTP_UPLOAD;
  int32_t WEBCAMERA_SUBTYPE;  // held as 0 while TYPE is 0
};

struct PTZREC {
  int32_t PT_USE;
  int32_t PT_MODE;
  char PT_NAME[50];
  int32_t PT_NO;
  char PT_PARITY;  // first letter of the stored text: n, e, o, ...
  int32_t PT_PORT;
  int32_t PT_ID;
  int32_t PT_SPEED;
  int32_t PT_DATABIT;
  int32_t PT_STOPBIT;
  int32_t Reserved;
};

// Per-channel stream resolutions for the system page (129 bytes).
struct NETTABLE {
  uint8_t Channel[32];           // channel numbers 1..32
  uint8_t NetResolution[32];     // NETWORK_CONTROL / NET_RESOLUTION_%02d
  uint8_t NetCompress[32];       // neither loaded nor written here
  uint8_t ChannelCount;
  uint8_t ImageResolution[32];   // Camera%d / Image_Resolution
};
static_assert(sizeof(NETTABLE) == 129);
