/*
 * Carries the tools traffic both ways. A split message reaches OnMessage, which picks its fixed
 * fields out of the header into a local array and reports them through ToolsHost::Tools. Each
 * request method checks that a receiver has been made and then gives the session itself to an
 * encoder as the sink. Requests and answers are not paired: a request returns once its send is
 * done, and the answer arrives later as a callback known only by its code.
 */
#include "netclient/tools/tools_session.h"

#include <algorithm>
#include <cstring>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/session/request_encoders.h"

using quorvel::SplitMessage;

namespace {

// Wider than the larger mask of 32 bits, so entries 32 to 47 stay 0 and the callback has the same
// length for both relay answers.
constexpr int kRelayEntries = 48;

}  // namespace

CToolsReceiver::CToolsReceiver(quorvel::ToolsHost* host, CNetSocket* socket, int site)
    : CStreamReceiver(socket), m_host(host), m_site(site) {
  SetSessionKind(CToolsSession::kKind);
}

void CToolsReceiver::OnMessage(const SplitMessage& m) {
  // Once the host is closing, answers are dropped before they are parsed.
  if (m_host->IsClosing()) return;
  using namespace quorvel;
  // `data` points at an array local to the case that calls this, so the host must copy what it
  // wants to keep before Tools returns.
  auto tools = [&](int code, int channel, int camera, const void* data, unsigned long length) {
    m_host->Tools(m_site, code, channel, camera, static_cast<const BYTE*>(data), length);
  };
  switch (m.index) {
    case kReplyCA: {
      int camera = ReadDecimalField(m.header, 0, 2);
      BYTE values[4];
      // A negative field is raised to 0 before the cast; otherwise -1 would turn into 255.
      for (int i = 0; i < 4; ++i) values[i] = static_cast<BYTE>(std::max(0, ReadDecimalField(m.header, 2 + 3 * i, 3)));
      tools(QST_TOOLS_COLOUR, -1, camera, values, sizeof values);
      break;
    }
    case kReplyDD: case kReplyDI: {
      int relays[kRelayEntries] = {};
      // The two answers differ in both width and place: "DD" has 16 bits at offset 2, "DI" has 32
      // bits at offset 4.
      DWORD mask = m.index == kReplyDD ? GetU16(m.header + 2) : GetU32(m.header + 4);
      int bits = m.index == kReplyDD ? 16 : 32;
      // Bit i becomes entry i: 0x8001 sets entries 0 and 15, 0x80010002 sets 1, 16 and 31.
      for (int i = 0; i < bits; ++i) relays[i] = (mask >> i) & 1;
      tools(QST_TOOLS_RELAY, -1, -1, relays, sizeof relays);
      break;
    }
    case kReplyTI: {
      // Fourteen digits without separators: "20240517123456" gives 2024, 5, 17, 12, 34, 56.
      int clock[6] = {ReadDecimalField(m.header, 0, 4), ReadDecimalField(m.header, 4, 2),
                      ReadDecimalField(m.header, 6, 2),  ReadDecimalField(m.header, 8, 2),
                      ReadDecimalField(m.header, 10, 2), ReadDecimalField(m.header, 12, 2)};
      tools(QST_TOOLS_CLOCK, -1, -1, clock, sizeof clock);
      break;
    }
    case kReplyAS: {
      int states[16];
      for (int i = 0; i < 16; ++i) states[i] = m.header[i] == 1 ? 1 : 0;
      tools(QST_TOOLS_AUDIO_OUT, -1, -1, states, sizeof states);
      break;
    }
    case kReplyAD: {
      BYTE c = m.header[0];
      // The digit's own value is reported: '4' gives 4, while '0', '1' or '7' gives 1.
      int value = c >= '2' && c <= '6' ? c - '0' : 1;
      tools(QST_TOOLS_SOUND_OUT, value, -1, nullptr, 0);
      break;
    }
    default: break;
  }
}

CToolsSession::CToolsSession(HWND owner, quorvel::ToolsHost* host, int site)
    : CReceiverSession(owner, host, kKind, site) {}

CToolsSession::~CToolsSession() { Stop(); }  // while the worker may still call NewReceiver

CToolsReceiver* CToolsSession::NewReceiver() { return new CToolsReceiver(m_host, this, m_site); }

// For this and the other forwarders, 0 can mean no receiver yet as well as a failed or refused
// send, and 1 does not mean that the recorder has answered.
int CToolsSession::RequestImageInfo(int camera, const _tagCOLORHEADER* colour) {
  return Ready() ? quorvel::EncodeImageInfo(this, camera, colour) : 0;
}
int CToolsSession::RequestRelayInfo(int relay, int value) {
  return Ready() ? quorvel::EncodeRelayInfo(this, relay, value) : 0;
}
int CToolsSession::RequestPtzCommand(int camera, unsigned command, int value, int preset) {
  return Ready() ? quorvel::EncodePtzCommand(this, camera, command, value, preset) : 0;
}
int CToolsSession::RequestShutdownCmd(int command) { return Ready() ? quorvel::EncodeShutdown(this, command) : 0; }
int CToolsSession::RequestDVRTime() { return Ready() ? quorvel::EncodeDvrTime(this) : 0; }
int CToolsSession::RequestGeneralMainControlCmd(int command, int value) {
  return Ready() ? quorvel::EncodeMainControl(this, command, value) : 0;
}
int CToolsSession::RequestAudioOutInfo(int value1, int value2) {
  return Ready() ? quorvel::EncodeAudioOutInfo(this, value1, value2) : 0;
}
int CToolsSession::RequestChangeSoundOutput(int value1, int value2) {
  return Ready() ? quorvel::EncodeChangeSoundOutput(this, value1, value2) : 0;
}
// The version is passed on with each call; the session keeps no copy of it.
int CToolsSession::SetSoundMode(int version, int camera, int mode) {
  return Ready() ? quorvel::EncodeSoundMode(this, version, camera, mode) : 0;
}
