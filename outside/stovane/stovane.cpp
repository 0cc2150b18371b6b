#include "outside/stovane/stovane.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "platform/base/clock.h"
#include "platform/files/host_path.h"

namespace {

constexpr int kIoBufferSize = 64 * 1024;

// Milliseconds since 1970 of a time record (proleptic Gregorian days).
std::int64_t MillisecondsOf(const SYSTEMTIME& t) {
  int y = t.wYear, m = t.wMonth, d = t.wDay;
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  return ((days * 24 + t.wHour) * 60 + t.wMinute) * 60000 + t.wSecond * 1000 + t.wMilliseconds;
}

AVCodecID CodecOfKind(int kind) {
  switch (kind) {
    case 10: return AV_CODEC_ID_H264;
    case 5:
    case 6: return AV_CODEC_ID_MPEG4;
    case 9: return AV_CODEC_ID_MJPEG;
    default: return AV_CODEC_ID_NONE;
  }
}

// The size a JPEG picture declares in its frame header (a start-of-frame
// marker of any coding), 0 by 0 when it has none.
void JpegSize(const BYTE* data, std::size_t size, int* width, int* height) {
  std::size_t i = 2;  // after the start-of-image marker
  while (i + 9 <= size && data[i] == 0xFF) {
    const BYTE marker = data[i + 1];
    const std::size_t length = static_cast<std::size_t>(data[i + 2]) << 8 | data[i + 3];
    const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frameHeader) {
      *height = data[i + 5] << 8 | data[i + 6];
      *width = data[i + 7] << 8 | data[i + 8];
      return;
    }
    if (marker == 0xDA || length < 2) return;  // the picture's data begins: no frame header came
    i += 2 + length;
  }
}

// Start of the next Annex B start code at or after `from`, or `size`.
std::size_t NextStartCode(const BYTE* data, std::size_t size, std::size_t from) {
  for (std::size_t i = from; i + 3 <= size; ++i)
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) return i;
  return size;
}

// What the track's configuration holds: H.264 sequence and picture
// parameter sets; for MPEG-4 part 2 the headers before the first picture.
std::vector<BYTE> ConfigurationOf(AVCodecID codec, const BYTE* data, std::size_t size) {
  std::vector<BYTE> out;
  if (codec == AV_CODEC_ID_MPEG4) {
    for (std::size_t i = NextStartCode(data, size, 0); i < size; i = NextStartCode(data, size, i + 3)) {
      if (i + 3 < size && data[i + 3] == 0xB6) {
        out.assign(data, data + i);
        break;
      }
    }
    return out;
  }
  for (std::size_t i = NextStartCode(data, size, 0); i < size;) {
    const std::size_t body = i + 3;
    std::size_t next = NextStartCode(data, size, body);
    std::size_t end = next;
    while (end > body && data[end - 1] == 0) --end;  // the zero byte of a 4-byte start code
    if (body < end) {
      const int type = data[body] & 0x1F;
      if (type == 7 || type == 8) {
        static constexpr BYTE kStart[4] = {0, 0, 0, 1};
        out.insert(out.end(), kStart, kStart + 4);
        out.insert(out.end(), data + body, data + end);
      }
    }
    i = next;
  }
  return out;
}

}  // namespace

struct CAVISaveDB::Writer {
  int fd = -1;
  std::filesystem::path path;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVStream* stream = nullptr;
  AVCodecID codec = AV_CODEC_ID_NONE;
  // The frame clock: time records with milliseconds where they move on,
  // else the arrival clock (see PtsOf).
  bool anchored = false;
  bool fineStamps = false;  // a record carried a millisecond
  std::int64_t firstMs = 0;
  std::int64_t lastStampMs = 0;
  std::uint64_t lastArrivalMs = 0;
  std::int64_t lastPts = -1;
  int written = 0;
  bool failed = false;

  // Non-const buffer: the FFmpeg 5 signature.
  static int Write(void* opaque, std::uint8_t* buffer, int size) {
    auto* self = static_cast<Writer*>(opaque);
    int done = 0;
    while (done < size) {
      const ssize_t n = ::write(self->fd, buffer + done, static_cast<std::size_t>(size - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        self->failed = true;
        return n < 0 ? AVERROR(errno) : AVERROR(EIO);
      }
      done += static_cast<int>(n);
    }
    return size;
  }

  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    auto* self = static_cast<Writer*>(opaque);
    if (whence & AVSEEK_SIZE) {
      struct stat st {};
      return ::fstat(self->fd, &st) == 0 ? st.st_size : AVERROR(errno);
    }
    const off_t at = ::lseek(self->fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
  }

  // The muxer, set up from the first key frame.
  bool Start(AVCodecID id, const tagSAVE_ADDPARAM* add, const BYTE* frame, std::size_t length) {
    // A JPEG picture stands alone: the track needs no configuration.
    const std::vector<BYTE> configuration =
        id == AV_CODEC_ID_MJPEG ? std::vector<BYTE>{} : ConfigurationOf(id, frame, length);
    if (configuration.empty() && id != AV_CODEC_ID_MJPEG) return false;
    int width = 0, height = 0;
    if (id == AV_CODEC_ID_MJPEG)
      JpegSize(frame, length, &width, &height);
    else
      SizeFromStream(id, frame, length, &width, &height);
    if ((width <= 0 || height <= 0) && add && add->wKind == kSaveAddParamKind) {
      width = add->nWidth;
      height = add->nHeight < 0 ? -add->nHeight : add->nHeight;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;

    if (avformat_alloc_output_context2(&format, nullptr, "mp4", nullptr) < 0 || !format) return false;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer) return false;
    io = avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, &Writer::Write, &Writer::Seek);
    if (!io) {
      av_free(buffer);
      return false;
    }
    format->pb = io;
    format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_FLUSH_PACKETS;
    stream = avformat_new_stream(format, nullptr);
    if (!stream) return false;
    stream->time_base = AVRational{1, 1000};
    AVCodecParameters* p = stream->codecpar;
    p->codec_type = AVMEDIA_TYPE_VIDEO;
    p->codec_id = id;
    p->width = width;
    p->height = height;
    if (!configuration.empty()) {
      // libavformat reads the configuration with its documented padding.
      p->extradata = static_cast<std::uint8_t*>(av_mallocz(configuration.size() + AV_INPUT_BUFFER_PADDING_SIZE));
      if (!p->extradata) return false;
      std::memcpy(p->extradata, configuration.data(), configuration.size());
      p->extradata_size = static_cast<int>(configuration.size());
    }
    AVDictionary* options = nullptr;
    // A fragment per key frame, the index up front: playable when cut off.
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    const int result = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (result < 0) return false;
    codec = id;
    return true;
  }

  // The picture size the stream itself declares.
  static void SizeFromStream(AVCodecID id, const BYTE* frame, std::size_t length, int* width, int* height) {
    AVCodecParserContext* parser = av_parser_init(id);
    AVCodecContext* context = avcodec_alloc_context3(nullptr);
    std::vector<BYTE> padded(length + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(padded.data(), frame, length);
    if (parser && context) {
      parser->flags |= PARSER_FLAG_COMPLETE_FRAMES;
      std::uint8_t* out = nullptr;
      int outSize = 0;
      av_parser_parse2(parser, context, &out, &outSize, padded.data(), static_cast<int>(length), AV_NOPTS_VALUE,
                       AV_NOPTS_VALUE, 0);
      *width = parser->width > 0 ? parser->width : context->width;
      *height = parser->height > 0 ? parser->height : context->height;
    }
    av_parser_close(parser);
    avcodec_free_context(&context);
  }

  // Milliseconds from the file's start of a frame. Time records that carry
  // milliseconds time the frames where they move on. Records of whole
  // seconds (a live picture's time text has no more) cannot time frames a
  // thirtieth of a second apart, and putting a frame at its second's start
  // would move it by up to a second: such frames, and frames whose record
  // stands still, are timed by the arrival clock's step since the frame
  // before. A kept key frame that opens the file stands for the moment the
  // recording began: it takes the start, and the next frame anchors the
  // time records, so that the file lasts as long as the recording did.
  std::int64_t PtsOf(const tagSAVEPARAM& param) {
    const std::int64_t stamp = MillisecondsOf(param.time);
    const std::uint64_t arrival = dvr::clock::MonotonicMs();
    if (param.time.wMilliseconds != 0) fineStamps = true;
    std::int64_t pts = 0;
    if (written == 0 && param.byKeyFrame == 2) {
      pts = 0;  // anchored by the next frame
    } else if (!anchored) {
      firstMs = stamp - (lastPts + 1);
      pts = lastPts + 1;
      anchored = true;
    } else if (fineStamps && stamp > lastStampMs) {
      pts = stamp - firstMs;
    } else {
      pts = lastPts + static_cast<std::int64_t>(arrival - lastArrivalMs);
    }
    if (pts <= lastPts) pts = lastPts + 1;  // a clock step back must not reorder the track
    lastStampMs = stamp;
    lastArrivalMs = arrival;
    return pts;
  }

  bool WriteFrame(const tagSAVEPARAM& param, const BYTE* frame, std::size_t length, bool key) {
    const std::int64_t pts = PtsOf(param);
    AVPacket* packet = av_packet_alloc();
    if (!packet) return false;
    bool ok = av_new_packet(packet, static_cast<int>(length)) == 0;  // padded for the muxer
    if (ok) {
      std::memcpy(packet->data, frame, length);
      packet->stream_index = stream->index;
      // The muxer chooses the track's time base when it writes the header.
      packet->pts = packet->dts = av_rescale_q(pts, AVRational{1, 1000}, stream->time_base);
      if (key) packet->flags |= AV_PKT_FLAG_KEY;
      ok = av_write_frame(format, packet) >= 0 && !failed;
    }
    av_packet_free(&packet);
    if (!ok) return false;
    lastPts = pts;
    ++written;
    return true;
  }

  void Finish() {
    if (format && codec != AV_CODEC_ID_NONE && !failed) av_write_trailer(format);
    if (io) {
      avio_flush(io);
      av_freep(&io->buffer);  // the context does not own it; it may have been replaced
      avio_context_free(&io);
    }
    if (format) {
      format->pb = nullptr;
      avformat_free_context(format);
      format = nullptr;
    }
    if (fd >= 0) ::close(fd);
    fd = -1;
    // An empty recording plays nowhere: nothing is left behind.
    if (written == 0) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }
};

CAVISaveDB::CAVISaveDB() = default;

CAVISaveDB::~CAVISaveDB() { CloseAVIFile(); }

BOOL CAVISaveDB::OpenAVIFile(const char* path) {
  if (m_pWriter || !path) return FALSE;
  std::filesystem::path host;
  if (!dvr::HostPath(path, &host)) return FALSE;
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return FALSE;
  m_pWriter = std::make_unique<Writer>();
  m_pWriter->fd = fd;
  m_pWriter->path = host;
  return TRUE;
}

BOOL CAVISaveDB::SaveImage(const tagSAVEPARAM* param, const tagSAVE_ADDPARAM* add, const BYTE* frame,
                           const tagTEXT_HEADER*, const BYTE*) {
  Writer* w = m_pWriter.get();
  if (!w || w->failed || !param || !frame || param->wKind != kSaveParamKind || param->dwFrameLength == 0 ||
      param->dwFrameLength > 64u * 1024 * 1024)
    return FALSE;
  const AVCodecID id = CodecOfKind(param->byCodec);
  if (id == AV_CODEC_ID_NONE) return FALSE;
  const std::size_t length = param->dwFrameLength;
  // Every JPEG picture decodes alone, whatever the frame says.
  const bool key = param->byKeyFrame || id == AV_CODEC_ID_MJPEG;
  if (w->codec == AV_CODEC_ID_NONE) {
    if (!key) return TRUE;  // undecodable without its key frame: left out
    if (!w->Start(id, add, frame, length)) {
      w->failed = true;
      return FALSE;
    }
  } else if (w->codec != id) {
    return FALSE;
  }
  return w->WriteFrame(*param, frame, length, key) ? TRUE : FALSE;
}

void CAVISaveDB::CloseAVIFile() {
  if (!m_pWriter) return;
  m_pWriter->Finish();
  m_pWriter.reset();
}

BOOL CAVISaveDB::IsOpen() const { return m_pWriter ? TRUE : FALSE; }

int CAVISaveDB::FramesWritten() const { return m_pWriter ? m_pWriter->written : 0; }
