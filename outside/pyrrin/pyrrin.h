// PYRRIN, the device utilities of the POS text capture: the list of text
// capture device types, the devices a recorder uses, and each device's
// definition (parse options, parsing order, section entries, database and
// XML choices), shared with the text capture program Ulvane through files.
//
// Files, all under the process's current directory (the program folder):
//   DV\DevList.ini       section DEVICES: `Count`, `MaxIndex` and one key
//                        per device index holding its name; one section
//                        per used-device map ("MAP " and the key's bytes in
//                        hex, so any key text is kept exactly) with `Count`
//                        and the device index at each position 1..Count.
//   DV\devtype<n>.ini    the whole definition of device n. Section DEVICE
//                        holds the options; the definition keys `UseExternal`,
//                        `ParseType`, `EnablePolling`, `EnableDeviceID` and
//                        `EnableSubDevice` (default 0) describe the device
//                        type and are written by whoever defines it, never
//                        by this library. Sections SECTION1..SECTION9 hold
//                        the section entries. Section HIDESTRING belongs to
//                        the section list of the POS page and is never
//                        touched here.
// Every Set reaches its file before it returns (the profile functions
// replace a file atomically under a lock), so Ulvane, started right after a
// store, never reads half a definition and nothing waits in memory.
//
// Device indexes start at 1: every Set refuses a lower index (and returns 0
// where it returns anything), every Get answers 0 or empty for it. Missing
// or damaged files, keys never written, counts and positions out of range
// read as 0 or empty.
//
// One object per user; an object holds only the arrays GetSectionData
// handed out. Not thread-safe: the POS page calls it from its GUI thread.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/wintypes.h"

// The event action record of a section entry (kind 7): a leading value and
// five optional blocks of kPosEventBlockLengths[i] 32-bit values, each null
// when absent. Whoever makes a record owns its blocks (allocated with new[]).
inline constexpr int kPosEventBlockCount = 5;
inline constexpr int kPosEventBlockLengths[kPosEventBlockCount] = {5, 2, 88, 91, 10};
struct POSEVENTINFO {
  std::uint32_t dwValue;
  std::uint32_t* pBlock[kPosEventBlockCount];
};

// One section entry as GetSectionData hands it out (native pointers; a type
// of this program, not a file format).
struct POSSECTIONITEM {
  std::uint32_t dwLength;  // bytes of pData (Hexa) or length of the text (Ascii)
  BYTE byPosition;         // high 4 bits: position code; low 4 bits: sub-code
  BYTE byRepresentation;   // high 4 bits: 0 Hexa, 1 Ascii; low 4 bits: comparison code or event flag
  BYTE reserved[2];
  BYTE* pData;             // bytes (Hexa) or zero-terminated text (Ascii); null ends the list
  std::int32_t nOffset;
  std::int32_t nLength;
  POSEVENTINFO* pEvent;    // kind 7: the entry's event action record, or null
};

// The entries of one section: nCount items in pItems, followed by an item
// with null data; for kind 6 pReplace holds the replacement of each entry
// in the same form (null for other kinds).
struct POSSECTIONDATA {
  std::int32_t nCount;
  POSSECTIONITEM* pItems;
  POSSECTIONITEM* pReplace;
};

class CPyrrinExt {
 public:
  CPyrrinExt();
  ~CPyrrinExt();
  CPyrrinExt(const CPyrrinExt&) = delete;
  CPyrrinExt& operator=(const CPyrrinExt&) = delete;

  // The device list.
  int GetMaxDeviceIndex();
  void SetMaxDeviceIndex(int index);
  void SetDeviceLength(int count);
  // Copies the name (cut to size - 1) and returns its length; 0 with an
  // empty buffer for an index without a device.
  unsigned long GetDeviceName(int index, char* buffer, unsigned long size);
  // "" clears the index and removes the device's file with every setting
  // in it, so a later device of the same index starts empty.
  void SetDeviceName(int index, const char* name);
  // Makes sure the device's file exists (a fresh, empty one when it does
  // not); 1 when it exists afterwards. The second argument is not used.
  int CheckFileExist(int index, int create);

  // Used-device maps under a key of any text (the POS page uses the
  // program folder); positions start at 1.
  int GetMapDeviceLength(const char* key);
  void SetMapDeviceLength(const char* key, int count);
  int GetMapDeviceIndex(const char* key, int position);
  void SetMapDeviceIndex(const char* key, int position, int index);

  // Non-zero when the device's file exists.
  int LoadDevice(int device);

  // Definition keys (read only).
  int GetUseExternal(int device);
  int GetParsetype(int device);
  int GetEnableSubDevice(int device);
  int GetEnablePolling(int device);
  int GetEnableDeviceID(int device);

  // Options.
  int GetIgnoreRepeat(int device);
  void SetIgnoreRepeat(int device, int value);
  int GetUseRtrim(int device);
  void SetUseRtrim(int device, int value);
  int GetUseLtrim(int device);
  void SetUseLtrim(int device, int value);
  int GetUseXML(int device);
  void SetUseXML(int device, int value);
  unsigned int GetSubDeviceCount(int device);
  void SetSubDeviceCount(int device, unsigned int count);
  int GetUseDatabase(int device);
  void SetUseDatabase(int device, int use);
  // 1 with the path; 0 with an empty buffer when the device is refused or
  // the path does not fit.
  int GetXmlParserFile(int device, char* buffer, unsigned long size);
  void SetXmlParserFile(int device, const char* path);

  // The parsing order: `size` bytes of ints (the page uses ten, 40 bytes).
  // Get fills all `size` bytes (entries never written are 0); both return
  // 1, or 0 when refused.
  int GetParsingOrder(int device, int* order, int size);
  int SetParsingOrder(int device, int* order, int size);

  // Section entries of kinds 1 to 8. The result stays owned by this object
  // and valid until its next GetSectionData for the same device and kind
  // (or its destruction); null for a refused device or a kind out of 1-8.
  // Kind 9 (hidden strings) never has entries here. At most the count last
  // given to SetSectionLength comes back, fewer when an entry is missing.
  POSSECTIONDATA* GetSectionData(int device, int kind);
  void SetSectionLength(int device, int kind, int count);
  // Entry `index` (from 0). `representation`: representation << 4 | the
  // comparison code or event flag; `position`: position << 4 | sub-code.
  // Hexa entries arrive as blank-separated hex text and are kept as bytes
  // (text that stops being hex keeps the bytes before it). `event` (kind 7)
  // is copied; null removes the entry's record. 1 done, 0 refused.
  int SetSectionData(int device, int kind, int index, BYTE representation, BYTE position, const char* text,
                     int offset, int length, POSEVENTINFO* event);
  // A kind 6 entry: the search text and its representation (high 4 bits),
  // the replacement and its representation, the position (0-2, not
  // shifted) and the offset. The last argument is not used.
  int SetReplaceData(int device, int kind, int index, BYTE searchRepresentation, const char* search,
                     BYTE replaceRepresentation, const char* replacement, BYTE position, int offset, int reserved);

 private:
  struct HandedOut;
  std::unique_ptr<HandedOut> handedOut_;
};
