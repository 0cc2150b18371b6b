/*
 * Finds the sequence header of an AVC, MPEG-2 or VC-1 stream by its start code and reads the
 * stream's size, crop, rate, profile and level from its bits. FindSequenceHeader picks the finder
 * for the codec; the finder locates the header, walks its fields with a BitReader and fills a
 * StreamHeader, which ToVideoParam turns into Media SDK parameters. The fields have no index, so
 * each one must be read or skipped in order, even when its value is not wanted. Reading past the
 * end yields Incomplete.
 */
#include "stream_header.h"

#include <cstring>
#include <vector>

#include "bit_reader.h"

namespace mfxsw {
namespace {

// Rounds up to a multiple of `to`: 720 stays 720 for 16 and becomes 736 for 32.
constexpr mfxU16 Align(mfxU32 value, mfxU32 to) { return static_cast<mfxU16>((value + to - 1) / to * to); }

// Position of the next 00 00 01 at or after `from`, or `size`. Every
// chunk is searched so, whole: memchr finds its zero bytes (rare in coded
// pictures) at the speed of the machine's vector code.
size_t NextStartCode(const mfxU8* data, size_t size, size_t from) {
  for (size_t i = from; i + 2 < size; ++i) {
    // The last two bytes are left out of the search, so the two bytes read after a zero found here
    // are still inside the data. For 00 00 00 01 the zero at 0 fails the test and 1 is returned.
    const void* zero = std::memchr(data + i, 0, size - 2 - i);
    if (!zero) break;
    i = static_cast<size_t>(static_cast<const mfxU8*>(zero) - data);
    if (data[i + 1] == 0 && data[i + 2] == 1) return i;
  }
  return size;
}

// The first start code whose next byte is `code`: its position goes to
// search->offset; false when there is none.
bool FindStartCode(const mfxU8* data, size_t size, mfxU8 code, HeaderSearch* search) {
  size_t at = NextStartCode(data, size, 0);
  while (at < size && !(at + 3 < size && data[at + 3] == code)) at = NextStartCode(data, size, at + 3);
  if (at >= size) return false;
  search->offset = at;
  return true;
}

// The payload of a unit that starts at `begin`, up to the next start code,
// without the bytes that keep start codes out of the payload (00 00 03).
std::vector<mfxU8> Payload(const mfxU8* data, size_t size, size_t begin) {
  const size_t end = NextStartCode(data, size, begin);
  std::vector<mfxU8> out;
  out.reserve(end - begin);
  int zeros = 0;
  for (size_t i = begin; i < end; ++i) {
    // 00 00 03 01 comes out as 00 00 01. The count starts again after a dropped 03, so the next
    // pair of zeros is treated the same way.
    if (zeros >= 2 && data[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = data[i] == 0 ? zeros + 1 : 0;
    out.push_back(data[i]);
  }
  return out;
}

HeaderScan Result(const BitReader& bits, bool supported) {
  // Checked first: values read beyond the end mean nothing, and a header that is merely cut short
  // must not be judged Unsupported.
  if (bits.Overrun()) return HeaderScan::Incomplete;
  return supported ? HeaderScan::Found : HeaderScan::Unsupported;
}

// How many bits a list takes depends on its values: once `next` is 0 the remaining entries repeat
// the last one and carry no bits. A first delta of -8 gives (8 - 8 + 256) % 256 = 0, so nothing
// more is read.
void SkipScalingList(BitReader& bits, int size) {
  int last = 8, next = 8;
  for (int i = 0; i < size && !bits.Overrun(); ++i) {
    if (next != 0) next = (last + bits.Signed() + 256) % 256;
    last = next == 0 ? last : next;
  }
}

// Profiles whose parameter set carries chroma format, bit depths and scaling lists. A wrong answer
// here would shift every field read afterwards.
bool HasChromaInfo(mfxU32 profileIdc) {
  switch (profileIdc) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86: case 118: case 128: case 138: case 139:
    case 134: case 135: return true;
    default: return false;
  }
}

// Reads the VUI up to its timing information: 0/0 when it has none.
void ReadAvcTiming(BitReader& bits, StreamHeader& h) {
  if (bits.Bit() && bits.Bits(8) == 255) bits.Skip(32);  // aspect ratio
  if (bits.Bit()) bits.Skip(1);                          // overscan
  if (bits.Bit()) {                                      // video signal type
    bits.Skip(4);
    if (bits.Bit()) bits.Skip(24);
  }
  if (bits.Bit()) bits.Unsigned(), bits.Unsigned();  // chroma location
  if (bits.Bit()) {
    const mfxU32 unitsInTick = bits.Bits(32), timeScale = bits.Bits(32);
    // AVC counts two ticks a frame, so the denominator is doubled: a time scale of 60 with 1 unit
    // per tick is 60/2, 30 frames a second.
    if (unitsInTick && timeScale) h.frameRateN = timeScale, h.frameRateD = 2 * unitsInTick;
  }
}

HeaderScan ReadAvcSps(const std::vector<mfxU8>& sps, StreamHeader& h) {
  // The payload has at least its header byte: FindAvc has seen a type of 7 there, which is not
  // zero and so cannot begin a start code.
  BitReader bits(sps.data() + 1, sps.size() - 1);  // after the unit header
  const mfxU32 profileIdc = bits.Bits(8), constraints = bits.Bits(8);
  h.level = static_cast<mfxU16>(bits.Bits(8));
  bits.Unsigned();  // parameter set id
  mfxU32 chroma = 1, lumaDepth = 0, chromaDepth = 0;
  if (HasChromaInfo(profileIdc)) {
    chroma = bits.Unsigned();
    if (chroma == 3) bits.Skip(1);
    // Depths are stored less 8, so 0 means 8 bits.
    lumaDepth = bits.Unsigned(), chromaDepth = bits.Unsigned();
    bits.Skip(1);
    if (bits.Bit())
      for (int i = 0; i < (chroma == 3 ? 12 : 8); ++i)
        if (bits.Bit()) SkipScalingList(bits, i < 6 ? 16 : 64);
  }
  bits.Unsigned();  // frame number size
  const mfxU32 pocType = bits.Unsigned();
  if (pocType == 0) {
    bits.Unsigned();
  } else if (pocType == 1) {
    bits.Skip(1), bits.Signed(), bits.Signed();
    // The limit of 256 and the overrun test keep a damaged count from running the loop for long.
    for (mfxU32 n = bits.Unsigned(), i = 0; i < n && i < 256 && !bits.Overrun(); ++i) bits.Signed();
  }
  bits.Unsigned(), bits.Skip(1);  // reference frames, gaps allowed
  const mfxU32 widthMbs = bits.Unsigned() + 1, heightUnits = bits.Unsigned() + 1;
  const mfxU32 frameMbsOnly = bits.Bit();
  if (!frameMbsOnly) bits.Skip(1);
  bits.Skip(1);
  mfxU32 crop[4] = {0, 0, 0, 0};  // left, right, top, bottom
  if (bits.Bit())
    for (mfxU32& c : crop) c = bits.Unsigned();
  if (bits.Bit()) ReadAvcTiming(bits, h);

  // Without frame_mbs_only the height counts pairs of macroblock rows: 68 units with the flag and
  // 34 without it both give 1088.
  const mfxU32 width = widthMbs * 16, height = (2 - frameMbsOnly) * heightUnits * 16;
  // Crop offsets count chroma samples, and for interlaced streams rows of one field. To get 1080
  // from 1088 the bottom crop is 4 in units of 2, or 2 in units of 4. This holds for 4:2:0; other
  // formats are reported as Unsupported.
  const mfxU32 unitX = 2, unitY = 2 * (2 - frameMbsOnly);
  h.width = Align(width, 16);
  h.height = Align(height, frameMbsOnly ? 16 : 32);
  h.cropX = static_cast<mfxU16>(crop[0] * unitX);
  h.cropY = static_cast<mfxU16>(crop[2] * unitY);
  h.cropW = static_cast<mfxU16>(width - (crop[0] + crop[1]) * unitX);
  h.cropH = static_cast<mfxU16>(height - (crop[2] + crop[3]) * unitY);
  h.picStruct = frameMbsOnly ? MFX_PICSTRUCT_PROGRESSIVE : MFX_PICSTRUCT_UNKNOWN;
  h.profile = static_cast<mfxU16>(profileIdc);
  for (int i = 0; i < 6; ++i)  // constraint_set0 is the byte's top bit
    if (constraints >> (7 - i) & 1) h.profile |= static_cast<mfxU16>(MFX_PROFILE_AVC_CONSTRAINT_SET0 << i);
  // Works on the 32-bit values, as the header's fields are already cut to 16 bits.
  const bool cropFits = (crop[0] + crop[1]) * unitX < width && (crop[2] + crop[3]) * unitY < height;
  const bool sane = width <= 8192 && height <= 8192 && cropFits;
  return Result(bits, sane && chroma == 1 && lumaDepth == 0 && chromaDepth == 0);
}

HeaderSearch FindAvc(const mfxU8* data, size_t size) {
  HeaderSearch search;
  for (size_t at = NextStartCode(data, size, 0); at < size; at = NextStartCode(data, size, at + 3)) {
    // The type byte has not arrived, so this may yet be a parameter set.
    if (at + 3 >= size) return {HeaderScan::Incomplete, at, {}};
    // The unit type is the low five bits: 0x67 gives 7, a sequence parameter set.
    if ((data[at + 3] & 0x1F) != 7) continue;
    search.offset = at > 0 && data[at - 1] == 0 ? at - 1 : at;  // with the zero of a four-byte start code
    search.result = ReadAvcSps(Payload(data, size, at + 3), search.header);
    return search;
  }
  return search;
}

constexpr mfxU32 kMpeg2Rates[9][2] = {{0, 0},     {24000, 1001}, {24, 1},        {25, 1}, {30000, 1001},
                                      {30, 1},    {50, 1},       {60000, 1001}, {60, 1}};

HeaderSearch FindMpeg2(const mfxU8* data, size_t size) {
  HeaderSearch search;
  if (!FindStartCode(data, size, 0xB3, &search)) return search;
  const size_t at = search.offset;
  StreamHeader& h = search.header;
  // Read straight from the data: MPEG-2 headers have no 00 00 03 escapes to remove.
  BitReader bits(data + at + 4, size - at - 4);
  mfxU32 width = bits.Bits(12), height = bits.Bits(12);
  bits.Skip(4);
  const mfxU32 rateCode = bits.Bits(4);
  bits.Skip(18 + 1 + 10 + 1);
  // The two optional quantiser matrices, 64 bytes each.
  if (bits.Bit()) bits.Skip(64 * 8);
  if (bits.Bit()) bits.Skip(64 * 8);
  // The sequence extension follows at once; an MPEG-1 stream has none.
  const size_t ext = NextStartCode(data, size, at + 4);
  const bool extensionAhead = ext + 10 <= size && data[ext + 3] == 0xB5 && (data[ext + 4] >> 4) == 1;
  // Four bytes of start code and six of extension must be there before the header counts as whole,
  // because the extension can change the size, chroma format and rate.
  if (bits.Overrun() || (ext + 10 > size)) return {HeaderScan::Incomplete, at, {}};
  mfxU32 progressive = 1, chroma = 1, rateN = 0, rateD = 0;
  if (extensionAhead) {
    BitReader x(data + ext + 4, 6);
    x.Skip(4);
    const mfxU32 profileLevel = x.Bits(8);
    h.profile = static_cast<mfxU16>(profileLevel & 0x70);
    h.level = static_cast<mfxU16>(profileLevel & 0x0F);
    progressive = x.Bit(), chroma = x.Bits(2);
    // The extension holds the two bits above the header's 12, needed from 4096 up.
    width |= x.Bits(2) << 12, height |= x.Bits(2) << 12;
    x.Skip(12 + 1 + 8 + 1);
    rateN = x.Bits(2), rateD = x.Bits(5);
  }
  const bool known = rateCode >= 1 && rateCode <= 8;
  // The extension scales the table's rate: code 5 (30/1) with rateN 1 and rateD 0 gives 60/1. An
  // unknown code leaves 0/0, which ToVideoParam replaces.
  h.frameRateN = known ? kMpeg2Rates[rateCode][0] * (rateN + 1) : 0;
  h.frameRateD = known ? kMpeg2Rates[rateCode][1] * (rateD + 1) : 0;
  h.width = Align(width, 16);
  h.height = Align(height, progressive ? 16 : 32);
  h.cropW = static_cast<mfxU16>(width), h.cropH = static_cast<mfxU16>(height);
  h.picStruct = progressive ? MFX_PICSTRUCT_PROGRESSIVE : MFX_PICSTRUCT_UNKNOWN;
  const bool sane = width && height && width <= 8192 && height <= 8192;
  search.result = sane && chroma == 1 ? HeaderScan::Found : HeaderScan::Unsupported;
  return search;
}

constexpr mfxU32 kVc1RateNumerators[8] = {0, 24000, 25000, 30000, 50000, 60000, 48000, 72000};

void ReadVc1Display(BitReader& bits, StreamHeader& h) {
  bits.Skip(28);   // display size
  if (bits.Bit() && bits.Bits(4) == 15) bits.Skip(16);
  if (!bits.Bit()) return;
  if (bits.Bit()) {
    // The explicit rate is in 32nds of a frame less one: 959 gives 960/32, 30 frames a second.
    h.frameRateN = bits.Bits(16) + 1, h.frameRateD = 32;
    return;
  }
  const mfxU32 nr = bits.Bits(8), dr = bits.Bits(4);
  if (nr >= 1 && nr <= 7 && (dr == 1 || dr == 2)) h.frameRateN = kVc1RateNumerators[nr], h.frameRateD = dr == 1 ? 1000 : 1001;
}

HeaderSearch FindVc1(const mfxU8* data, size_t size) {
  HeaderSearch search;
  if (!FindStartCode(data, size, 0x0F, &search)) return search;
  const size_t at = search.offset;
  StreamHeader& h = search.header;
  const std::vector<mfxU8> payload = Payload(data, size, at + 4);
  BitReader bits(payload.data(), payload.size());
  const mfxU32 profile = bits.Bits(2);
  h.level = static_cast<mfxU16>(bits.Bits(3));
  const mfxU32 chroma = bits.Bits(2);
  bits.Skip(3 + 5 + 1);
  // Sizes are stored as half less one: 959 gives 1920.
  const mfxU32 width = (bits.Bits(12) + 1) * 2, height = (bits.Bits(12) + 1) * 2;
  bits.Skip(1);
  const mfxU32 interlace = bits.Bit();
  bits.Skip(4);
  if (bits.Bit()) ReadVc1Display(bits, h);
  h.profile = MFX_PROFILE_VC1_ADVANCED;
  h.width = Align(width, 16);
  h.height = Align(height, interlace ? 32 : 16);
  h.cropW = static_cast<mfxU16>(width), h.cropH = static_cast<mfxU16>(height);
  h.picStruct = interlace ? MFX_PICSTRUCT_UNKNOWN : MFX_PICSTRUCT_PROGRESSIVE;
  // Profile 3 is the advanced profile and chroma 1 is 4:2:0.
  search.result = Result(bits, profile == 3 && chroma == 1);
  return search;
}

}  // namespace

HeaderSearch FindSequenceHeader(mfxU32 codecId, const mfxU8* data, size_t size) {
  if (!data) return {};
  switch (codecId) {
    case MFX_CODEC_AVC: return FindAvc(data, size);
    case MFX_CODEC_MPEG2: return FindMpeg2(data, size);
    case MFX_CODEC_VC1: return FindVc1(data, size);
    default: return {};
  }
}

// Frame information is cleared first, so anything the application had set there is lost; outside
// it only profile and level change.
void ToVideoParam(const StreamHeader& header, mfxVideoParam* params) {
  mfxFrameInfo& info = params->mfx.FrameInfo;
  info = {};
  info.FourCC = MFX_FOURCC_NV12;
  info.ChromaFormat = MFX_CHROMAFORMAT_YUV420;
  info.Width = header.width, info.Height = header.height;
  info.CropX = header.cropX, info.CropY = header.cropY, info.CropW = header.cropW, info.CropH = header.cropH;
  info.PicStruct = header.picStruct;
  // A stream that does not say its rate is taken as 30 frames a second.
  info.FrameRateExtN = header.frameRateD ? header.frameRateN : 30;
  info.FrameRateExtD = header.frameRateD ? header.frameRateD : 1;
  params->mfx.CodecProfile = header.profile;
  params->mfx.CodecLevel = header.level;
}

}  // namespace mfxsw
