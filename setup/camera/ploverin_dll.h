// Binding of the IP camera library Ploverin (Ploverin.dll, a shared object
// in the program folder), loaded by name at run time: its 58 VSAPI_ entry
// points, the forwarders the camera page calls, the channel record handed
// to it and the two picture callbacks it calls.
//
// Every name but VSAPI_SetNetworkDataProc is required; a library lacking
// one is freed and forgotten, silently. After a failed Bind every forwarder
// answers 0 without calling. Forwarders are called on the GUI thread; the
// library calls the callbacks on its own threads.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

// The record handed to VSAPI_InitializeChannel: 924 bytes, zero-filled,
// written field by field at the library's offsets.
class IpChannelRecord {
 public:
  static constexpr std::size_t kSize = 924;
  IpChannelRecord();

  void SetType(int type);            // u16 at 0
  void SetCamera(int index);         // u16 at 2
  void SetResolution(int value);     // u32 at 4
  void SetAudio(int flag, int audio);  // u32 at 8 and 12 (type 7 only)
  void SetAddress(const char* key1);   // KEY1, char at 26 up to 284
  void SetKeys(int key2, int key3, int key4);  // u32 at 284, 288, 292
  void SetUser(const char* key7);      // char[50] at 304
  void SetPassword(const char* key8);  // char[50] at 354
  void SetStreamOptions(const char* first, const char* second);  // char[255] at 414 and 669

  const BYTE* Bytes() const { return m_bytes; }
  BYTE* Bytes() { return m_bytes; }

 private:
  void PutText(std::size_t offset, std::size_t size, const char* text);
  BYTE m_bytes[kSize];
};
static_assert(sizeof(IpChannelRecord) == IpChannelRecord::kSize);

// (context, channel, pixels, width, height, size, format, a value not
// read, status): status 0 a picture, 1 connecting, 2 connected, 3
// disconnected.
using PLOVERIN_IMAGEDATAPROC = void (*)(void* context, int channel, const BYTE* pixels, int width, int height,
                                        int size, int format, int value, int status);
// (context, display record, pixels, a value not read).
using PLOVERIN_DISPLAYDATAPROC = void (*)(void* context, const BYTE* record, const BYTE* pixels, int value);

// The display record as read: channel (i32 at 24), width (28), height
// (32), format (40; 1 = planar 4:2:0), status (48).
struct IpDisplayInfo {
  static constexpr std::size_t kSize = 52;
  int channel = 0;
  int width = 0;
  int height = 0;
  int format = 0;
  int status = 0;
  // False (nothing read) for a null record or a channel outside 0..31:
  // such calls are ignored.
  static bool Read(const BYTE* record, IpDisplayInfo* out);
};

class CPloverinDll {
 public:
  static constexpr int kEntryCount = 58;
  static const char* const kEntryNames[kEntryCount];

  CPloverinDll() = default;
  virtual ~CPloverinDll();
  CPloverinDll(const CPloverinDll&) = delete;
  CPloverinDll& operator=(const CPloverinDll&) = delete;

  // 1 at once when already bound; else loads "Ploverin.dll" and resolves
  // the names (see above). 0, with no module kept, when refused.
  int Bind();
  HMODULE GetModule() const { return m_hModule; }

  int Initialize(void* context);
  int Uninitialize();
  int InitializeChannel(IpChannelRecord* record);
  int SetOutputFormat(int camera, int format);
  int SetDisplaySize(int camera, int size);
  int SetConnectMode(int camera, int mode);
  int GetDefaultOutputFormat(int type);
  int GetDefaultCodec(int type);
  int SetImageDataProc(PLOVERIN_IMAGEDATAPROC proc);
  int SetDisplayDataProc(PLOVERIN_DISPLAYDATAPROC proc);
  int SetSelectCamera(int camera);
  int StartCapture(int flag);
  int StopCapture();
  int SetContainer(int camera, void* window);
  int SetPosition(int camera, int left, int top, int right, int bottom);
  int SetBright(int camera, int value);
  int SetContrast(int camera, int value);
  int SetSaturation(int camera, int value);
  int SetHue(int camera, int value);
  int GetBright(int camera);
  int GetContrast(int camera);
  int GetSaturation(int camera);
  int GetHue(int camera);
  int IsEnableColorControl(int camera);
  int SetDefaultColorValue(int camera);
  int GetDefaultColorValue(int camera, int* bright, int* contrast, int* saturation, int* hue);
  int SetResolution(int camera, int value);
  int GetResolutionRangeByType(int type, int flag);
  int GetResolutionValueByType(int type, int flag, int index, int* width, int* height);
  int GetPtzUseType(int camera);
  int GetIoOutCount(int camera);
  int GetIoInCount(int camera);

 private:
  FARPROC Entry(const char* name) const;

  HMODULE m_hModule = nullptr;
  FARPROC m_entries[kEntryCount] = {};
};
