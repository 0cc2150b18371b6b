// The text capture configuration in the registry, where the text capture
// program Ulvane reads it: under HKEY_LOCAL_MACHINE, SOFTWARE\ULVANE\COM,
// \CAM and \LAN, each with a DWORD `Count` and one subkey per record named
// by its 1-based number ("SOFTWARE\ULVANE\COM\1", ...).
//
// Values are DWORDs (byte fields as 0..255) except `lfFaceName` (REG_SZ of
// exactly the 32 bytes of the face-name field) and `Address` (REG_SZ of the
// text without its terminating zero).
//
// Saves write `Count` and subkeys 1..count; subkeys above the count that an
// earlier save left stay in place. Loads fill records 1..count of the
// caller's array and never read `Count`: the caller's count decides. Before
// reading, a load clears the fields a missing subkey must leave empty
// (serial: the five indexes, DeviceType, Port; camera: UseOverlay, font,
// Color, YPos, XPos, Lines, DwellTime; network: ProtocolType, Port,
// DeviceType); every other field keeps the caller's value when its value is
// missing. A value of another type or size counts as missing. Face name and
// address always come back zero-terminated (at most 31 and 99 characters),
// whatever another program wrote.
//
// Nothing is reported: a key or value that cannot be written or read is
// passed over. Any thread; the registry serialises writers.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/pos/capture_device_records.h"

class CaptureDeviceStore {
 public:
  static void SaveComDevices(int count, const ComDeviceRecord* records);
  static void LoadComDevices(int count, ComDeviceRecord* records);
  static void SaveCameraTextSettings(int count, const CameraTextRecord* records);
  static void LoadCameraTextSettings(int count, CameraTextRecord* records);
  static void SaveLanDevices(int count, const LanDeviceRecord* records);
  static void LoadLanDevices(int count, LanDeviceRecord* records);

  // `SetupUlvane`: parity in bits 0-3, baud 4-7, stop bits 8-11, flow
  // control 12-15, data bits 16-19, each index masked to 4 bits.
  static DWORD PackSerialSettings(const ComDeviceRecord& record);
  static void UnpackSerialSettings(DWORD value, ComDeviceRecord* record);
};
