/*
 * Checks that what one CPyrrinExt object stores in INI files comes back through its getters. Some
 * tests let a writer go out of scope before a second object reads, so the answers must come from
 * disk. Others write keys or raw bytes straight into the files, to stand for settings made
 * elsewhere or for damage. The fixture makes the program folder current first, because the class
 * is given no path.
 */
#include "outside/pyrrin/pyrrin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/profile/profile.h"

namespace pyrrin::testing {
namespace {

constexpr const char* kFolder = "C:\\pos";
constexpr const char* kMapKey = "C:\\Program Files\\DVR";

// Spells out where the object is expected to keep a device, so that tests can reach the file
// behind its back: device 5 is C:\pos\DV\devtype5.ini.
std::string DeviceFile(int device) { return std::string(kFolder) + "\\DV\\devtype" + std::to_string(device) + ".ini"; }
bool Exists(const std::string& path) { return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Every test works in a folder of its own system root, as the program does
// in its program folder.
class PyrrinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // CreateDirectory fails on a folder that already exists, so this also asserts that no earlier
    // test left its files behind.
    ASSERT_TRUE(CreateDirectory(kFolder, nullptr));
    ASSERT_TRUE(SetCurrentDirectory(kFolder));
  }
};

// Drops the returned length; tests that care about it call GetDeviceName themselves.
std::string Name(CPyrrinExt& pyrrin, int index) {
  char buffer[255];
  pyrrin.GetDeviceName(index, buffer, sizeof buffer);
  return buffer;
}

TEST_F(PyrrinTest, DeviceListAndMapsWrittenByOneObjectAreReadByAFreshOne) {
  {
    CPyrrinExt writer;
    writer.SetDeviceName(1, "Register");
    // Outer spaces, a semicolon, brackets, an equals sign and quotes all have a meaning in INI
    // text, so this name only survives if the object protects it when storing.
    writer.SetDeviceName(2, "  ATM ; [main] = \"x\"  ");
    writer.SetDeviceName(4, "Scale");
    // Three names, but the highest index is 4: the count and the maximum differ because index 3 is
    // left as a gap.
    writer.SetDeviceLength(3);
    writer.SetMaxDeviceIndex(4);
    // The arguments are map key, position in the map, device index. Positions start at 1, so this
    // map lists device 4 and then device 2.
    writer.SetMapDeviceIndex(kMapKey, 1, 4);
    writer.SetMapDeviceIndex(kMapKey, 2, 2);
    writer.SetMapDeviceLength(kMapKey, 2);
    // A closing bracket and an equals sign would break a key written as it stands into a section
    // header or a key name.
    writer.SetMapDeviceIndex("other]key=", 1, 1);
    writer.SetMapDeviceLength("other]key=", 1);
  }
  CPyrrinExt reader;
  EXPECT_EQ(reader.GetMaxDeviceIndex(), 4);
  EXPECT_EQ(Name(reader, 1), "Register");
  EXPECT_EQ(Name(reader, 2), "  ATM ; [main] = \"x\"  ");
  char buffer[255];
  // The unnamed gap gives length 0 and an empty string, not the next name.
  EXPECT_EQ(reader.GetDeviceName(3, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(reader.GetDeviceName(4, buffer, sizeof buffer), 5u);

  EXPECT_EQ(reader.GetMapDeviceLength(kMapKey), 2);
  EXPECT_EQ(reader.GetMapDeviceIndex(kMapKey, 1), 4);
  EXPECT_EQ(reader.GetMapDeviceIndex(kMapKey, 2), 2);
  // Positions past the stored length, and 0 below the first, answer 0, which is no valid device
  // index.
  EXPECT_EQ(reader.GetMapDeviceIndex(kMapKey, 3), 0);
  EXPECT_EQ(reader.GetMapDeviceIndex(kMapKey, 0), 0);
  EXPECT_EQ(reader.GetMapDeviceLength("other]key="), 1);
  // Keys are kept exactly: another spelling is another map.
  EXPECT_EQ(reader.GetMapDeviceLength("c:\\program files\\dvr"), 0);
  EXPECT_EQ(reader.GetMapDeviceLength("never written"), 0);

  // A name longer than the buffer is cut and terminated.
  char small[4];
  // The length given back is that of the cut text without its terminator: 3 characters in a buffer
  // of 4.
  EXPECT_EQ(reader.GetDeviceName(1, small, sizeof small), 3u);
  EXPECT_STREQ(small, "Reg");
}

TEST_F(PyrrinTest, OptionsAndDefinitionKeysAnswerThroughTheGetters) {
  const std::string file = DeviceFile(5);
  {
    CPyrrinExt writer;
    // The folder starts empty, so this 1 is expected although no file for device 5 was written
    // before.
    ASSERT_EQ(writer.CheckFileExist(5, 1), 1);
    // The zeros in the middle are values, not an end mark: the 9 behind them must come back too.
    // The size passed along is in bytes, not in elements.
    int order[10] = {1, 3, 2, 6, 5, 4, 8, 0, 0, 9};
    EXPECT_EQ(writer.SetParsingOrder(5, order, sizeof order), 1);
    writer.SetIgnoreRepeat(5, 1);
    writer.SetUseRtrim(5, 1);
    writer.SetUseXML(5, 1);
    writer.SetSubDeviceCount(5, 12);
    writer.SetUseDatabase(5, 1);
    writer.SetXmlParserFile(5, "C:\\parsers\\receipt parser.xml");
  }
  // The definition keys are written by whoever describes the device type.
  for (const char* key : {"UseExternal", "ParseType", "EnablePolling", "EnableDeviceID", "EnableSubDevice"}) {
    // Goes through the profile API because these keys are only read through the object here; the
    // path must match the one the object uses.
    ASSERT_TRUE(WritePrivateProfileString("DEVICE", key, "1", file.c_str()));
  }
  CPyrrinExt reader;
  EXPECT_EQ(reader.LoadDevice(5), 1);
  // No file was written for device 6, so loading reports 0, and its getters below still answer
  // with defaults.
  EXPECT_EQ(reader.LoadDevice(6), 0);
  int order[10];
  EXPECT_EQ(reader.GetParsingOrder(5, order, sizeof order), 1);
  EXPECT_EQ(std::vector<int>(order, order + 10), (std::vector<int>{1, 3, 2, 6, 5, 4, 8, 0, 0, 9}));
  EXPECT_EQ(reader.GetIgnoreRepeat(5), 1);
  EXPECT_EQ(reader.GetUseRtrim(5), 1);
  EXPECT_EQ(reader.GetUseLtrim(5), 0);
  EXPECT_EQ(reader.GetUseXML(5), 1);
  EXPECT_EQ(reader.GetSubDeviceCount(5), 12u);
  EXPECT_EQ(reader.GetUseDatabase(5), 1);
  char path[260];
  EXPECT_EQ(reader.GetXmlParserFile(5, path, sizeof path), 1);
  EXPECT_STREQ(path, "C:\\parsers\\receipt parser.xml");
  char tiny[8];
  // Unlike a device name, a path that does not fit is not cut: the call reports 0 and leaves an
  // empty string, since part of a path would name another file.
  EXPECT_EQ(reader.GetXmlParserFile(5, tiny, sizeof tiny), 0);
  EXPECT_STREQ(tiny, "");
  EXPECT_EQ(reader.GetUseExternal(5), 1);
  EXPECT_EQ(reader.GetParsetype(5), 1);
  EXPECT_EQ(reader.GetEnablePolling(5), 1);
  EXPECT_EQ(reader.GetEnableDeviceID(5), 1);
  EXPECT_EQ(reader.GetEnableSubDevice(5), 1);
  EXPECT_EQ(reader.GetEnableSubDevice(6), 0);
}

// Copies exactly dwLength bytes, so a comparison checks the length as well as the content and does
// not stop at a zero byte.
std::vector<BYTE> Bytes(const POSSECTIONITEM& item) { return {item.pData, item.pData + item.dwLength}; }

TEST_F(PyrrinTest, SectionsRoundTripInTheHandedOutForm) {
  std::vector<std::uint32_t> blocks[kPosEventBlockCount];
  POSEVENTINFO event{};
  // The top bit is set, so a value passed through a signed or shortened number on its way to the
  // file would show.
  event.dwValue = 0x80000003u;
  for (int b = 0; b < kPosEventBlockCount; ++b) {
    // Gives the words of a block different values, with the block number in the top byte: word 2
    // of block 1 is 0x0100000F. Swapped blocks or shifted words therefore fail the comparison.
    for (int w = 0; w < kPosEventBlockLengths[b]; ++w) blocks[b].push_back(0x01000000u * b + 7u * w + 1u);
    // Taken after the block is filled, because push_back may move the storage. The vectors must
    // outlive the event, which only points into them.
    event.pBlock[b] = blocks[b].data();
  }
  {
    CPyrrinExt writer;
    writer.SetSectionLength(1, 3, 1);
    // Representation and position each pack two values into one byte: 1 << 4 | 2 is 0x12. A high
    // half of 1 in the representation marks plain text, 0 marks hex text.
    EXPECT_EQ(writer.SetSectionData(1, 3, 0, 0x1 << 4 | 2, 1 << 4 | 3, "ABC", 5, 7, nullptr), 1);
    writer.SetSectionLength(1, 2, 1);
    EXPECT_EQ(writer.SetSectionData(1, 2, 0, 0x0 << 4 | 9, 2 << 4, "0D 0A", 0, 0, nullptr), 1);
    writer.SetSectionLength(1, 6, 2);
    // SetReplaceData takes the position unshifted, while SetSectionData takes the packed byte: the
    // 2 given here comes back in the high half of byPosition. The 4 after it is the offset.
    EXPECT_EQ(writer.SetReplaceData(1, 6, 0, 1 << 4, "old", 0, "41 42", 2, 4, 0), 1);
    // The reverse pairing: hex to search for, plain text to put in.
    EXPECT_EQ(writer.SetReplaceData(1, 6, 1, 0, "1B", 1 << 4, "esc", 1, 0, 0), 1);
    writer.SetSectionLength(1, 7, 2);
    EXPECT_EQ(writer.SetSectionData(1, 7, 0, 1 << 4 | 1, 0, "VOID", 0, 0, &event), 1);
    EXPECT_EQ(writer.SetSectionData(1, 7, 1, 1 << 4, 0, "SALE", 0, 0, nullptr), 1);
  }
  CPyrrinExt reader;
  POSSECTIONDATA* include = reader.GetSectionData(1, 3);
  ASSERT_NE(include, nullptr);
  ASSERT_EQ(include->nCount, 1);
  EXPECT_EQ(include->pItems[0].byRepresentation, 0x12);
  EXPECT_EQ(include->pItems[0].byPosition, 0x13);
  // Comparing as a C string relies on a zero byte after the data, which dwLength does not count.
  EXPECT_STREQ(reinterpret_cast<const char*>(include->pItems[0].pData), "ABC");
  EXPECT_EQ(include->pItems[0].dwLength, 3u);
  EXPECT_EQ(include->pItems[0].nOffset, 5);
  EXPECT_EQ(include->pItems[0].nLength, 7);
  // The item after the last is readable and has null data, so a list can be walked without its
  // count.
  EXPECT_EQ(include->pItems[1].pData, nullptr);
  EXPECT_EQ(include->pReplace, nullptr);

  POSSECTIONDATA* breaks = reader.GetSectionData(1, 2);
  ASSERT_EQ(breaks->nCount, 1);
  EXPECT_EQ(Bytes(breaks->pItems[0]), (std::vector<BYTE>{0x0D, 0x0A}));
  EXPECT_EQ(breaks->pItems[0].byRepresentation, 0x09);

  POSSECTIONDATA* replace = reader.GetSectionData(1, 6);
  ASSERT_EQ(replace->nCount, 2);
  ASSERT_NE(replace->pReplace, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(replace->pItems[0].pData), "old");
  EXPECT_EQ(replace->pItems[0].byPosition >> 4, 2);
  EXPECT_EQ(replace->pItems[0].nOffset, 4);
  EXPECT_EQ(Bytes(replace->pReplace[0]), (std::vector<BYTE>{'A', 'B'}));
  EXPECT_EQ(replace->pReplace[0].byRepresentation >> 4, 0);
  EXPECT_EQ(Bytes(replace->pItems[1]), (std::vector<BYTE>{0x1B}));
  EXPECT_STREQ(reinterpret_cast<const char*>(replace->pReplace[1].pData), "esc");
  EXPECT_EQ(replace->pItems[1].byPosition >> 4, 1);

  POSSECTIONDATA* events = reader.GetSectionData(1, 7);
  ASSERT_EQ(events->nCount, 2);
  EXPECT_EQ(events->pItems[0].byRepresentation & 0xF, 1);
  const POSEVENTINFO* back = events->pItems[0].pEvent;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->dwValue, event.dwValue);
  for (int b = 0; b < kPosEventBlockCount; ++b) {
    ASSERT_NE(back->pBlock[b], nullptr) << b;
    EXPECT_EQ(std::vector<std::uint32_t>(back->pBlock[b], back->pBlock[b] + kPosEventBlockLengths[b]), blocks[b]);
  }
  EXPECT_EQ(events->pItems[1].pEvent, nullptr);

  // Hidden strings are the section list's own: never entries here.
  EXPECT_EQ(reader.GetSectionData(1, 9), nullptr);
  EXPECT_EQ(reader.GetSectionData(1, 0), nullptr);
}

TEST_F(PyrrinTest, TheSectionLengthBoundsWhatComesBack) {
  CPyrrinExt pyrrin;
  // Entries may be written before any length is set; the length alone decides how many are shown.
  for (int i = 0; i < 3; ++i) pyrrin.SetSectionData(2, 4, i, 1 << 4, 0, ("X" + std::to_string(i)).c_str(), 0, 0, nullptr);
  pyrrin.SetSectionLength(2, 4, 2);
  EXPECT_EQ(pyrrin.GetSectionData(2, 4)->nCount, 2);
  // A count above what was written stops at the first missing entry.
  pyrrin.SetSectionLength(2, 4, 5);
  // Three, not two: lowering the length to 2 above hid the third entry without deleting it.
  EXPECT_EQ(pyrrin.GetSectionData(2, 4)->nCount, 3);
  pyrrin.SetSectionLength(2, 4, 0);
  EXPECT_EQ(pyrrin.GetSectionData(2, 4)->nCount, 0);
  // Hex text that stops being hex keeps the bytes before it.
  pyrrin.SetSectionData(2, 5, 0, 0, 0, "41 42 ZZ 43", 0, 0, nullptr);
  pyrrin.SetSectionLength(2, 5, 1);
  EXPECT_EQ(Bytes(pyrrin.GetSectionData(2, 5)->pItems[0]), (std::vector<BYTE>{'A', 'B'}));
}

TEST_F(PyrrinTest, AClearedNameRemovesTheWholeDefinition) {
  CPyrrinExt pyrrin;
  pyrrin.SetDeviceName(3, "Old device");
  ASSERT_EQ(pyrrin.CheckFileExist(3, 1), 1);
  pyrrin.SetUseXML(3, 1);
  pyrrin.SetSectionData(3, 3, 0, 1 << 4, 0, "ABC", 0, 0, nullptr);
  pyrrin.SetSectionLength(3, 3, 1);
  // A key this test does not write through the object, to show that clearing the name leaves
  // nothing of the old file.
  ASSERT_TRUE(WritePrivateProfileString("HIDESTRING", "TOT", "1", DeviceFile(3).c_str()));

  pyrrin.SetDeviceName(3, "");
  EXPECT_FALSE(Exists(DeviceFile(3)));
  EXPECT_EQ(pyrrin.LoadDevice(3), 0);
  EXPECT_EQ(Name(pyrrin, 3), "");

  // A new device of the same index starts empty.
  pyrrin.SetDeviceName(3, "New Device");
  EXPECT_EQ(pyrrin.CheckFileExist(3, 1), 1);
  EXPECT_EQ(pyrrin.LoadDevice(3), 1);
  EXPECT_EQ(pyrrin.GetUseXML(3), 0);
  // The list is there but empty, because the file exists again without the old entries.
  EXPECT_EQ(pyrrin.GetSectionData(3, 3)->nCount, 0);
  EXPECT_EQ(GetPrivateProfileInt("HIDESTRING", "TOT", 0, DeviceFile(3).c_str()), 0u);
}

TEST_F(PyrrinTest, IndexesBelowOneAndDamagedFilesGiveDefaults) {
  CPyrrinExt pyrrin;
  for (int index : {0, -1}) {
    pyrrin.SetDeviceName(index, "bad");
    pyrrin.SetUseXML(index, 1);
    // Here the map position is valid and the device index is the bad value.
    pyrrin.SetMapDeviceIndex(kMapKey, 1, index);
    int order[10] = {1, 2, 3};
    EXPECT_EQ(pyrrin.SetParsingOrder(index, order, sizeof order), 0);
    EXPECT_EQ(pyrrin.SetSectionData(index, 3, 0, 0, 0, "41", 0, 0, nullptr), 0);
    EXPECT_EQ(pyrrin.CheckFileExist(index, 1), 0);
    EXPECT_EQ(Name(pyrrin, index), "");
    EXPECT_EQ(pyrrin.GetUseXML(index), 0);
    EXPECT_EQ(pyrrin.GetParsingOrder(index, order, sizeof order), 0);
    // The array still began with 1 after the refused write, so the 0 shows that a failing getter
    // clears the caller's buffer.
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(pyrrin.GetSectionData(index, 3), nullptr);
  }
  EXPECT_EQ(pyrrin.GetMapDeviceLength(kMapKey), 0);
  EXPECT_FALSE(Exists(DeviceFile(0)));

  // A device file that is not an INI file at all.
  ASSERT_TRUE(CreateDirectory("C:\\pos\\DV", nullptr));
  HANDLE file = CreateFile(DeviceFile(7).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Contains a zero byte before UseXML; sizeof is needed to write what follows it, as strlen would
  // stop there.
  const char garbage[] = "\x01\xff[SECTION3\nCount=\x80\n3=zz,,\n[DEVICE\x00UseXML=1";
  DWORD written = 0;
  WriteFile(file, garbage, sizeof garbage, &written, nullptr);
  CloseHandle(file);
  EXPECT_EQ(pyrrin.GetUseXML(7), 0);
  POSSECTIONDATA* data = pyrrin.GetSectionData(7, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->nCount, 0);
  // A damaged entry line ends the list.
  ASSERT_TRUE(WritePrivateProfileString("SECTION4", "Count", "2", DeviceFile(8).c_str()));
  ASSERT_TRUE(WritePrivateProfileString("SECTION4", "0", "16,16,0,0,414243", DeviceFile(8).c_str()));
  // The count says 2, but this line starts with a letter where entry 0 has the number 16, so one
  // entry remains.
  ASSERT_TRUE(WritePrivateProfileString("SECTION4", "1", "x,16", DeviceFile(8).c_str()));
  EXPECT_EQ(pyrrin.GetSectionData(8, 4)->nCount, 1);

  // A zero byte inside a value: the text ends there, and the length given
  // back is that of the text the buffer holds.
  file = CreateFile("C:\\pos\\DV\\DevList.ini", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const char zero[] = "[DEVICES]\r\n1=Sca\0le\r\n";
  // Leaves out only the literal's own terminator; the zero inside the value is written.
  WriteFile(file, zero, sizeof zero - 1, &written, nullptr);
  CloseHandle(file);
  char buffer[32];
  EXPECT_EQ(pyrrin.GetDeviceName(1, buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "Sca");
}

}  // namespace
}  // namespace pyrrin::testing
