/*
 * Builds the bytes of a recorder's sound packets and notification records, and sends datagrams
 * over loopback. PCM, from TonePcm or the caller, goes through one of three packet makers, which
 * wrap it with SoundPacketFrame; NotifyText supplies text for NotifyRecordFrame, whose records
 * SendNotifyDatagram can send. Multi-byte numbers are written low byte first.
 */
#include "tools/recorder-sim/recorder_sound.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

#include "outside/audio/audio_dll.h"
#include "tools/recorder-sim/loopback_address.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

namespace recorder_sim {
namespace {

void PutWord(std::vector<BYTE>& v, std::size_t at, int value) {
  v[at] = static_cast<BYTE>(value & 0xFF);
  v[at + 1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

// Appends, whereas PutWord overwrites two bytes that must already exist.
void PutDword(std::vector<BYTE>& v, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<BYTE>(value >> (8 * i)));
}

}  // namespace

std::vector<BYTE> SoundConfirmation() { return {'S', 'N', 'D', '0', 'E', 'T', 0}; }

// Bytes 4-5 count everything from offset 8 on, so a payload of 1600 bytes gives 1604 there and
// 1600 in bytes 8-9. These fields hold 16 bits: above 65531 bytes of payload the first one wraps.
std::vector<BYTE> SoundPacketFrame(int kind, int channel, const std::vector<BYTE>& payload, int limit) {
  std::vector<BYTE> p(12, 0);
  p[1] = static_cast<BYTE>(kind);
  PutWord(p, 2, channel);
  PutWord(p, 4, static_cast<int>(payload.size()) + 4);
  PutWord(p, 8, static_cast<int>(payload.size()));
  PutWord(p, 10, limit);
  p.insert(p.end(), payload.begin(), payload.end());
  return p;
}

std::vector<BYTE> PcmSoundPacket(int channel, const std::vector<BYTE>& pcm) {
  return SoundPacketFrame(0, channel, pcm, static_cast<int>(pcm.size()));
}

std::vector<BYTE> ImaSoundPacket(int channel, const std::vector<BYTE>& pcm) {
  std::vector<BYTE> coded(CAudioDll::EncodedBytes(pcm.size()));
  CAudioDll dll;
  int n = dll.ACMAudio_encode(0, CAudioDll::kFormatImaAdpcm, pcm.data(), coded.data(), static_cast<int>(pcm.size()),
                              8000, 16, coded.size());
  // A negative encoder result becomes an empty payload, so the caller still gets a 12-byte packet.
  coded.resize(static_cast<std::size_t>(std::max(n, 0)));
  return SoundPacketFrame(7, channel, coded, static_cast<int>(CAudioDll::DecodedBytes(coded.size())));
}

std::vector<BYTE> G721SoundPacket(int channel, const std::vector<BYTE>& pcm) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_ADPCM_G726LE);
  if (!codec) return {};
  av_log_set_level(AV_LOG_ERROR);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_rate = 8000;
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  av_channel_layout_default(&c->ch_layout, 1);
  // 32000 bit/s at 8000 samples/s is 4 bits a sample, a quarter of the PCM size. The factor 4
  // below turns this back into the decoded length: 400 coded bytes give 1600.
  c->bit_rate = 32000;
  std::vector<BYTE> coded;
  if (avcodec_open2(c, codec, nullptr) == 0) {
    AVFrame* f = av_frame_alloc();
    AVPacket* p = av_packet_alloc();
    f->format = AV_SAMPLE_FMT_S16;
    f->nb_samples = static_cast<int>(pcm.size() / 2);
    av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
    f->sample_rate = 8000;
    if (av_frame_get_buffer(f, 0) == 0) {
      std::memcpy(f->data[0], pcm.data(), pcm.size() / 2 * 2);
      avcodec_send_frame(c, f);
      // The null frame ends the stream, so that the loop below drains what the encoder still holds
      // and then stops.
      avcodec_send_frame(c, nullptr);
      while (avcodec_receive_packet(c, p) == 0) {
        coded.insert(coded.end(), p->data, p->data + p->size);
        av_packet_unref(p);
      }
    }
    av_packet_free(&p);
    av_frame_free(&f);
  }
  avcodec_free_context(&c);
  if (coded.empty()) return {};
  return SoundPacketFrame(8, channel, coded, static_cast<int>(coded.size() * 4));
}

std::vector<BYTE> TonePcm(std::size_t samples, int amplitude) {
  std::vector<BYTE> pcm(samples * 2);
  for (std::size_t i = 0; i < samples; ++i) {
    // At 300 Hz, 80 samples hold exactly three cycles, so blocks of a multiple of 80 join without
    // a jump. The amplitude must fit 16 signed bits.
    auto s = static_cast<std::int16_t>(amplitude * std::sin(static_cast<double>(i) * 2 * M_PI * 300 / 8000));
    pcm[2 * i] = static_cast<BYTE>(s & 0xFF);
    pcm[2 * i + 1] = static_cast<BYTE>((s >> 8) & 0xFF);
  }
  return pcm;
}

// The length field counts the text as given, terminator included. With the 6 bytes of
// NotifyText(1, "Gate"), kind 9 takes 16 + 6 + 16 = 38 bytes, kind 11 takes 50, and kind 0 takes
// 34 because it carries no date.
std::vector<BYTE> NotifyRecordFrame(int kind, int state, int camera, const std::string& text, const NotifyDate& d,
                                    int sub_state, int value1, int value2) {
  std::vector<BYTE> r;
  auto text_length = static_cast<std::uint32_t>(text.size());
  PutDword(r, static_cast<std::uint32_t>(kind));
  PutDword(r, static_cast<std::uint32_t>(state));
  if (kind == 11) {
    for (int v : {value1, camera, sub_state, value2}) PutDword(r, static_cast<std::uint32_t>(v));
    PutDword(r, text_length);
  } else {
    PutDword(r, static_cast<std::uint32_t>(camera));
    PutDword(r, text_length);
    if (kind != 9) r.resize(r.size() + 12, 0);
  }
  r.insert(r.end(), text.begin(), text.end());
  if (kind == 9 || kind == 11) {
    for (int v : {d.year, d.month, d.day_of_week, d.day, d.hour, d.minute, d.second, d.millisecond}) {
      r.push_back(static_cast<BYTE>(v & 0xFF));
      r.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
    }
  }
  return r;
}

std::string NotifyText(int number, const std::string& site) {
  // The remainder keeps a non-negative number to one digit: 12 gives "2".
  std::string t = std::to_string(number % 10) + site;
  t.push_back('\0');
  return t;
}

bool SendNotifyDatagram(std::uint16_t port, const std::vector<BYTE>& datagram) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in to = LoopbackAddress(port);
  ssize_t n = ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  ::close(fd);
  // True means that the kernel took the whole datagram, not that anyone received it.
  return n == static_cast<ssize_t>(datagram.size());
}

}  // namespace recorder_sim
