// The sound session (kind 3): carries two-way audio to and from a recorder.
//
// Received: the reader (sound_packet.h) splits the stream; each packet is
// decoded by its codec kind into a buffer sized from its payload, and is
// handed to the sound callback (code 30, the channel, a SoundBlock) when
// its channel is the site's sound camera. Packets of other channels are
// decoded and not delivered; packets before the recorder's "ET"
// confirmation are not decoded. A payload the codec refuses is dropped.
//
// Sent: Send wraps a buffer of 16-bit PCM at 8,000 Hz in a packet: encoded
// to IMA ADPCM (kind 7) for recorders of the newer family (network 1003
// and above), raw PCM (kind 0) otherwise.
//
// Notices: 0x84C wParam 3, lParam site | result << 16; 0x84D wParam 3,
// lParam site. Threads: receiving on the worker thread; Send on the
// caller's thread (the socket's lock keeps sends whole).
#pragma once

#include <vector>

#include "netclient/bank/sound_decoders.h"
#include "netclient/session/receiver_session.h"
#include "netclient/session/stream_receiver.h"
#include "netclient/sound/sound_host.h"
#include "netclient/sound/sound_packet.h"

namespace quorvel {

// A buffer of captured samples, as the capture device hands it on.
struct SoundBuffer {
  BYTE* data = nullptr;
  int length = 0;
  int value = 0;  // carried in bytes 10-11 of a sent packet
};

}  // namespace quorvel

class CSoundReceiver : public CStreamReceiver {
 public:
  static constexpr int kReadBytes = 4096;

  CSoundReceiver(quorvel::SoundHost* host, CNetSocket* socket, int site);

  int OnFirstPass() override;
  int ReceivePass() override;
  // Splits and handles `length` more bytes (the receive pass's work without
  // the socket).
  void Consume(const BYTE* data, int length);
  bool IsConfirmed() const { return m_reader.Confirmed(); }

 private:
  void OnPacket(const quorvel::SoundPacket& packet);
  // Decoded bytes in m_output (0: nothing); *g721 tells the codec.
  int Decode(const quorvel::SoundPacket& packet, bool* g721);

  quorvel::SoundHost* m_host;
  int m_site;
  quorvel::SoundPacketReader m_reader;
  quorvel::CSoundDecoders m_decoders;
  std::vector<BYTE> m_output;
};

class CSoundSession : public CReceiverSession<CSoundReceiver, quorvel::SoundHost> {
 public:
  static constexpr int kKind = 3;

  // `host` must outlive the session.
  CSoundSession(HWND owner, quorvel::SoundHost* host, int site);
  ~CSoundSession() override;

  // Sends one packet; the bytes sent (header included), 0 for an empty or
  // too long buffer, a negative SendAll result when the send failed.
  int Send(const quorvel::SoundBuffer& buffer);

 protected:
  CSoundReceiver* NewReceiver() override;
};
