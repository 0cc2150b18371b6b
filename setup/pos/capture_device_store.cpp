#include "setup/pos/capture_device_store.h"

#include <cstring>
#include <string>

#include "platform/registry/registry.h"

namespace {

std::string RecordPath(const char* base, int number) { return std::string(base) + "\\" + std::to_string(number); }

constexpr const char* kComKey = "SOFTWARE\\ULVANE\\COM";
constexpr const char* kCamKey = "SOFTWARE\\ULVANE\\CAM";
constexpr const char* kLanKey = "SOFTWARE\\ULVANE\\LAN";

// One open key, closed on every path.
class Key {
 public:
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  bool Create(const char* path) {
    return RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          &key_, nullptr) == ERROR_SUCCESS;
  }
  bool Open(const char* path) { return RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key_) == ERROR_SUCCESS; }
  // The key of record `number` (1…) below `base`.
  bool CreateRecord(const char* base, int number) { return Create(RecordPath(base, number).c_str()); }
  bool OpenRecord(const char* base, int number) { return Open(RecordPath(base, number).c_str()); }

  void PutDword(const char* name, DWORD value) {
    RegSetValueEx(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  void PutString(const char* name, const char* bytes, DWORD size) {
    RegSetValueEx(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes), size);
  }
  // True with the value when it is a 4-byte DWORD.
  bool GetDword(const char* name, DWORD* value) {
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (RegQueryValueEx(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data) {
      return false;
    }
    *value = data;
    return true;
  }
  // Reads a REG_SZ of at most `capacity` bytes and copies it into `out`
  // zero-terminated within `capacity` (a value that fills the field loses
  // its last byte to the zero). Returns the length of the copied text, or
  // -1 when the value is missing, of another type or too long.
  int GetString(const char* name, char* out, DWORD capacity) {
    char data[128] = {};
    DWORD type = 0;
    DWORD size = capacity;
    if (capacity > sizeof data - 1) return -1;
    if (RegQueryValueEx(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS ||
        type != REG_SZ || size > capacity) {
      return -1;
    }
    data[capacity - 1] = '\0';
    const size_t length = strnlen(data, capacity);
    std::memcpy(out, data, length + 1);
    return static_cast<int>(length);
  }

 private:
  HKEY key_ = nullptr;
};

void WriteCount(const char* base, int count) {
  Key key;
  if (key.Create(base)) key.PutDword("Count", static_cast<DWORD>(count));
}

template <typename Field>
void ReadInto(Key& key, const char* name, Field* field) {
  DWORD value = 0;
  if (key.GetDword(name, &value)) *field = static_cast<Field>(value);
}

// What the record walkers below call for each number when saving (a
// DWORD into the key) and when loading (kept as it was when the key lacks
// it).
struct PutNumber {
  Key& key;
  template <typename Field>
  void operator()(const char* name, Field value) const {
    key.PutDword(name, static_cast<DWORD>(value));
  }
};
struct ReadNumber {
  Key& key;
  template <typename Field>
  void operator()(const char* name, Field& field) const {
    ReadInto(key, name, &field);
  }
};

// The values of a camera text record in their stored order, each under its
// value name: `number` for every number (a DWORD in the registry), `text`
// for the face name, the one string, which stands after lfPitchAndFamily.
// Saving and loading walk this one list.
template <typename Record, typename Number, typename Text>
void EachCameraTextValue(Record& r, Number number, Text text) {
  auto& f = r.font;
  number("lfHeight", f.lfHeight);
  number("lfWidth", f.lfWidth);
  number("lfEscapement", f.lfEscapement);
  number("lfOrientation", f.lfOrientation);
  number("lfWeight", f.lfWeight);
  number("lfItalic", f.lfItalic);
  number("lfUnderline", f.lfUnderline);
  number("lfStrikeOut", f.lfStrikeOut);
  number("lfCharSet", f.lfCharSet);
  number("lfOutPrecision", f.lfOutPrecision);
  number("lfClipPrecision", f.lfClipPrecision);
  number("lfQuality", f.lfQuality);
  number("lfPitchAndFamily", f.lfPitchAndFamily);
  text("lfFaceName", f.lfFaceName);
  number("Color", r.Color);
  number("YPos", r.YPos);
  number("XPos", r.XPos);
  number("Lines", r.Lines);
  number("DwellTime", r.DwellTime);
  number("UseOverlay", r.UseOverlay);
  number("ConnectType", r.ConnectType);
  number("ConnectIndex", r.ConnectIndex);
  number("DeviceID", r.DeviceID);
  number("SubDeviceID", r.SubDeviceID);
  number("SaveTime", r.SaveTime);
}

// The numbers of a serial device record after its packed settings, each
// under its value name, in their stored order; saving and loading walk
// this one list.
template <typename Record, typename Number>
void EachComNumber(Record& r, Number number) {
  number("DeviceType", r.DeviceType);
  number("Port", r.Port);
  number("StartPollingID", r.StartPollingID);
  number("EndPollingID", r.EndPollingID);
}

// The numbers of a network device record before its address, the same way.
template <typename Record, typename Number>
void EachLanNumber(Record& r, Number number) {
  number("ProtocolType", r.ProtocolType);
  number("Port", r.Port);
  number("DeviceType", r.DeviceType);
  number("StartPollingID", r.StartPollingID);
  number("EndPollingID", r.EndPollingID);
}

}  // namespace

DWORD CaptureDeviceStore::PackSerialSettings(const ComDeviceRecord& record) {
  return (record.parity & 0xFu) | (record.baud & 0xFu) << 4 | (record.stopBits & 0xFu) << 8 |
         (record.flowControl & 0xFu) << 12 | (record.dataBits & 0xFu) << 16;
}

void CaptureDeviceStore::UnpackSerialSettings(DWORD value, ComDeviceRecord* record) {
  record->parity = static_cast<std::uint8_t>(value & 0xF);
  record->baud = static_cast<std::uint8_t>(value >> 4 & 0xF);
  record->stopBits = static_cast<std::uint8_t>(value >> 8 & 0xF);
  record->flowControl = static_cast<std::uint8_t>(value >> 12 & 0xF);
  record->dataBits = static_cast<std::uint8_t>(value >> 16 & 0xF);
}

void CaptureDeviceStore::SaveComDevices(int count, const ComDeviceRecord* records) {
  WriteCount(kComKey, count);
  for (int n = 1; n <= count; ++n) {
    const ComDeviceRecord& r = records[n - 1];
    Key key;
    if (!key.CreateRecord(kComKey, n)) continue;
    key.PutDword("SetupUlvane", PackSerialSettings(r));
    EachComNumber(r, PutNumber{key});
  }
}

void CaptureDeviceStore::LoadComDevices(int count, ComDeviceRecord* records) {
  for (int n = 1; n <= count; ++n) {
    ComDeviceRecord& r = records[n - 1];
    r.parity = r.baud = r.stopBits = r.flowControl = r.dataBits = 0;
    r.DeviceType = 0;
    r.Port = 0;
    Key key;
    if (!key.OpenRecord(kComKey, n)) continue;
    if (DWORD packed = 0; key.GetDword("SetupUlvane", &packed)) UnpackSerialSettings(packed, &r);
    EachComNumber(r, ReadNumber{key});
  }
}

void CaptureDeviceStore::SaveCameraTextSettings(int count, const CameraTextRecord* records) {
  WriteCount(kCamKey, count);
  for (int n = 1; n <= count; ++n) {
    const CameraTextRecord& r = records[n - 1];
    Key key;
    if (!key.CreateRecord(kCamKey, n)) continue;
    EachCameraTextValue(
        r, PutNumber{key},
        // Ulvane reads the whole field: the name, its zero and the rest.
        [&](const char* name, const char* face) { key.PutString(name, face, LF_FACESIZE); });
  }
}

void CaptureDeviceStore::LoadCameraTextSettings(int count, CameraTextRecord* records) {
  for (int n = 1; n <= count; ++n) {
    CameraTextRecord& r = records[n - 1];
    r.UseOverlay = 0;
    r.font = LOGFONT{};
    r.Color = 0;
    r.YPos = r.XPos = r.Lines = 0;
    r.DwellTime = 0;
    Key key;
    if (!key.OpenRecord(kCamKey, n)) continue;
    EachCameraTextValue(r, ReadNumber{key},
                        [&](const char* name, char* face) { key.GetString(name, face, LF_FACESIZE); });
  }
}

void CaptureDeviceStore::SaveLanDevices(int count, const LanDeviceRecord* records) {
  WriteCount(kLanKey, count);
  for (int n = 1; n <= count; ++n) {
    const LanDeviceRecord& r = records[n - 1];
    Key key;
    if (!key.CreateRecord(kLanKey, n)) continue;
    EachLanNumber(r, PutNumber{key});
    key.PutString("Address", r.Address, static_cast<DWORD>(strnlen(r.Address, sizeof r.Address - 1)));
  }
}

void CaptureDeviceStore::LoadLanDevices(int count, LanDeviceRecord* records) {
  for (int n = 1; n <= count; ++n) {
    LanDeviceRecord& r = records[n - 1];
    r.ProtocolType = 0;
    r.Port = 0;
    r.DeviceType = 0;
    Key key;
    if (!key.OpenRecord(kLanKey, n)) continue;
    EachLanNumber(r, ReadNumber{key});
    char address[sizeof r.Address];
    if (const int length = key.GetString("Address", address, sizeof address); length > 0) {
      std::memcpy(r.Address, address, static_cast<size_t>(length) + 1);
    }
  }
}
