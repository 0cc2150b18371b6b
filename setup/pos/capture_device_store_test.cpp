/*
 * Round-trip and edge-case tests of the capture device store, run against the registry itself. The
 * sample builders derive a record from its index alone, so a child process can rebuild the
 * expected records instead of being handed them, and the Diff overloads turn a comparison into
 * text that is empty on a match. Load targets are filled with a byte pattern or a known sample
 * first, which shows whether a load wrote, cleared or left a field. Raw registry helpers bypass
 * the store to check the stored layout and to plant values it would not write itself. Several
 * cases expect keys to be absent, so each must start without ULVANE keys from an earlier one.
 */
#include "setup/pos/capture_device_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/registry_test_support.h"
#include "platform/testing/child_process.h"

namespace corvane::pos::testing {
namespace {

// The records every case and the reading process agree on.
ComDeviceRecord SampleCom(int i) {
  ComDeviceRecord r{};
  r.parity = static_cast<std::uint8_t>(i + 1);
  // Indexes stay below 16 for the i used here (0 to 4), so they survive the packing into 4 bits.
  // SampleCom(0) has parity 1, baud 10, stop bits 2, flow control 0 and data bits 3, which packs
  // to 0x302A1.
  r.baud = static_cast<std::uint8_t>(10 - i);
  r.stopBits = 2;
  r.flowControl = static_cast<std::uint8_t>(i);
  r.dataBits = 3;
  r.DeviceType = 40 + i;
  r.Port = i + 1;
  r.StartPollingID = 2 + i;
  r.EndPollingID = 29;
  return r;
}

// With its zero this fills the 32-byte face-name field exactly; one more character would make the
// strcpy in SampleCamera overrun it.
const std::string kLongFace(31, 'F');
// The longest address a load can return; with its zero it takes 100 bytes.
const std::string kLongAddress(99, 'a');

CameraTextRecord SampleCamera(int i) {
  CameraTextRecord r{};
  r.UseOverlay = i + 1;
  // Negative sizes check that the sign survives storage as an unsigned DWORD: -13 is stored as
  // 0xFFFFFFF3 and must come back as -13.
  r.font.lfHeight = -13 - i;
  r.font.lfWidth = i;
  r.font.lfEscapement = 900;
  r.font.lfOrientation = -900;
  r.font.lfWeight = 700;
  r.font.lfItalic = 1;
  r.font.lfUnderline = static_cast<BYTE>(i);
  r.font.lfStrikeOut = 1;
  r.font.lfCharSet = 255;
  r.font.lfOutPrecision = 3;
  r.font.lfClipPrecision = 2;
  r.font.lfQuality = 4;
  r.font.lfPitchAndFamily = 0x31;
  std::strcpy(r.font.lfFaceName, i == 1 ? kLongFace.c_str() : "Arial");
  r.Color = 0x00FF8000u + static_cast<COLORREF>(i);
  // Above 127, so a byte that was sign-extended on its way through the DWORD would show up.
  r.YPos = static_cast<std::uint8_t>(200 + i);
  r.XPos = 17;
  r.Lines = static_cast<std::uint8_t>(i * 3);
  r.DwellTime = 30000;
  r.SaveTime = -1;
  r.ConnectType = static_cast<std::uint8_t>(i % 3);
  r.ConnectIndex = static_cast<std::uint8_t>(i);
  r.DeviceID = 100 + i;
  r.SubDeviceID = 5;
  return r;
}

LanDeviceRecord SampleLan(int i) {
  LanDeviceRecord r{};
  r.ProtocolType = static_cast<std::uint8_t>(i);
  r.Port = 9000 + i;
  r.DeviceType = 7;
  r.StartPollingID = i;
  r.EndPollingID = i + 4;
  std::strcpy(r.Address, i == 0 ? kLongAddress.c_str() : "192.168.0.20");
  return r;
}

// Field by field, so a mismatch names the field.
std::string Diff(const ComDeviceRecord& a, const ComDeviceRecord& b) {
  std::string d;
  if (a.parity != b.parity || a.baud != b.baud || a.stopBits != b.stopBits || a.flowControl != b.flowControl ||
      a.dataBits != b.dataBits)
    d += " indexes";
  if (a.DeviceType != b.DeviceType) d += " DeviceType";
  if (a.Port != b.Port) d += " Port";
  if (a.StartPollingID != b.StartPollingID || a.EndPollingID != b.EndPollingID) d += " PollingID";
  return d;
}

std::string Diff(const CameraTextRecord& a, const CameraTextRecord& b) {
  std::string d;
  const LOGFONT& f = a.font;
  const LOGFONT& g = b.font;
  if (f.lfHeight != g.lfHeight || f.lfWidth != g.lfWidth || f.lfEscapement != g.lfEscapement ||
      f.lfOrientation != g.lfOrientation || f.lfWeight != g.lfWeight)
    d += " font sizes";
  if (f.lfItalic != g.lfItalic || f.lfUnderline != g.lfUnderline || f.lfStrikeOut != g.lfStrikeOut ||
      f.lfCharSet != g.lfCharSet || f.lfOutPrecision != g.lfOutPrecision || f.lfClipPrecision != g.lfClipPrecision ||
      f.lfQuality != g.lfQuality || f.lfPitchAndFamily != g.lfPitchAndFamily)
    d += " font bytes";
  // Compared as strings, so whatever lies behind the terminating zero in the field does not count
  // as a difference.
  if (std::strcmp(f.lfFaceName, g.lfFaceName) != 0) d += " face " + std::string(g.lfFaceName);
  if (a.UseOverlay != b.UseOverlay) d += " UseOverlay";
  if (a.Color != b.Color) d += " Color";
  if (a.YPos != b.YPos || a.XPos != b.XPos || a.Lines != b.Lines) d += " position";
  if (a.DwellTime != b.DwellTime || a.SaveTime != b.SaveTime) d += " times";
  if (a.ConnectType != b.ConnectType || a.ConnectIndex != b.ConnectIndex) d += " connect";
  if (a.DeviceID != b.DeviceID || a.SubDeviceID != b.SubDeviceID) d += " ids";
  return d;
}

std::string Diff(const LanDeviceRecord& a, const LanDeviceRecord& b) {
  std::string d;
  if (a.ProtocolType != b.ProtocolType) d += " ProtocolType";
  if (a.Port != b.Port || a.DeviceType != b.DeviceType) d += " Port/DeviceType";
  if (a.StartPollingID != b.StartPollingID || a.EndPollingID != b.EndPollingID) d += " PollingID";
  if (std::strcmp(a.Address, b.Address) != 0) d += " Address";
  return d;
}

// Fills the records with 0xA5 bytes, a value none of the samples holds, so a field the load fails
// to set cannot match by luck as a zeroed one could. Overwriting raw bytes like this suits only
// trivially copyable records.
template <typename Record>
void Scribble(Record* records, int count) {
  std::memset(static_cast<void*>(records), 0xA5, sizeof(Record) * static_cast<size_t>(count));
}

// Ulvane's side: a second process loads what the first saved.
DVR_TEST_CHILD(LoadSavedRecords) {
  // The array sizes and counts must match what the parent test saves (2, 3 and 2); a larger count
  // here would compare records that have no subkey.
  ComDeviceRecord com[2];
  CameraTextRecord cam[3];
  LanDeviceRecord lan[2];
  Scribble(com, 2);
  Scribble(cam, 3);
  Scribble(lan, 2);
  CaptureDeviceStore::LoadComDevices(2, com);
  CaptureDeviceStore::LoadCameraTextSettings(3, cam);
  CaptureDeviceStore::LoadLanDevices(2, lan);
  std::string d;
  for (int i = 0; i < 2; ++i) d += Diff(SampleCom(i), com[i]);
  for (int i = 0; i < 3; ++i) d += Diff(SampleCamera(i), cam[i]);
  for (int i = 0; i < 2; ++i) d += Diff(SampleLan(i), lan[i]);
  // The exit code only tells the parent pass or fail, so the names of the differing fields go to
  // stderr.
  if (!d.empty()) std::fprintf(stderr, "differs:%s\n", d.c_str());
  return d.empty() ? 0 : 1;
}

// A missing value reads as 0xDEAD, which no case expects, so it cannot be mistaken for a stored 0
// such as the Count of an empty save.
DWORD ReadDword(const char* key, const char* name) {
  return dvr::testing::RegistryNumber(HKEY_LOCAL_MACHINE, key, name).value_or(0xDEAD);
}

bool KeyExists(const char* key) {
  HKEY h = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

// Stores type and size as given, so a case can plant mismatched values. RegCreateKey opens an
// existing key or creates a new one, so no earlier save is needed. A failed ASSERT leaves only
// this helper; the calling test runs on.
void WriteRaw(const char* key, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, key, &h), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(h, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(h);
}

TEST(CaptureDeviceStore, SerialSettingsPackIntoFourBitsEach) {
  struct Case {
    // In the first case 4, 10, 2, 2, 3 become the hex digits 4, A, 2, 2, 3 from the lowest up,
    // giving 0x322A4. In the last one 0x1F, 0x2E, 0xF3, 0x41, 0x82 lose their high digits and give
    // 0x213EF.
    std::uint8_t parity, baud, stop, flow, data;
    DWORD packed;
  };
  // The last case has indexes above 15: only their low 4 bits count.
  for (const Case& c : {Case{4, 10, 2, 2, 3, 0x322A4}, Case{0, 0, 0, 0, 0, 0}, Case{0x1F, 0x2E, 0xF3, 0x41, 0x82, 0x213EF}}) {
    ComDeviceRecord r{};
    r.parity = c.parity;
    r.baud = c.baud;
    r.stopBits = c.stop;
    r.flowControl = c.flow;
    r.dataBits = c.data;
    EXPECT_EQ(CaptureDeviceStore::PackSerialSettings(r), c.packed);
    ComDeviceRecord back{};
    // Bits 20-31 belong to no index; setting them all checks that unpacking ignores them, data
    // bits (16-19) included.
    CaptureDeviceStore::UnpackSerialSettings(c.packed | 0xFFF00000u, &back);
    EXPECT_EQ(back.parity, c.parity & 0xF);
    EXPECT_EQ(back.baud, c.baud & 0xF);
    EXPECT_EQ(back.stopBits, c.stop & 0xF);
    EXPECT_EQ(back.flowControl, c.flow & 0xF);
    EXPECT_EQ(back.dataBits, c.data & 0xF);
  }
}

TEST(CaptureDeviceStore, RecordsSavedHereAreReadWholeByAnotherProcess) {
  ComDeviceRecord com[2] = {SampleCom(0), SampleCom(1)};
  CameraTextRecord cam[3] = {SampleCamera(0), SampleCamera(1), SampleCamera(2)};
  LanDeviceRecord lan[2] = {SampleLan(0), SampleLan(1)};
  CaptureDeviceStore::SaveComDevices(2, com);
  CaptureDeviceStore::SaveCameraTextSettings(3, cam);
  CaptureDeviceStore::SaveLanDevices(2, lan);
  // Must come after all three saves, since the child loads all three kinds. The name has to match
  // the DVR_TEST_CHILD above.
  EXPECT_EQ(dvr::testing::WaitChild(dvr::testing::SpawnChild("LoadSavedRecords")), 0);

  // Loads ignore Count, so the child would not notice a wrong one; it is checked directly.
  EXPECT_EQ(ReadDword("SOFTWARE\\ULVANE\\COM", "Count"), 2u);
  EXPECT_EQ(ReadDword("SOFTWARE\\ULVANE\\CAM", "Count"), 3u);
  EXPECT_EQ(ReadDword("SOFTWARE\\ULVANE\\COM\\1", "SetupUlvane"), CaptureDeviceStore::PackSerialSettings(com[0]));
  EXPECT_EQ(ReadDword("SOFTWARE\\ULVANE\\CAM\\1", "lfCharSet"), 255u);
  EXPECT_EQ(ReadDword("SOFTWARE\\ULVANE\\CAM\\1", "lfHeight"), static_cast<DWORD>(-13));

  // The layout Ulvane reads: the whole face-name field, the address without
  // its zero.
  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\ULVANE\\CAM\\1", 0, KEY_READ, &h), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  // A null data pointer asks for type and size only. The name stored is "Arial", yet 32 bytes are
  // expected, because the field is written whole.
  EXPECT_EQ(RegQueryValueEx(h, "lfFaceName", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 32u);
  RegCloseKey(h);
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\ULVANE\\LAN\\1", 0, KEY_READ, &h), ERROR_SUCCESS);
  char address[128] = {};
  // The size is both input and output: the face-name query left 32 in it, so it has to be reset to
  // the buffer's capacity.
  size = sizeof address;
  EXPECT_EQ(RegQueryValueEx(h, "Address", nullptr, &type, reinterpret_cast<BYTE*>(address), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 100u);  // 99 bytes stored; the read adds the zero
  EXPECT_EQ(std::string(address), kLongAddress);
  RegCloseKey(h);
}

TEST(CaptureDeviceStore, TextWrittenByAnotherProgramAlwaysComesBackTerminated) {
  CameraTextRecord cam = SampleCamera(0);
  LanDeviceRecord lan = SampleLan(1);
  // The saves supply valid values around the planted ones, so the lfWeight check below can show
  // that one bad value does not stop the rest of the record from loading.
  CaptureDeviceStore::SaveCameraTextSettings(1, &cam);
  CaptureDeviceStore::SaveLanDevices(1, &lan);
  // Both texts fill their field to the last byte without a zero, so the load has to give up the
  // final character: 32 become 31, 100 become 99.
  const std::string full32(32, 'Z');
  const std::string full100(100, 'q');
  WriteRaw("SOFTWARE\\ULVANE\\CAM\\1", "lfFaceName", REG_SZ, full32.data(), 32);
  WriteRaw("SOFTWARE\\ULVANE\\LAN\\1", "Address", REG_SZ, full100.data(), 100);
  // Values of another type or size are passed over like missing ones.
  WriteRaw("SOFTWARE\\ULVANE\\CAM\\1", "lfHeight", REG_SZ, "12", 3);
  // Four bytes is the right size for a DWORD, so only the type can rule this value out; DeviceID
  // below is the reverse, the right type with 8 bytes.
  const BYTE color[4] = {1, 2, 3, 4};
  WriteRaw("SOFTWARE\\ULVANE\\CAM\\1", "Color", REG_BINARY, color, 4);
  const std::uint64_t wide = 77;
  WriteRaw("SOFTWARE\\ULVANE\\CAM\\1", "DeviceID", REG_DWORD, &wide, 8);

  CameraTextRecord camBack;
  LanDeviceRecord lanBack;
  Scribble(&camBack, 1);
  Scribble(&lanBack, 1);
  CaptureDeviceStore::LoadCameraTextSettings(1, &camBack);
  CaptureDeviceStore::LoadLanDevices(1, &lanBack);
  EXPECT_EQ(std::string(camBack.font.lfFaceName), std::string(31, 'Z'));
  EXPECT_EQ(std::string(lanBack.Address), std::string(99, 'q'));
  EXPECT_EQ(camBack.font.lfHeight, 0);
  EXPECT_EQ(camBack.Color, 0u);
  // DeviceID is not among the fields cleared before reading, so the rejected value leaves the 0xA5
  // fill in place, while lfHeight and Color come back as 0.
  EXPECT_EQ(camBack.DeviceID, static_cast<std::int32_t>(0xA5A5A5A5u));
  EXPECT_EQ(camBack.font.lfWeight, 700);

  // An address too long for the field is not taken at all.
  const std::string tooLong(150, 'x');
  // 150 characters and the zero. Unlike the 100-byte text above, which is cut by one, this does
  // not fit the field, so the caller's text must survive.
  WriteRaw("SOFTWARE\\ULVANE\\LAN\\1", "Address", REG_SZ, tooLong.c_str(), 151);
  std::strcpy(lanBack.Address, "kept");
  CaptureDeviceStore::LoadLanDevices(1, &lanBack);
  EXPECT_STREQ(lanBack.Address, "kept");
}

TEST(CaptureDeviceStore, MissingValuesKeepTheCallersFieldsExceptTheClearedOnes) {
  // The bytes are little-endian: 0x00000190 is 400, which differs from the sample's 700. It is the
  // only value in the subkey, so every other field counts as missing.
  WriteRaw("SOFTWARE\\ULVANE\\CAM\\1", "lfWeight", REG_DWORD, "\x90\x01\x00\x00", 4);
  // Index 2 makes the fields checked below non-zero, ConnectType (2 % 3) included, so a cleared
  // field can be told from a kept one.
  CameraTextRecord cam = SampleCamera(2);
  CaptureDeviceStore::LoadCameraTextSettings(1, &cam);
  EXPECT_EQ(cam.font.lfWeight, 400);
  EXPECT_EQ(cam.font.lfHeight, 0);
  EXPECT_STREQ(cam.font.lfFaceName, "");
  EXPECT_EQ(cam.Color, 0u);
  EXPECT_EQ(cam.UseOverlay, 0);
  EXPECT_EQ(cam.YPos + cam.XPos + cam.Lines, 0);
  EXPECT_EQ(cam.DwellTime, 0);
  const CameraTextRecord sample = SampleCamera(2);
  EXPECT_EQ(cam.SaveTime, sample.SaveTime);
  EXPECT_EQ(cam.ConnectType, sample.ConnectType);
  EXPECT_EQ(cam.ConnectIndex, sample.ConnectIndex);
  EXPECT_EQ(cam.DeviceID, sample.DeviceID);
  EXPECT_EQ(cam.SubDeviceID, sample.SubDeviceID);

  // A record without any subkey: the cleared fields only.
  ComDeviceRecord com[2] = {SampleCom(0), SampleCom(1)};
  // This case never creates a COM key, so both records go through the path where the subkey cannot
  // be opened.
  CaptureDeviceStore::LoadComDevices(2, com);
  EXPECT_EQ(com[1].DeviceType, 0);
  EXPECT_EQ(com[1].Port, 0);
  EXPECT_EQ(com[1].baud, 0);
  EXPECT_EQ(com[1].EndPollingID, 29);
  LanDeviceRecord lan = SampleLan(1);
  CaptureDeviceStore::LoadLanDevices(1, &lan);
  EXPECT_EQ(lan.Port, 0);
  EXPECT_STREQ(lan.Address, "192.168.0.20");
}

TEST(CaptureDeviceStore, ShorterSavesLeaveOldSubkeysAndCountZeroTouchesNothing) {
  ComDeviceRecord five[5] = {SampleCom(0), SampleCom(1), SampleCom(2), SampleCom(3), SampleCom(4)};
  CaptureDeviceStore::SaveComDevices(5, five);
  // Saving three after five lowers Count to 3 but must not delete subkeys 4 and 5.
  CaptureDeviceStore::SaveComDevices(3, five);
  EXPECT_EQ(ReadDword("SOFTWARE\\ULVANE\\COM", "Count"), 3u);
  EXPECT_TRUE(KeyExists("SOFTWARE\\ULVANE\\COM\\4"));
  EXPECT_TRUE(KeyExists("SOFTWARE\\ULVANE\\COM\\5"));

  // With a count of 0 the records pointer must not be read, so null is allowed; Count is still
  // written, as 0.
  CaptureDeviceStore::SaveLanDevices(0, nullptr);
  EXPECT_EQ(ReadDword("SOFTWARE\\ULVANE\\LAN", "Count"), 0u);
  EXPECT_FALSE(KeyExists("SOFTWARE\\ULVANE\\LAN\\1"));
  // COM\1 now holds SampleCom(0), so a load that wrongly read one record would change this one.
  ComDeviceRecord untouched = SampleCom(1);
  CaptureDeviceStore::LoadComDevices(0, &untouched);
  EXPECT_EQ(Diff(SampleCom(1), untouched), "");
}

}  // namespace
}  // namespace corvane::pos::testing
