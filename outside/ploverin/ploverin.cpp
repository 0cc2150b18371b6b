/*
 * Plays network video for up to 32 channels behind a C interface and hands the pictures to
 * callbacks the application registers. InitializeChannel fills a channel from a binary record,
 * StartCapture gives each configured channel a thread that opens its address, decodes and
 * converts, and Deliver passes the result on. Settings live in one Library object under a single
 * mutex, which is released before a callback runs. A thread copies its address and output format
 * when it starts, so both must be set before StartCapture. The calls and records received are also
 * kept, for tests to read back.
 */
#include "outside/ploverin/ploverin.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace {

// libavformat brings in network libraries (gnutls, Kerberos and others) that
// keep per-thread storage. Unloading them together with this library leaves
// stale entries in the threads' storage tables, which the leak checker of the
// sanitized builds reads at exit and crashes on. FFmpeg stays loaded once it
// has been loaded, as it would in a program that keeps its cameras open.
__attribute__((constructor)) void KeepFfmpegLoaded() {
  // dladdr finds the file that holds avformat_version. RTLD_NOLOAD then loads nothing new and only
  // adds RTLD_NODELETE to the library already in memory, so the returned handle needs no use.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&avformat_version), &info) && info.dli_fname) {
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

constexpr int kChannels = 32;
// Bytes copied from each channel record; callers must supply at least this many.
constexpr int kChannelRecordSize = 924;

struct TypeInfo {
  int type;
  std::vector<std::pair<int, int>> resolutions;
  // 1 selects planar YUV 4:2:0 through the display callback; any other value, such as the 9 of
  // type 8, selects bottom-up BGR24 through the image callback.
  int outputFormat;
  int codec;
  int ptz;
  bool colour;
  std::array<int, 4> colours;  // bright, contrast, saturation, hue
  int ioIn, ioOut;
};

// The first row doubles as the answer for unknown types, so its position matters. The rows never
// change, which lets them be read without the mutex.
const TypeInfo kTypes[] = {
    {1, {{704, 480}, {352, 240}, {176, 120}}, 0, 1, -1, true, {128, 128, 128, 0}, 1, 1},
    {4, {{352, 240}}, 0, 6, -2, false, {0, 0, 0, 0}, 0, 0},
    {8, {{1280, 1024}, {640, 512}}, 9, 9, 0, true, {128, 128, 128, 0}, 2, 1},
    {14, {{704, 480}, {352, 240}}, 0, 1, -1, false, {0, 0, 0, 0}, 0, 0},
    {19, {{1920, 1080}}, 0, 1, -2, true, {110, 110, 127, 94}, 0, 0},
    {22, {{352, 240}}, 0, 6, 3, true, {128, 128, 128, 0}, 4, 1},
    // A camera whose second resolution index has no value ({0, 0}).
    {23, {{704, 480}, {0, 0}, {352, 240}}, 0, 1, -2, false, {0, 0, 0, 0}, 0, 0},
    {50, {{1920, 1080}, {1280, 720}, {640, 360}}, 1, 1, 5, true, {128, 128, 128, 0}, 1, 1},
};

const TypeInfo& TypeOf(int type) {
  for (const TypeInfo& t : kTypes) {
    if (t.type == type) return t;
  }
  return kTypes[0];
}

// The thread and the atomic make a channel impossible to copy, so it stays in its array slot and a
// worker can hold a reference to it. The stop flag is atomic because the worker polls it without
// the mutex.
struct Channel {
  bool used = false;
  int type = 0;
  std::string address;
  int outputFormat = 0;
  int connectMode = 0;
  int resolution = 0;
  std::array<int, 4> colours{};
  std::thread worker;
  std::atomic<bool> stop{false};
};

struct Library {
  std::mutex mutex;
  void* context = nullptr;
  PLOVERIN_IMAGEPROC image = nullptr;
  PLOVERIN_DISPLAYPROC display = nullptr;
  Channel channels[kChannels];
  // What the application handed over, for its tests (see ploverin.h).
  std::string calls;
  std::array<std::array<std::uint8_t, kChannelRecordSize>, kChannels> records{};
  std::array<bool, kChannels> recorded{};
};

// Built on first use and kept until the process exits or the library is unloaded.
Library& L() {
  static Library l;
  return l;
}

bool Valid(int channel) { return channel >= 0 && channel < kChannels; }

// Takes the mutex itself, and the mutex is not recursive, so callers must log before they lock.
void Note(const std::string& call) {
  std::lock_guard lock(L().mutex);
  L().calls += call;
  L().calls += '\n';
}

// Reads little-endian whatever the machine's own order. Each byte is widened to unsigned first, so
// the shift by 24 cannot overflow a signed int.
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Writes the lowest byte first: 1280 (0x500) becomes 00 05 00 00.
void PutI32(std::uint8_t* p, int v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Tells the application of a status (and, with pixels, of a picture).
void Deliver(int channel, int outputFormat, const std::uint8_t* pixels, int width, int height, int size, int status) {
  PLOVERIN_IMAGEPROC image;
  PLOVERIN_DISPLAYPROC display;
  void* context;
  {
    // The callbacks are copied under the lock and called after it is released, so a callback may
    // itself call functions that lock. A callback replaced at this moment can therefore still run
    // once more.
    std::lock_guard lock(L().mutex);
    image = L().image;
    display = L().display;
    context = L().context;
  }
  if (outputFormat == 1 && display) {
    std::uint8_t record[52] = {};
    PutI32(record + 24, channel);
    PutI32(record + 28, width);
    PutI32(record + 32, height);
    PutI32(record + 40, 1);
    PutI32(record + 48, status);
    display(context, record, pixels, 0);
  }
  if (outputFormat != 1 && image) image(context, channel, pixels, width, height, size, 0, 0, status);
  // Status changes reach the image callback whichever path the pictures take.
  if (outputFormat == 1 && image && !pixels) image(context, channel, nullptr, 0, 0, 0, 0, 0, status);
}

// libavformat polls this while it blocks; a nonzero answer aborts the operation, so a stop need
// not wait for the network timeout.
int Interrupt(void* opaque) { return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

// Body of a channel's thread. It reports status 1 before opening, 2 once a decoder is ready and 0
// with each picture. Status 3 follows a failed open, or the end of reading when no stop was asked
// for. A source without a decodable video stream goes from 1 straight to 3.
void RunChannel(int index) {
  Channel& ch = L().channels[index];
  std::string address;
  int outputFormat;
  {
    std::lock_guard lock(L().mutex);
    address = ch.address;
    outputFormat = ch.outputFormat;
  }
  Deliver(index, outputFormat, nullptr, 0, 0, 0, 1);
  AVFormatContext* format = avformat_alloc_context();
  format->interrupt_callback.callback = Interrupt;
  format->interrupt_callback.opaque = &ch.stop;
  AVDictionary* options = nullptr;
  // Both timeouts are in microseconds, so 5000000 is five seconds. Options the opened source does
  // not recognise stay in the dictionary, which is why it is freed on both paths.
  av_dict_set(&options, "rw_timeout", "5000000", 0);
  av_dict_set(&options, "stimeout", "5000000", 0);
  // On failure avformat_open_input frees the context itself, so the early return has nothing to
  // close.
  if (avformat_open_input(&format, address.c_str(), nullptr, &options) < 0) {
    av_dict_free(&options);
    Deliver(index, outputFormat, nullptr, 0, 0, 0, 3);
    return;
  }
  av_dict_free(&options);
  AVCodecContext* codec = nullptr;
  int stream = -1;
  if (avformat_find_stream_info(format, nullptr) >= 0) {
    stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  }
  if (stream >= 0) {
    const AVCodec* decoder = avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (codec && (avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
                  avcodec_open2(codec, decoder, nullptr) < 0)) {
      // This also sets codec to null, and the check below relies on that to skip decoding.
      avcodec_free_context(&codec);
    }
  }
  if (codec) {
    Deliver(index, outputFormat, nullptr, 0, 0, 0, 2);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    std::vector<std::uint8_t> out;
    while (!ch.stop && av_read_frame(format, packet) >= 0) {
      if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) {
        // One packet can yield no picture or several, so the decoder is drained before the next
        // packet is read.
        while (avcodec_receive_frame(codec, frame) >= 0) {
          const int w = frame->width, h = frame->height;
          const AVPixelFormat target = outputFormat == 1 ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_BGR24;
          // Reuses the converter while size and format stay the same and replaces it when the
          // stream changes them. Source and target sizes are equal, so only the pixel format is
          // converted.
          sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h, target, SWS_POINT,
                                     nullptr, nullptr, nullptr);
          if (!sws) break;
          if (outputFormat == 1) {
            // Alignment 1 packs the planes without padding. A 1280 x 720 picture takes 1382400
            // bytes, with U starting at 921600 and V at 1152000.
            out.resize(static_cast<size_t>(av_image_get_buffer_size(target, w, h, 1)));
            std::uint8_t* planes[4];
            int strides[4];
            av_image_fill_arrays(planes, strides, out.data(), target, w, h, 1);
            sws_scale(sws, frame->data, frame->linesize, 0, h, planes, strides);
          } else {
            // Bottom-up rows: start at the last row and step back.
            out.resize(static_cast<size_t>(w) * h * 3);
            // For 352 x 240 a row is 1056 bytes, so writing starts at 1056 * 239 = 252384 and the
            // negative stride leads back to offset 0.
            std::uint8_t* planes[4] = {out.data() + static_cast<size_t>(w) * 3 * (h - 1), nullptr, nullptr, nullptr};
            int strides[4] = {-w * 3, 0, 0, 0};
            sws_scale(sws, frame->data, frame->linesize, 0, h, planes, strides);
          }
          // The next picture overwrites this buffer, so a callback that needs the pixels later
          // must copy them before it returns.
          Deliver(index, outputFormat, out.data(), w, h, static_cast<int>(out.size()), 0);
        }
      }
      av_packet_unref(packet);
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
  }
  avformat_close_input(&format);
  if (!ch.stop) Deliver(index, outputFormat, nullptr, 0, 0, 0, 3);
}

// Joins without holding the mutex, because a worker may need it in Deliver before it can finish.
// It must not be reached from a callback, since callbacks run on the workers and a thread cannot
// join itself. The flag is cleared after the join so that the channel can start again.
void StopAll() {
  for (Channel& ch : L().channels) {
    ch.stop = true;
    if (ch.worker.joinable()) ch.worker.join();
    ch.stop = false;
  }
}

// The index follows the order of TypeInfo::colours. An invalid channel gives 0, which is also a
// possible stored value.
int Colour(int channel, int which) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  return L().channels[channel].colours[static_cast<size_t>(which)];
}

int SetColour(int channel, int which, int value) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  L().channels[channel].colours[static_cast<size_t>(which)] = value;
  return 1;
}

}  // namespace

extern "C" {

int VSAPI_Initialize(void* context) {
  Note("Initialize");
  std::lock_guard lock(L().mutex);
  L().context = context;
  return 1;
}

int VSAPI_Uninitialize() {
  Note("Uninitialize");
  // The workers must have ended before the callbacks and the context are cleared, and the lock
  // comes afterwards because they may still need it. The call log survives, so a test can still
  // read it.
  StopAll();
  std::lock_guard lock(L().mutex);
  for (Channel& ch : L().channels) {
    ch.used = false;
    ch.address.clear();
  }
  L().image = nullptr;
  L().display = nullptr;
  L().context = nullptr;
  L().recorded.fill(false);
  return 1;
}

// The record is little-endian: a 16-bit type at 0, a 16-bit channel at 2, a 32-bit resolution at 4
// and the address at 26. Bytes 08 00 03 00 mean type 8 on channel 3. A null record or a channel
// outside 0 to 31 returns 0 and is not logged.
int VSAPI_InitializeChannel(const std::uint8_t* record) {
  if (!record) return 0;
  const int type = record[0] | record[1] << 8;
  const int index = record[2] | record[3] << 8;
  if (!Valid(index)) return 0;
  // KEY1 runs from 26 to the next field at 284.
  const char* key1 = reinterpret_cast<const char*>(record + 26);
  // Takes at most 258 bytes, so an address that fills its field without a terminator does not run
  // into the next one.
  const std::string address(key1, strnlen(key1, 284 - 26));
  const TypeInfo& t = TypeOf(type);
  Note("InitializeChannel " + std::to_string(index));
  std::lock_guard lock(L().mutex);
  std::copy(record, record + kChannelRecordSize, L().records[static_cast<size_t>(index)].begin());
  L().recorded[static_cast<size_t>(index)] = true;
  Channel& ch = L().channels[index];
  ch.used = true;
  ch.type = type;
  ch.address = address;
  ch.resolution = static_cast<int>(U32(record + 4));
  // Output format and colours return to the type's defaults here, so SetOutputFormat and the
  // colour setters must come after this call.
  ch.outputFormat = t.outputFormat;
  ch.colours = t.colours;
  return 1;
}

int VSAPI_SetOutputFormat(int channel, int format) {
  Note("SetOutputFormat " + std::to_string(channel) + " " + std::to_string(format));
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  L().channels[channel].outputFormat = format;
  return 1;
}

// Only logs the call and checks the channel; the size is not stored.
int VSAPI_SetDisplaySize(int channel, int size) {
  Note("SetDisplaySize " + std::to_string(channel) + " " + std::to_string(size));
  return Valid(channel) ? 1 : 0;
}

int VSAPI_SetConnectMode(int channel, int mode) {
  Note("SetConnectMode " + std::to_string(channel) + " " + std::to_string(mode));
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  L().channels[channel].connectMode = mode;
  return 1;
}

int VSAPI_SetImageDataProc(PLOVERIN_IMAGEPROC proc) {
  Note("SetImageDataProc");
  std::lock_guard lock(L().mutex);
  L().image = proc;
  return 1;
}

int VSAPI_SetDisplayDataProc(PLOVERIN_DISPLAYPROC proc) {
  Note("SetDisplayDataProc");
  std::lock_guard lock(L().mutex);
  L().display = proc;
  return 1;
}

int VSAPI_StartCapture(int) {
  Note("StartCapture");
  for (int i = 0; i < kChannels; ++i) {
    Channel& ch = L().channels[i];
    bool start;
    {
      std::lock_guard lock(L().mutex);
      // A worker that ended by itself stays joinable until StopAll joins it, so such a channel
      // starts again only after StopCapture. Channels already running are left alone.
      start = ch.used && !ch.address.empty() && !ch.worker.joinable();
    }
    if (start) ch.worker = std::thread(RunChannel, i);
  }
  return 1;
}

int VSAPI_StopCapture() {
  Note("StopCapture");
  StopAll();
  return 1;
}

int VSAPI_SetSelectCamera(int channel) {
  Note("SetSelectCamera " + std::to_string(channel));
  return Valid(channel) ? 1 : 0;
}
int VSAPI_SetContainer(int channel, void* window) {
  Note("SetContainer " + std::to_string(channel) + (window ? " window" : " none"));
  return Valid(channel) ? 1 : 0;
}
int VSAPI_SetPosition(int channel, int left, int top, int right, int bottom) {
  Note("SetPosition " + std::to_string(channel) + " " + std::to_string(left) + " " + std::to_string(top) + " " +
       std::to_string(right) + " " + std::to_string(bottom));
  return Valid(channel) ? 1 : 0;
}

// The colour values are stored for the getters; the capture thread does not apply them to the
// pictures.
int VSAPI_SetBright(int channel, int value) { return SetColour(channel, 0, value); }
int VSAPI_SetContrast(int channel, int value) { return SetColour(channel, 1, value); }
int VSAPI_SetSaturation(int channel, int value) { return SetColour(channel, 2, value); }
int VSAPI_SetHue(int channel, int value) { return SetColour(channel, 3, value); }
int VSAPI_GetBright(int channel) { return Colour(channel, 0); }
int VSAPI_GetContrast(int channel) { return Colour(channel, 1); }
int VSAPI_GetSaturation(int channel) { return Colour(channel, 2); }
int VSAPI_GetHue(int channel) { return Colour(channel, 3); }

int VSAPI_IsEnableColorControl(int channel) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  return TypeOf(L().channels[channel].type).colour ? 1 : 0;
}

int VSAPI_SetDefaultColorValue(int channel) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  Channel& ch = L().channels[channel];
  ch.colours = TypeOf(ch.type).colours;
  return 1;
}

// Each output pointer may be null when the caller does not want that value.
int VSAPI_GetDefaultColorValue(int channel, int* bright, int* contrast, int* saturation, int* hue) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  const auto& c = TypeOf(L().channels[channel].type).colours;
  if (bright) *bright = c[0];
  if (contrast) *contrast = c[1];
  if (saturation) *saturation = c[2];
  if (hue) *hue = c[3];
  return 1;
}

int VSAPI_SetResolution(int channel, int value) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  L().channels[channel].resolution = value;
  return 1;
}

// The count includes indexes without a value: type 23 gives 3 although its index 1 answers -1
// below, so callers must check each index.
int VSAPI_GetResolutionRangeByType(int type, int) { return static_cast<int>(TypeOf(type).resolutions.size()); }

// Returns the index itself on success: type 23 with index 2 writes 352 and 240 and returns 2. On
// -1 the outputs are left untouched.
int VSAPI_GetResolutionValueByType(int type, int, int index, int* width, int* height) {
  const auto& list = TypeOf(type).resolutions;
  if (index < 0 || index >= static_cast<int>(list.size())) return -1;
  if (list[static_cast<size_t>(index)].first == 0) return -1;
  if (width) *width = list[static_cast<size_t>(index)].first;
  if (height) *height = list[static_cast<size_t>(index)].second;
  return index;
}

int VSAPI_GetPtzUseType(int channel) {
  if (!Valid(channel)) return -2;
  std::lock_guard lock(L().mutex);
  // A channel that was never initialised has type 0, which is not in the table, so it answers with
  // the first row's value, -1.
  return TypeOf(L().channels[channel].type).ptz;
}

int VSAPI_GetIoInCount(int channel) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  return TypeOf(L().channels[channel].type).ioIn;
}

int VSAPI_GetIoOutCount(int channel) {
  if (!Valid(channel)) return 0;
  std::lock_guard lock(L().mutex);
  return TypeOf(L().channels[channel].type).ioOut;
}

int VSAPI_GetDefaultOutputFormat(int type) { return TypeOf(type).outputFormat; }
int VSAPI_GetDefaultCodec(int type) { return TypeOf(type).codec; }

// Needs room for 924 bytes in out. Returns 0 until the channel has received a record, and again
// after Uninitialize.
int PloverinProbe_ChannelRecord(int channel, std::uint8_t* out) {
  if (!Valid(channel) || !out) return 0;
  std::lock_guard lock(L().mutex);
  if (!L().recorded[static_cast<size_t>(channel)]) return 0;
  std::copy(L().records[static_cast<size_t>(channel)].begin(), L().records[static_cast<size_t>(channel)].end(), out);
  return 1;
}

int PloverinProbe_TakeCalls(char* out, int size) {
  if (!out || size < 1) return 0;
  std::lock_guard lock(L().mutex);
  const std::string& calls = L().calls;
  // One byte is kept for the terminator: a size of 10 returns at most 9 characters. The log is
  // then emptied whole, including what did not fit.
  const size_t n = std::min(calls.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, calls.data(), n);
  out[n] = '\0';
  L().calls.clear();
  return static_cast<int>(n);
}

// Entry points the camera page binds and never calls: they answer 0.
#define PLOVERIN_UNUSED(name) \
  int name() { return 0; }
// Each line defines a function without parameters under its plain C name, so a lookup by name
// finds it.
PLOVERIN_UNUSED(VSAPI_SetImageColorProc)
PLOVERIN_UNUSED(VSAPI_SetIoProc)
PLOVERIN_UNUSED(VSAPI_SetAudioDataProc)
PLOVERIN_UNUSED(VSAPI_SetColorValues)
PLOVERIN_UNUSED(VSAPI_GetResolutionRange)
PLOVERIN_UNUSED(VSAPI_GetResolutionValue)
PLOVERIN_UNUSED(VSAPI_GetIoUseType)
PLOVERIN_UNUSED(VSAPI_SendPtzCommand)
PLOVERIN_UNUSED(VSAPI_SendPtzData)
PLOVERIN_UNUSED(VSAPI_SendPtzRepeatData)
PLOVERIN_UNUSED(VSAPI_SendIoCommand)
PLOVERIN_UNUSED(VSAPI_SendIoData)
PLOVERIN_UNUSED(VSAPI_IsEnablePtzControl)
PLOVERIN_UNUSED(VSAPI_SetCommPortEvent)
PLOVERIN_UNUSED(VSAPI_SendCommPortData)
PLOVERIN_UNUSED(VSAPI_SendCommPortRepeatData)
PLOVERIN_UNUSED(VSAPI_SetupConnectInfo)
PLOVERIN_UNUSED(VSAPI_SetSetupDataProc)
PLOVERIN_UNUSED(VSAPI_BoardMultiAudioData)
PLOVERIN_UNUSED(VSAPI_SetMotionDataProc)
PLOVERIN_UNUSED(VSAPI_EnableMotion)
PLOVERIN_UNUSED(VSAPI_SetMotionValue)
PLOVERIN_UNUSED(VSAPI_SetMotionArea)
PLOVERIN_UNUSED(VSAPI_GetMotionSetting)
PLOVERIN_UNUSED(VSAPI_SetPrimaryDataProc)
PLOVERIN_UNUSED(VSAPI_SetNetworkDataProc)

}  // extern "C"
