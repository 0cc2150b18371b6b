/*
 * Encodes raw pixels as a JPEG through the ijl library and, as a separate step, writes a
 * fixed-size trailer behind a finished JPEG. The trailer step reads the whole file, finds its end
 * markers, draws two stride indexes and a key, sums the picture bytes, and fills the record in
 * place. The key is stored plain at the record's start, and the numbers and texts after it are
 * changed with it.
 */
#include "viewer/links/snapshot_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "outside/ijl/ijl.h"
#include "platform/base/time_class.h"
#include "platform/files/host_path.h"
#include "platform/kernel/kernel_time.h"
#include "platform/kernel/os_version.h"
#include "platform/registry/registry.h"

namespace {

constexpr int kQuality = 80;
constexpr int kSkippedBytes = 3;  // mode 1's leading bytes
// A drawn index picks one stride from each table, and byte p counts towards a sum when p is a
// multiple of that stride. The 20 entries match the rand() % 20 that draws the index.
constexpr BYTE kFirstStrides[20] = {13, 17, 16, 15, 14, 13, 11, 19, 18, 17, 16, 15, 11, 14, 16, 16, 12, 11, 12, 15};
constexpr BYTE kSecondStrides[20] = {23, 22, 25, 22, 21, 24, 28, 21, 27, 29, 24, 22, 24, 21, 28, 23, 25, 24, 25, 22};

// Offsets in the record.
constexpr int kSiteAt = 56, kSiteSize = 10;
constexpr int kTextAt = 66, kTextSize = 255;
// The fields adjoin: 56 + 10 = 66, 66 + 255 = 321, and three facts of 40 bytes end at 441, which
// leaves the last 3 bytes of the record zero.
constexpr int kWindowsAt = 321, kWindowsSize = 40;

// Stores the lowest byte first whatever the host's byte order: 5357 (0x14ED) becomes ED 14 00 00.
void PutInt(BYTE* at, int value) {
  const auto v = static_cast<unsigned>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(v >> (8 * i));
}

// Copies a text up to its zero into a field (the rest stays zero), then
// scrambles its nonzero bytes.
void PutText(BYTE* field, int size, const char* text, int key) {
  // The field size bounds the scan, so a text that fills its field is stored without a closing
  // zero.
  const std::size_t length = text ? strnlen(text, static_cast<std::size_t>(size)) : 0;
  for (std::size_t i = 0; i < length; ++i) {
    const BYTE b = static_cast<BYTE>(text[i]);
    field[i] = b ? static_cast<BYTE>(b ^ (10 - key)) : 0;
  }
}

// The Windows facts: product id, organization and owner, each read into 40
// bytes; a key or value that cannot be read ends the filling.
void PutWindowsFacts(BYTE* record, int key) {
  OSVERSIONINFO version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionEx(&version);
  const bool newer = version.dwMajorVersion > 4;
  const char* keyPath = newer ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion" : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  const char* names[3] = {newer ? "ProductId" : "ProductKey", "RegisteredOrganization", "RegisteredOwner"};
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &opened) != ERROR_SUCCESS) return;
  for (int i = 0; i < 3; ++i) {
    char value[kWindowsSize + 1] = {};
    DWORD size = kWindowsSize;
    if (RegQueryValueEx(opened, names[i], nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS)
      break;
    // The value may come back without a terminator. The array has one byte more than is asked for,
    // so the zero fits even after a full 40 bytes.
    value[size < kWindowsSize ? size : kWindowsSize] = '\0';
    PutText(record + kWindowsAt + i * kWindowsSize, kWindowsSize, value, key);
  }
  RegCloseKey(opened);
}

// The position of the first (or last) 0xFF 0xD9 pair; `size` when none.
std::size_t FindEndMarker(const std::vector<BYTE>& data, bool last) {
  std::size_t found = data.size();
  for (std::size_t p = 0; p + 1 < data.size(); ++p) {
    if (data[p] != 0xFF || data[p + 1] != 0xD9) continue;
    found = p;
    if (!last) break;
  }
  return found;
}

}  // namespace

// Builds the ones digit by digit. With key 3, 2024 over 4 digits gives 2024 + 3333 = 5357, and 7
// over 2 digits gives 7 + 33 = 40.
int SpreadValue(int value, int key, int digits) {
  if (value == 0) return 0;
  int ones = 0;
  for (int i = 0; i < digits; ++i) ones = ones * 10 + 1;
  return value + key * ones;
}

int WriteJpegFile(const BYTE* pixels, int size, int width, int height, int mode, const char* path) {
  if (!pixels || !path || width <= 0 || height <= 0) return 1;
  // Widened before multiplying, because the byte count can pass the range of int.
  const long long picture = static_cast<long long>(width) * height * 3;
  const int skipped = mode == 1 ? kSkippedBytes : 0;
  if (size < skipped || static_cast<long long>(size) - skipped < picture) return 1;
  // The copy starts behind the skipped bytes, so DIBBytes points at the first pixel and the
  // caller's buffer is not handed to the library.
  std::vector<BYTE> copy(pixels + skipped, pixels + size);
  JPEG_CORE_PROPERTIES props;
  const int init = ijlInit(&props);
  if (init != IJL_OK) {
    std::printf("ijlInit() failed - %s\n", ijlErrorStr(init));
    return 1;
  }
  props.DIBBytes = copy.data();
  props.DIBCapacity = copy.size();
  props.DIBWidth = width;
  // The sign of the height carries the row order, which differs between the modes; JPGHeight stays
  // positive.
  props.DIBHeight = mode == 0 ? -height : height;
  props.DIBPadBytes = 0;
  props.DIBChannels = 3;
  props.DIBColor = mode == 0 ? IJL_BGR : IJL_YCBCR;
  props.DIBSubSampling = mode == 0 ? IJL_NONE : IJL_422;
  props.JPGFile = path;
  props.JPGWidth = width;
  props.JPGHeight = height;
  props.JPGChannels = 3;
  props.JPGColor = IJL_YCBCR;
  props.JPGSubSampling = mode == 0 ? IJL_411 : IJL_422;
  props.jquality = kQuality;
  const int written = ijlWrite(&props, IJL_JFILE_WRITEWHOLEIMAGE);
  // Runs after a failed write too, so the library's resources are released either way.
  const int freed = ijlFree(&props);
  return written != IJL_OK || freed != IJL_OK ? 1 : 0;
}

int AppendSnapshotInfo(const char* path, short cameraNumber, const char* siteName, const char* frameTimeText,
                       const char* text) {
  std::filesystem::path host;
  if (!path || !dvr::HostPath(path, &host)) return 1;
  // Opening for both reading and writing neither creates a missing file nor cuts an existing one
  // short.
  std::fstream file(host, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) return 1;
  const std::vector<BYTE> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (data.empty()) return 1;
  const std::size_t end = FindEndMarker(data, true);
  const std::size_t after = end < data.size() ? end + 2 : data.size() + 2;
  // A found pair lies wholly inside the data, so after is at most data.size() and the unsigned
  // subtraction cannot wrap.
  if (end < data.size() && data.size() - after > 8 && data[after] == 'X') return 1;  // carries one already

  std::srand(static_cast<unsigned>(CTime::GetCurrentTime().GetTime()));
  const int i1 = std::rand() % 20;
  const int i2 = std::rand() % 20;
  int key = std::rand() % 10;
  // Key 0 would leave the numbers unspread, so it is replaced and the key stays within 1..9.
  if (key == 0) key = 3;

  BYTE trailer[kSnapshotTrailerSize] = {'X', 'X', static_cast<BYTE>(i1), static_cast<BYTE>(i2), 0, 0};
  unsigned sum1 = 0, sum2 = 0;
  const std::size_t first = FindEndMarker(data, false);
  for (std::size_t p = 0; p < first; ++p) {
    // The sum stays within 0..254 and fits one byte: 250 + 5 gives 0, and 250 + 10 gives 4.
    if (p % kFirstStrides[i1] == 0) sum1 = ((sum1 + data[p]) % 256) % 255;
    if (p % kSecondStrides[i2] == 0) sum2 = ((sum2 + data[p]) % 256) % 255;
  }
  trailer[4] = static_cast<BYTE>(sum1);
  trailer[5] = static_cast<BYTE>(sum2);

  BYTE* record = trailer + 6;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  int frame[6] = {};
  // Parts that cannot be read stay 0, and SpreadValue leaves 0 as it is.
  if (frameTimeText) std::sscanf(frameTimeText, "%d,%d,%d,%d,%d,%d", &frame[0], &frame[1], &frame[2], &frame[3], &frame[4], &frame[5]);
  const int numbers[13] = {now.wYear, now.wMonth,  now.wDay,  now.wHour, now.wMinute, now.wSecond, frame[0],
                           frame[1],  frame[2],    frame[3],  frame[4],  frame[5],    cameraNumber};
  PutInt(record, key);
  // The 13 numbers fill offsets 4 to 55, right up to the site name. Numbers 0 and 6 are the two
  // years and take four digits of the key.
  for (int i = 0; i < 13; ++i) PutInt(record + 4 + 4 * i, SpreadValue(numbers[i], key, (i == 0 || i == 6) ? 4 : 2));
  PutText(record + kSiteAt, kSiteSize, siteName, key);
  PutText(record + kTextAt, kTextSize, text, key);
  PutWindowsFacts(record, key);

  file.clear();
  // The trailer overwrites whatever followed the marker. Without a marker this lies two bytes past
  // the end, and the gap reads back as zeros.
  file.seekp(static_cast<std::streamoff>(after));
  file.write(reinterpret_cast<const char*>(trailer), sizeof trailer);
  return 1;
}
