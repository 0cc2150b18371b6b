// The simulator's side of two-way audio and of the UDP notifications.
//
// Sound port: on connect the simulator confirms the session with the 7
// bytes "SND0ET\0" (unless SoundOptions.confirm is off), splits what the
// client sends into packets (12-byte header, payload length at bytes 8-9)
// and records each as a Received with code "AU", header and payload; in
// echo mode it sends every packet back with the chosen channel. Scripted
// packets are made here and sent with RecorderSim::SendRaw(Port::kSound).
//
// Notifications: records written as a recorder writes them, joined into a
// datagram and sent from 127.0.0.1 to a port, well-formed or not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace recorder_sim {

struct SoundOptions {
  bool confirm = true;    // send the confirmation when the client connects
  bool echo = false;      // send each packet of the client back
  int echo_channel = 0;   // with this channel
};

std::vector<BYTE> SoundConfirmation();
// A packet as a recorder sends it: kind, channel, payload and the value of
// bytes 10-11.
std::vector<BYTE> SoundPacketFrame(int kind, int channel, const std::vector<BYTE>& payload, int limit = 0);
// 16-bit PCM at 8,000 Hz as kind 0, as IMA ADPCM (kind 7, bytes 10-11 the
// decoded length) and as G.721 (kind 8; empty when libavcodec has no G.726
// encoder).
std::vector<BYTE> PcmSoundPacket(int channel, const std::vector<BYTE>& pcm);
std::vector<BYTE> ImaSoundPacket(int channel, const std::vector<BYTE>& pcm);
std::vector<BYTE> G721SoundPacket(int channel, const std::vector<BYTE>& pcm);
// 16-bit samples of a slow sine, for scripts.
std::vector<BYTE> TonePcm(std::size_t samples, int amplitude = 6000);

struct NotifyDate {
  int year = 2024, month = 5, day_of_week = 5, day = 17, hour = 12, minute = 34, second = 56, millisecond = 0;
};
// One record: kinds 0-8 (28-byte head), 9 (16-byte head + date), 11
// (28-byte head + date). `text` is written as given (the recorder ends it
// with a zero byte; see NotifyText). Other kinds get the 28-byte head.
std::vector<BYTE> NotifyRecordFrame(int kind, int state, int camera, const std::string& text,
                                    const NotifyDate& date = {}, int sub_state = 0, int value1 = 0,
                                    int value2 = 0);
// The text of a record: the digit, the site name and the terminator.
std::string NotifyText(int number, const std::string& site);
// Sends one datagram from 127.0.0.1 to 127.0.0.1:`port`; false on failure.
bool SendNotifyDatagram(std::uint16_t port, const std::vector<BYTE>& datagram);

}  // namespace recorder_sim
