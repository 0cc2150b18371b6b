// The text capture configuration as the POS page edits it: one record per
// serial port, per network port and per camera. In memory only; what other
// programs read is the registry layout of capture_device_store.h.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi_types.h"

// A serial port: the five setting indexes
// (setup/core/serial/serial_setting_lists.h), the device type (0: no
// device), the port number (1 for COM1) and the polling id range as indexes
// into the page's polling id list.
struct ComDeviceRecord {
  std::uint8_t parity;
  std::uint8_t baud;
  std::uint8_t stopBits;
  std::uint8_t flowControl;
  std::uint8_t dataBits;
  std::int32_t DeviceType;
  std::int32_t Port;
  std::int32_t StartPollingID;
  std::int32_t EndPollingID;
};

// The text overlay of one camera and where its text comes from
// (ConnectType 0 none, 1 serial, 2 network; ConnectIndex into that array).
struct CameraTextRecord {
  std::int32_t UseOverlay;
  LOGFONT font;
  COLORREF Color;
  std::uint8_t YPos;
  std::uint8_t XPos;
  std::uint8_t Lines;
  std::int32_t DwellTime;
  std::int32_t SaveTime;
  std::uint8_t ConnectType;
  std::uint8_t ConnectIndex;
  std::int32_t DeviceID;
  std::int32_t SubDeviceID;
};

// A network port: protocol list index (1 is UDP), the IP port the text
// arrives on, device type, polling id range and the device's address.
struct LanDeviceRecord {
  std::uint8_t ProtocolType;
  std::int32_t Port;
  std::int32_t DeviceType;
  std::int32_t StartPollingID;
  std::int32_t EndPollingID;
  char Address[100];  // zero-terminated, at most 99 characters
};
