/*
 * Turns each client operation into one request in the form the recorder's network version calls
 * for, and reduces the outcome to 1 or 0. Requests made of text fields go through SendRequest with
 * a code index, while messages built whole by the protocol code go through Raw. The move encoders
 * write the position into the caller's SearchState, and EncodeSearchImage later sends that
 * position, so a move has to come before a search-image request. The state is updated before the
 * send, so a failed send still leaves the new position in it.
 */
#include "netclient/session/request_encoders.h"

#include <algorithm>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/frame_layouts.h"
#include "netclient/protocol/login.h"
#include "netclient/protocol/raw_requests.h"
#include "platform/kernel/kernel_time.h"

namespace quorvel {
namespace {

int Sent(int result) { return result > 0 ? 1 : 0; }

// An empty message counts as nothing sent and does not reach the sink.
int Raw(ByteSink* sink, const Message& m) {
  if (m.empty()) return 0;
  return Sent(SendRaw(sink, m.data(), static_cast<int>(m.size())));
}

// Fixed-width decimal text of a value, as "%0Nd" writes it.
struct Digits {
  // field() points into this array, so a Digits has to be a named local that lives until
  // SendRequest returns. The widths used here are 2 and 4, within the 8 bytes; the value 7 with
  // width 2 gives "07".
  BYTE text[8];
  int width;
  Digits(int value, int w) : width(w) { PutDecimal(text, w, value); }
  RequestField field() const { return {text, width}; }
};

// Shared by the three move encoders from version 1011 on. The state takes camera before minute, as
// value5 and value6, while the message takes the minute after the hour and the camera last; both
// lists are positional, so swapping two values would still compile.
int MoveWithMd(ByteSink* sink, SearchState* state, int year, int month, int day, int hour, int camera,
               int minute, int second, int millisecond) {
  *state = {year, month, day, hour, camera, minute, state->search_option, state->last_direction};
  return Raw(sink, BuildPlaybackMove({year, month, day, hour, minute, second, millisecond, camera}));
}

}  // namespace

int EncodeNextPicture(ByteSink* sink, int version, int camera, const char (&mark)[3]) {
  Digits c(camera, 2);
  // Only the two mark characters are sent, not the terminator. Version 1000 gives DB, 1001 gives
  // DG.
  return Sent(SendRequest(sink, version < 1001 ? kRequestDB : kRequestDG, {c.field(), {mark, 2}}));
}

int EncodeDateTable(ByteSink* sink, int year, int month) {
  Digits y(year, 4), m(month, 2);
  return Sent(SendRequest(sink, kRequestEF, {y.field(), m.field()}));
}

int EncodeTimeTable(ByteSink* sink, int year, int month, int day) {
  Digits y(year, 4), m(month, 2), d(day, 2);
  // These are the two letters F and F, sent twice, not the byte 0xFF that EncodeSearchImage uses
  // as filler.
  return Sent(SendRequest(sink, kRequestEA, {y.field(), m.field(), d.field(), {"FF", 2}, {"FF", 2}}));
}

int EncodeMinuteTable(ByteSink* sink, int year, int month, int day, int hour, int value5) {
  Digits y(year, 4), m(month, 2), d(day, 2), h(hour, 2), v(value5, 2);
  return Sent(SendRequest(sink, kRequestEB, {y.field(), m.field(), d.field(), h.field(), v.field()}));
}

// Leaves value6 alone, so the minute that EncodeSearchImage sends is still the one from the last
// move.
int EncodeSecondTable(ByteSink* sink, SearchState* state, int year, int month, int day, int hour, int minute,
                      int camera) {
  state->year = year;
  state->month = month;
  state->day = day;
  state->hour = hour;
  state->value5 = camera;
  return Raw(sink, BuildSecondTable(year, month, day, hour, minute, camera));
}

int EncodeMoveMinute(ByteSink* sink, int version, SearchState* state, int year, int month, int day, int hour,
                     int value5, int value6) {
  if (version >= 1011) return MoveWithMd(sink, state, year, month, day, hour, value5, value6, 0, 0);
  *state = {year, month, day, hour, value5, value6, state->search_option, state->last_direction};
  // The wire order is minute, then camera, the reverse of the parameters: value5 3 and value6 45
  // go out as "45" and then "03".
  Digits y(year, 4), m(month, 2), d(day, 2), h(hour, 2), v6(value6, 2), v5(value5, 2);
  return Sent(SendRequest(sink, kRequestEC, {y.field(), m.field(), d.field(), h.field(), v6.field(), v5.field()}));
}

int EncodeMoveSecond(ByteSink* sink, int version, SearchState* state, int year, int month, int day, int hour,
                     int value5, int value6, int value7) {
  // Returns before the state is touched, so the kept position still matches the last move that had
  // a request form.
  if (version < 1004) return 0;
  if (version >= 1011) return MoveWithMd(sink, state, year, month, day, hour, value5, value6, value7, 0);
  *state = {year, month, day, hour, value5, value6, state->search_option, state->last_direction};
  // This form carries no camera; value5 is only kept in the state. The second is sent but not
  // kept.
  Digits y(year, 4), m(month, 2), d(day, 2), h(hour, 2), v6(value6, 2), v7(value7, 2);
  return Sent(SendRequest(sink, kRequestTC, {y.field(), m.field(), d.field(), h.field(), v6.field(), v7.field()}));
}

int EncodeMoveMilliSecond(ByteSink* sink, int version, SearchState* state, int year, int month, int day,
                          int hour, int value5, int value6, int value7, int value8) {
  if (version >= 1011) return MoveWithMd(sink, state, year, month, day, hour, value5, value6, value7, value8);
  *state = {year, month, day, hour, value5, value6, state->search_option, state->last_direction};
  // The camera moves from fifth place in the parameters to last in the message. Second and
  // millisecond are sent but not kept, so a following search-image request repeats the position to
  // the minute only.
  return Raw(sink, BuildMoveMilliSecond({year, month, day, hour, value6, value7, value8, value5}));
}

int EncodeSearchImage(ByteSink* sink, int version, SearchState* state, int mode, int direction, bool* refused) {
  // Cleared first, so a result of 0 with the flag still false means that the send failed, not that
  // the mode was refused.
  if (refused) *refused = false;
  // The limit is 1004, not the 1002 where EH begins: versions 1002 and 1003 use EH but still
  // refuse mode 2. A refusal leaves last_direction as it was.
  if (version < 1004 && mode == 2) {
    if (refused) *refused = true;
    return 0;
  }
  state->last_direction = direction;
  static constexpr char kBase36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // One base-36 character for the direction, then one digit for the mode: direction 12 with mode 2
  // gives "C2". The clamps keep the table index in range, but last_direction holds the unclamped
  // value, so 40 is sent as Z and remembered as 40.
  BYTE mode_field[2] = {static_cast<BYTE>(kBase36[std::clamp(direction, 0, 35)]),
                        static_cast<BYTE>('0' + std::clamp(mode, 0, 9))};
  Digits y(state->year, 4), m(state->month, 2), d(state->day, 2), h(state->hour, 2), v(state->value6, 2);
  if (version >= 1002) {
    // Only EH carries the search option, followed by four 0xFF bytes; EG and ED end after the mode
    // field.
    BYTE tail[5] = {state->search_option, 0xFF, 0xFF, 0xFF, 0xFF};
    return Sent(SendRequest(sink, kRequestEH,
                            {y.field(), m.field(), d.field(), h.field(), v.field(), {mode_field, 2}, {tail, 5}}));
  }
  int index = version == 1001 ? kRequestEG : kRequestED;
  return Sent(SendRequest(sink, index, {y.field(), m.field(), d.field(), h.field(), v.field(), {mode_field, 2}}));
}

int EncodeSearchText(ByteSink* sink, const SYSTEMTIME& from, const SYSTEMTIME& to, int option1, int option2,
                     int option3, const BYTE* text, int length) {
  // A null text is accepted with length 0 and gives an empty span. The negative check has to come
  // before the cast to size_t, which would turn -1 into a huge length.
  if (length < 0 || (length > 0 && !text)) return 0;
  const BYTE options[3] = {static_cast<BYTE>(option1), static_cast<BYTE>(option2), static_cast<BYTE>(option3)};
  return Raw(sink, BuildSearchText(from, to, options, {text, static_cast<std::size_t>(length)}));
}

int EncodePosEventList(ByteSink* sink) { return Raw(sink, BuildPosEventList()); }
int EncodePosEventList2(ByteSink* sink, int value) { return Raw(sink, BuildPosEventList2(static_cast<BYTE>(value))); }

int EncodeMovePos(ByteSink* sink, int version, const char* position, int camera, const char* text1,
                  const char* text2) {
  return Raw(sink, BuildMovePos(version >= 1011, position, camera, text1, text2));
}

int EncodeMotionSearch(ByteSink* sink, int version, const SYSTEMTIME& from, const SYSTEMTIME& to, int option1,
                       int option2, int option3, std::span<const int> area) {
  const BYTE options[3] = {static_cast<BYTE>(option1), static_cast<BYTE>(option2), static_cast<BYTE>(option3)};
  // first() requires a count no larger than the span, hence the min: 9 rows are cut to 7, and 3
  // rows stay 3.
  return Raw(sink, BuildMotionSearch(version >= 1011, from, to, options, area.first(std::min<std::size_t>(area.size(), 7))));
}

int EncodeDvrInfo(ByteSink* sink) { return Raw(sink, BuildRecorderInfoRequest()); }
int EncodeFastOnOff(ByteSink* sink, const BYTE (&mask)[32]) { return Raw(sink, BuildFastOnOff(mask)); }
int EncodeSlowLiveOption(ByteSink* sink, int option) { return Raw(sink, BuildSlowLiveOption(option)); }

int EncodeSoundMode(ByteSink* sink, int version, int camera, int mode) {
  // Checked before either form is built, and it also keeps the index into kLetters within its four
  // letters; mode 2 picks S.
  if (mode < 0 || mode > 3) return 0;
  if (version >= 1011) return Raw(sink, BuildSoundMode(camera, mode));
  static constexpr char kLetters[] = "NLSD";
  Digits c(camera, 2);
  return Sent(SendRequest(sink, kRequestGA, {c.field(), {&kLetters[mode], 1}}));
}

int EncodeBackupTable(ByteSink* sink, int value) { return Raw(sink, BuildBackupTable(static_cast<BYTE>(value))); }

int EncodeBackupData(ByteSink* sink, int value1, int value2, const BYTE* data, int length) {
  if (length < 0 || (length > 0 && !data)) return 0;
  // The head carries the full length, and the pieces follow only if it was sent. With length 0 the
  // head goes out alone.
  int result = Raw(sink, BuildBackupHead(static_cast<BYTE>(value1), static_cast<BYTE>(value2),
                                         static_cast<std::uint32_t>(length)));
  // A failed piece ends the loop and becomes the result. For 2500 bytes the pieces start at 0,
  // 1024 and 2048 and hold 1024, 1024 and 452 bytes, with three pauses.
  for (int at = 0; result && at < length; at += kBackupPieceBytes) {
    int piece = std::min(kBackupPieceBytes, length - at);
    result = Sent(SendRaw(sink, data + at, piece));
    Sleep(kBackupPiecePauseMs);  // the recorder takes the data at its own pace
  }
  return result;
}

int EncodeSecondLiveRequest(ByteSink* sink, const IrRequest& request) {
  // A request id of 0 is not sent.
  if (request.request_id == 0) return 0;
  auto body = BuildIrRequestBody(request);
  return Sent(SendRequest(sink, kRequestIR, {{body.data(), static_cast<int>(body.size())}}));
}

int EncodeTitlesRequest(ByteSink* sink) { return Sent(SendRequest(sink, kRequestDE, {{"99", 2}})); }

int EncodeStatusRequest(ByteSink* sink) { return Sent(SendRequest(sink, kRequestDA, {})); }

int EncodeLogin(ByteSink* sink, std::string_view user, std::string_view password, int security) {
  // The field only points at the body, so the body stays in a local until the send returns.
  auto body = BuildLoginBody(user, password, security);
  return Sent(SendRequest(sink, kRequestFA, {{body.data(), static_cast<int>(body.size())}}));
}

}  // namespace quorvel
