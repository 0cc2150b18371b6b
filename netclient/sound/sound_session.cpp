/*
 * Moves sound between a socket and the client object. Inbound, ReceivePass feeds bytes to the
 * packet reader, which calls OnPacket; the payload is decoded into m_output and passed to the host
 * if its channel is the selected camera. Outbound, Send encodes the samples when the recorder
 * family calls for it, puts a header in front and writes the result. The directions share no
 * buffers: Send works on locals and may run on another thread than the receiver.
 */
#include "netclient/sound/sound_session.h"

#include <algorithm>
#include <cstring>

#include "outside/audio/audio_dll.h"

using quorvel::SoundPacket;

// Confirmation and dropped packets need no action here, so their events stay empty; the reader
// tests an event before calling it.
CSoundReceiver::CSoundReceiver(quorvel::SoundHost* host, CNetSocket* socket, int site)
    : CStreamReceiver(socket),
      m_host(host),
      m_site(site),
      m_reader({nullptr, [this](const SoundPacket& p) { OnPacket(p); }, nullptr}) {
  SetSessionKind(CSoundSession::kKind);
}

// The reader may hold half a packet from an earlier connection, and the new one has to be
// confirmed afresh.
int CSoundReceiver::OnFirstPass() {
  m_reader.Reset();
  return 1;
}

int CSoundReceiver::ReceivePass() {
  BYTE buffer[kReadBytes];
  int n = Socket()->ReceiveWithin(buffer, sizeof buffer, kWaitMs);
  // A result of 0 is not an error: the pass returns 1 and nothing is fed.
  if (n < 0) return 0;  // read error: the connection ends
  if (n > 0) Consume(buffer, n);
  return 1;
}

void CSoundReceiver::Consume(const BYTE* data, int length) {
  if (length > 0) m_reader.Feed(data, static_cast<std::size_t>(length));
}

int CSoundReceiver::Decode(const SoundPacket& p, bool* g721) {
  using quorvel::SoundFamily;
  std::size_t capacity = quorvel::SoundOutputCapacity(p.kind, p.length);
  // The buffer grows but does not shrink, so its size says nothing about the current packet; the
  // returned count does.
  if (m_output.size() < capacity) m_output.resize(capacity);
  *g721 = false;
  switch (p.kind) {
    case quorvel::kSoundPcm:
      std::memcpy(m_output.data(), p.payload, p.length);
      return static_cast<int>(p.length);
    case quorvel::kSoundAcm:
      return m_decoders.Decode(SoundFamily::kBrandik, p.kind, p.payload, static_cast<int>(p.length),
                               m_output.data(), capacity);
    case quorvel::kSoundG721:
    case quorvel::kSoundG721b:
      *g721 = true;
      return m_decoders.Decode(SoundFamily::kTarrowin, p.kind, p.payload, static_cast<int>(p.length),
                               m_output.data(), capacity);
    case quorvel::kSoundIma: {
      int n = m_decoders.Decode(SoundFamily::kImaAdpcm, p.kind, p.payload, static_cast<int>(p.length),
                                m_output.data(), capacity);
      // With 402 decoded bytes and a limit of 400, 400 are passed on. A negative decoder result
      // stays negative, and a limit of 0 silences the packet.
      return std::min(n, p.limit);  // the recorder says how much of the block is sound
    }
    default:  // the audio library decodes the other kinds
      return m_decoders.Decode(SoundFamily::kImaAdpcm, p.kind, p.payload, static_cast<int>(p.length),
                               m_output.data(), capacity);
  }
}

void CSoundReceiver::OnPacket(const SoundPacket& p) {
  bool g721 = false;
  int n = Decode(p, &g721);
  // The selected camera is asked for with each packet, so a change takes effect at the next one.
  if (n <= 0 || !m_host || p.channel != m_host->SoundCamera(m_site)) return;
  quorvel::SoundBlock block{};
  // Points into m_output, which the next packet overwrites; a host that wants to keep the sound
  // must copy it during the call.
  block.data = m_output.data();
  block.length = static_cast<DWORD>(n);
  block.length2 = static_cast<DWORD>(n);
  block.g721 = g721 ? 1 : 0;
  m_host->Sound(m_site, 30, p.channel, reinterpret_cast<const BYTE*>(&block), sizeof block);
}

CSoundSession::CSoundSession(HWND owner, quorvel::SoundHost* host, int site)
    : CReceiverSession(owner, host, kKind, site) {}

CSoundSession::~CSoundSession() { Stop(); }  // while the worker may still call NewReceiver

CSoundReceiver* CSoundSession::NewReceiver() { return new CSoundReceiver(m_host, this, m_site); }

// Returns the bytes of the whole packet, 0 when there is nothing to send or encoding fails, or the
// negative result of SendAll. 2048 bytes of PCM return 2060, the 12-byte header included.
int CSoundSession::Send(const quorvel::SoundBuffer& buffer) {
  if (!buffer.data || buffer.length <= 0) return 0;
  const BYTE* payload = buffer.data;
  std::size_t length = static_cast<std::size_t>(buffer.length);
  int kind = quorvel::kSoundPcm;
  std::vector<BYTE> encoded;
  if (m_host && m_host->IsNewerFamily(m_site)) {
    // Encoded into a buffer of our own: the caller's samples stay as they were.
    encoded.resize(CAudioDll::EncodedBytes(length));
    CAudioDll dll;
    int n = dll.ACMAudio_encode(0, CAudioDll::kFormatImaAdpcm, buffer.data, encoded.data(), buffer.length, 8000,
                                16, encoded.size());
    if (n <= 0) return 0;
    payload = encoded.data();
    length = static_cast<std::size_t>(n);
    kind = quorvel::kSoundIma;
  }
  // Bytes 4-5 hold the length plus 4, so 65,531 is the largest payload that fits.
  if (length + 4 > 0xFFFF) return 0;  // the lengths are 16-bit
  std::vector<BYTE> packet = quorvel::SoundHeader(kind, length, buffer.value);
  packet.insert(packet.end(), payload, payload + length);
  int r = SendAll(packet.data(), static_cast<int>(packet.size()));
  return r < 0 ? r : static_cast<int>(packet.size());
}
