// Binding of the capture-board library Corribex (Corribex.dll, a shared
// object in the program folder), loaded by name at run time: its 45
// Tezzo_ entry points, the forwarders the camera page calls, the channel
// information record handed to it and the picture callback it calls.
//
// A library that lacks any of the 45 names is refused whole. After a
// failed Bind every forwarder answers 0 without calling. Forwarders are
// called on the GUI thread; the library calls the picture callback on its
// own threads.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

// The record handed to Tezzo_SetupChannelInfo: 998 bytes, little-endian,
// written field by field at the library's offsets.
class CorribexChannelInfo {
 public:
  static constexpr std::size_t kSize = 998;
  CorribexChannelInfo();  // the library's defaults

  void SetByte(std::size_t offset, BYTE value) { m_bytes[offset] = value; }
  BYTE GetByte(std::size_t offset) const { return m_bytes[offset]; }
  void SetU32(std::size_t offset, DWORD value);
  DWORD GetU32(std::size_t offset) const;

  // Channel (camera) number, byte 0.
  void SetChannel(BYTE channel) { m_bytes[0] = channel; }
  // The picture adjustment bytes 1 to 4.
  void SetAdjustment(BYTE a, BYTE b, BYTE c, BYTE d);
  // First setter: the u32 at 984 (the camera's use flag).
  void SetUse(DWORD value) { SetU32(984, value); }
  // Second setter: the u32 at 988.
  void SetSecond(DWORD value) { SetU32(988, value); }
  // Third setter: the u32 at 992 and the bytes at 996 and 997.
  void SetThird(DWORD value, BYTE second, BYTE third);

  const BYTE* Bytes() const { return m_bytes; }
  BYTE* Bytes() { return m_bytes; }

 private:
  BYTE m_bytes[kSize];
};
static_assert(sizeof(CorribexChannelInfo) == CorribexChannelInfo::kSize);

// The picture information record the library hands the picture callback,
// as read: channel, width, height (i32 at 0, 4, 8), a word at 12 not read,
// size (u32 at 16), two bytes not read, the motion byte at 22.
struct CorribexPictureInfo {
  static constexpr std::size_t kSize = 23;
  int channel = 0;
  int width = 0;
  int height = 0;
  DWORD size = 0;
  BYTE motion = 0;
  // Reads the record's fields; false (a call to ignore) for a null record
  // or a channel outside 0..31.
  static bool Read(const BYTE* record, CorribexPictureInfo* out);
};

// (context given to Tezzo_SetupParentWnd, picture information record,
// pixels or null for no picture) -> 1 when the picture was taken.
using CORRIBEX_PICTUREPROC = int (*)(void* context, const BYTE* info, const BYTE* pixels);

class CCorribexDll {
 public:
  static constexpr int kEntryCount = 45;
  // The library's entry points, in its order.
  static const char* const kEntryNames[kEntryCount];

  CCorribexDll() = default;
  virtual ~CCorribexDll();
  CCorribexDll(const CCorribexDll&) = delete;
  CCorribexDll& operator=(const CCorribexDll&) = delete;

  // Loads "<folder>\Corribex.dll" (or "Corribex.dll" when `folder` is null
  // or empty) and resolves every entry point. 1 only when all 45 were
  // found; else a message box tells why and 0 is returned.
  int Bind(const char* folder);
  BOOL IsBound() const { return m_bBound; }
  HMODULE GetModule() const { return m_hModule; }

  int SetupParentWnd(void* context);
  int SetupSecondaryStreamCallBack(CORRIBEX_PICTUREPROC proc);
  int SetupSecondaryDataOutputFormat(int format);
  int OpenDevice();
  int GetTotalBoard();
  int GetTotalCamera();
  int SetupChannelInfo(CorribexChannelInfo* info);
  int SetupVideoStandard(int standard);
  int SetupCompressRate(int channel, int rate);
  int SetupFrameRate(int channel, int rate);
  int SetVideoAdjustment(int channel, BYTE* adjustment);
  int StartCapture();
  int StopLive(int channel);
  int StopCapture();
  int CloseDevice();
  int SetVideoBrightness(int channel, int value);
  int SetVideoContrast(int channel, int value);
  int SetVideoSaturation(int channel, int value);
  int SetVideoHue(int channel, int value);
  // The 828-byte motion information record of the page's motion test.
  int SetupMotionInfo(BYTE* motionInfo);

 private:
  FARPROC Entry(const char* name) const;

  HMODULE m_hModule = nullptr;
  BOOL m_bBound = FALSE;
  FARPROC m_entries[kEntryCount] = {};
};
