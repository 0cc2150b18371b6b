// Requests that operations assemble whole (code letters in the first two
// bytes) and send raw, because the request table cannot express their
// layout. Each builder returns the complete message; an empty result means
// "send nothing" for arguments the message cannot carry.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/wintypes.h"

namespace quorvel {

using Message = std::vector<BYTE>;

// "EL" and 4 zero bytes: the POS event list.
Message BuildPosEventList();
// "EL", the byte 1, the value byte, 2 zero bytes.
Message BuildPosEventList2(BYTE value);
// "IF" and 2 zero bytes: the recorder's information.
Message BuildRecorderInfoRequest();
// "BH", the value byte, a zero byte: the backup table.
Message BuildBackupTable(BYTE value);
// "BK", two value bytes and the data length as 10 digits (14 bytes); the data
// follows separately.
Message BuildBackupHead(BYTE value1, BYTE value2, std::uint32_t data_length);

// "TS" (14 bytes): year "%04d", month and day "%02d", the hour byte, the
// minute byte, the camera "%02d".
Message BuildSecondTable(int year, int month, int day, int hour, int minute, int camera);

// "MD" (50 bytes, networks 1011 and above): a little-endian record of 4 zero
// bytes; year, month (16-bit); 2 zero bytes; day, hour, minute, second,
// millisecond (16-bit); the camera mask (32-bit, only the camera's bit);
// 10 zero bytes; the bytes 5 and 1; 12 zero bytes. An empty result for a
// camera outside 0 to 31.
struct PlaybackMove {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  int camera = 0;
};
Message BuildPlaybackMove(const PlaybackMove& m);

// "AD", the camera "%02d" and the mode letter "N", "L", "S" or "D" for modes
// 0 to 3 (5 bytes); any other mode sends nothing.
Message BuildSoundMode(int camera, int mode);

// "GC", the two values "%02d" each, zeros to 30 bytes.
Message BuildMainControl(int command, int value);
// "AO" and the two values as bytes (4 bytes), or "AS" alone when the first
// value is negative.
Message BuildAudioOutQuery(int value1, int value2);
// "MA" and the two values as bytes.
Message BuildSoundOutput(int value1, int value2);

// Motion search: "MS" (47 bytes, networks below 1011) or "ME" (75 bytes).
// Bytes 2-8 the start, 9-15 the end, each as year (16-bit, high byte first),
// month, day, hour, minute, second; bytes 16-18 three option bytes; from
// byte 19 at most 7 area rows: "MS" the low byte of each, "ME" 16 bits each,
// high byte first; the rest zero.
Message BuildMotionSearch(bool extended, const SYSTEMTIME& from, const SYSTEMTIME& to, const BYTE (&options)[3],
                          std::span<const int> area_rows);

// Text search: "ET", the start and end in the motion search's 7-byte time
// form (bytes 2-8 and 9-15), three option bytes (16-18), the text length as
// "%04d" (19-22), then the text: 23 bytes plus the text. An empty result for
// a text longer than 9,999 bytes.
Message BuildSearchText(const SYSTEMTIME& from, const SYSTEMTIME& to, const BYTE (&options)[3],
                        std::span<const BYTE> text);

// Playback move to a millisecond, networks below 1011: "MM", year (16-bit,
// high byte first), month, day, hour, minute, second (one byte each),
// millisecond (16-bit, high byte first), camera (one byte): 12 bytes.
Message BuildMoveMilliSecond(const PlaybackMove& m);

// Move to a POS position: "ES" (networks below 1011) or "ER" (extended), then
// the position text, the camera "%02d", text1 right-aligned in 10
// characters and text2 in 30 (each cut to its width), zeros to 61 bytes; a
// position text too long for the 61 bytes is cut there. Null texts count
// as empty.
Message BuildMovePos(bool extended, const char* position, int camera, const char* text1, const char* text2);

// "NC" and the caller's 32-byte camera mask (34 bytes).
Message BuildFastOnOff(const BYTE (&mask)[32]);

// Slow-live option: "NS" (the 34-byte request of index 49) with the option
// as "%05d" in bytes 2-6 and zeros to the end.
Message BuildSlowLiveOption(int option);

// Division code of "UD" for a count of n views: 5 for 49 or more, 2 for 33
// to 48, 1 for 16 to 32, 3 for 6 to 15, 4 for 1 to 4; -1 (send nothing) for
// 5 or below 1.
int DivisionCode(int n);
// "UD", a zero byte, the division code byte, zeros to 42 bytes (the field
// list makes 42; the table's recorded 30 is not what is sent).
Message BuildDivision(int code);

}  // namespace quorvel
