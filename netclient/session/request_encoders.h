// The requests a live or search session sends for the client's operations.
// Each encoder formats one request and sends it to the sink (the session's
// socket); the network version (from the status reply) picks the form.
// Every encoder returns 1 when the send reported bytes, 0 otherwise
// (nothing sent, or a failed send, which closes the connection).
//
// Threads: called on the caller's thread while the session's worker runs;
// the search state is the receiver's and is guarded by the caller.
#pragma once

#include <span>
#include <string_view>

#include "netclient/protocol/requests.h"
#include "platform/base/wintypes.h"

namespace quorvel {

// What the playback encoders remember for the next step.
struct SearchState {
  int year = 0, month = 0, day = 0, hour = 0;
  int value5 = 0;  // minute or camera, as the last request had it
  int value6 = 0;
  BYTE search_option = 0;  // RequestSearchMode
  int last_direction = 0;  // second argument of the last search-image request
};

// "DB" (network below 1001) or "DG": camera "%02d" and the stream mark.
int EncodeNextPicture(ByteSink* sink, int version, int camera, const char (&mark)[3]);
// "EF" year and month.
int EncodeDateTable(ByteSink* sink, int year, int month);
// "EA" date and "FF" twice.
int EncodeTimeTable(ByteSink* sink, int year, int month, int day);
// "EB" date, hour and the fifth value.
int EncodeMinuteTable(ByteSink* sink, int year, int month, int day, int hour, int value5);
// "TS" raw; the state keeps year, month, day, hour and camera.
int EncodeSecondTable(ByteSink* sink, SearchState* state, int year, int month, int day, int hour, int minute,
                      int camera);
// "EC" (below 1011): date, hour, minute, camera; else "MD" with second and
// millisecond 0. value5 is the camera, value6 the minute.
int EncodeMoveMinute(ByteSink* sink, int version, SearchState* state, int year, int month, int day, int hour,
                     int value5, int value6);
// "TC" (1004 to 1010): date, hour, minute, second; "MD" from 1011; nothing
// below 1004. value5 camera, value6 minute, value7 second.
int EncodeMoveSecond(ByteSink* sink, int version, SearchState* state, int year, int month, int day, int hour,
                     int value5, int value6, int value7);
// "MM" raw (below 1011) or "MD": value5 camera, value6 minute, value7
// second, value8 millisecond.
int EncodeMoveMilliSecond(ByteSink* sink, int version, SearchState* state, int year, int month, int day,
                          int hour, int value5, int value6, int value7, int value8);
// "EH" (1002 and above), "EG" (1001) or "ED" from the kept position. Below
// 1004 a mode of 2 sends nothing and sets *refused (search code 96).
int EncodeSearchImage(ByteSink* sink, int version, SearchState* state, int mode, int direction, bool* refused);
// "ET" raw: 23 bytes and the text.
int EncodeSearchText(ByteSink* sink, const SYSTEMTIME& from, const SYSTEMTIME& to, int option1, int option2,
                     int option3, const BYTE* text, int length);
int EncodePosEventList(ByteSink* sink);
int EncodePosEventList2(ByteSink* sink, int value);
// "ES" (below 1011) or "ER": 61 bytes "%s%02d%10s%30s" after the code.
int EncodeMovePos(ByteSink* sink, int version, const char* position, int camera, const char* text1,
                  const char* text2);
// "MS" (below 1011) or "ME"; at most 7 area rows are sent.
int EncodeMotionSearch(ByteSink* sink, int version, const SYSTEMTIME& from, const SYSTEMTIME& to, int option1,
                       int option2, int option3, std::span<const int> area);
int EncodeDvrInfo(ByteSink* sink);
int EncodeFastOnOff(ByteSink* sink, const BYTE (&mask)[32]);
int EncodeSlowLiveOption(ByteSink* sink, int option);
// "AD" raw (1011 and above) or "GA"; modes 0 to 3 ("N", "L", "S", "D"),
// others send nothing.
int EncodeSoundMode(ByteSink* sink, int version, int camera, int mode);
int EncodeBackupTable(ByteSink* sink, int value);
// The backup data's pacing: pieces of at most kBackupPieceBytes, each
// followed by a pause of kBackupPiecePauseMs on the sending (caller's)
// thread, so a send of n bytes blocks for about 2 ms per started KiB.
inline constexpr int kBackupPieceBytes = 1024;
inline constexpr DWORD kBackupPiecePauseMs = 2;
// "BK" head then the data in paced pieces.
int EncodeBackupData(ByteSink* sink, int value1, int value2, const BYTE* data, int length);
// "IR": the second live session's request (frame_layouts.h).
struct IrRequest;
int EncodeSecondLiveRequest(ByteSink* sink, const IrRequest& request);
// "DE" "99": the camera titles.
int EncodeTitlesRequest(ByteSink* sink);
// "DA": the stream (status) request.
int EncodeStatusRequest(ByteSink* sink);
// "FA": the login.
int EncodeLogin(ByteSink* sink, std::string_view user, std::string_view password, int security);

}  // namespace quorvel
