// Search, backup and information answers of CLiveReceiver.
#include <cstring>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"
#include "netclient/protocol/frame_layouts.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/session/live_receiver.h"
#include "netclient/session/net_session.h"

using quorvel::CallbackArgs;
using quorvel::SplitMessage;

namespace {

constexpr int kDayTable = 31, kHourRows = 24, kMinuteTable = 60, kPosRecord = 60;
// The count takes 4 bytes and the rows 24 x 32, which makes 772.
constexpr int kHourBlock = 4 + kHourRows * 32;

// Stores the data pointer without copying, so a buffer on the caller's stack must live until the
// callback returns.
CallbackArgs Answer(int code, int channel, const BYTE* data, int length) {
  CallbackArgs a;
  a.code = code;
  a.channel = channel;
  a.data = data;
  a.length = static_cast<unsigned long>(length);
  return a;
}

}  // namespace

// "EA" (24 rows of 16 cameras) and "EZ" (24 rows of 32) become one block: a
// count of 24, then 24 rows of 32 bytes.
void CLiveReceiver::OnHourTable(const SplitMessage& m) {
  int row = m.index == quorvel::kReplyEA ? 16 : 32;
  // The exact size, 384 bytes for "EA" or 768 for "EZ", is what keeps the row copies below inside
  // the body.
  if (m.body_length != kHourRows * row) return;
  // The zero fill matters for "EA": its rows bring 16 bytes, and the other 16 of each 32-byte row
  // stay 0.
  BYTE block[kHourBlock] = {};
  quorvel::PutU32(block, kHourRows);
  for (int r = 0; r < kHourRows; ++r) std::memcpy(block + 4 + r * 32, m.body + r * row, static_cast<std::size_t>(row));
  SearchCallback(Answer(QST_HOUR_TABLE, 0, block, kHourBlock));
}

// "ET": the header holds the found time "YYYYMMDDhhmm" (0-11), the body
// length (12-15), the second (16-17), the position "%010d" (18-27) and the
// position text (28-55, zero-padded).
void CLiveReceiver::OnTextResult(const SplitMessage& m) {
  // Joins the twelve date and time digits with the two second digits and leaves out the body
  // length between them, giving 14 characters without a terminator.
  BYTE time_text[quorvel::kTimeTextLength];
  std::memcpy(time_text, m.header, 12);
  std::memcpy(time_text + 12, m.header + 16, 2);
  {
    // m_search and the position fields are shared state, so they change together under the frame
    // lock. The block ends before SearchCallback, so this method does not hold the lock while the
    // callback runs, and the callback finds the new values in place.
    std::lock_guard lock(m_frameLock);
    m_search.year = quorvel::ReadDecimalField(m.header, 0, 4);
    m_search.month = quorvel::ReadDecimalField(m.header, 4, 2);
    m_search.day = quorvel::ReadDecimalField(m.header, 6, 2);
    m_search.hour = quorvel::ReadDecimalField(m.header, 8, 2);
    m_search.value6 = quorvel::ReadDecimalField(m.header, 10, 2);
    m_posValue = quorvel::ReadDecimalField(m.header, 18, 10);
    std::memset(m_posText, 0, sizeof m_posText);
    std::memcpy(m_posText, m.header + 28, 28);
  }
  CallbackArgs a = Answer(QST_TEXT_RESULT, 0, time_text, quorvel::kTimeTextLength);
  a.data2 = m.body;
  a.length2 = static_cast<unsigned long>(m.body_length);
  SearchCallback(a);
}

// Tables of fixed size are dropped unless the body length matches exactly, while lists,
// information and backup answers pass on whatever length came.
void CLiveReceiver::OnSearchAnswer(const SplitMessage& m) {
  using namespace quorvel;
  switch (m.index) {
    case kReplyEF:
      if (m.body_length == kDayTable) SearchCallback(Answer(QST_DAY_TABLE, 0, m.body, kDayTable));
      break;
    case kReplyEB:
      if (m.body_length == kMinuteTable) SearchCallback(Answer(QST_MINUTE_TABLE, 0, m.body, kMinuteTable));
      break;
    case kReplyTS:
      if (m.body_length == kPosRecord) SearchCallback(Answer(QST_POS_RECORD, 0, m.body, kPosRecord));
      break;
    case kReplyEC: {
      // The next image request is built from m_search, which OnTextResult writes under the same
      // lock.
      std::lock_guard lock(m_frameLock);
      EncodeSearchImage(m_session, m_version.load(), &m_search, 1, m_search.last_direction, nullptr);
      break;
    }
    case kReplyEX: {
      int state = ReadDecimalField(m.header, 0, 2);
      // States 0, 1 and 3 have codes of their own; another value, such as 2, is reported as
      // QST_DECODE_FAILED.
      int code = state == 0 ? QST_PLAYBACK_STATE_0 : state == 1 ? QST_PLAYBACK_STATE_1
                 : state == 3 ? QST_PLAYBACK_STATE_3 : QST_DECODE_FAILED;
      SearchCallback(Answer(code, 0, nullptr, 0));
      break;
    }
    case kReplyEL: {
      // The length is tested before the first byte is read, so an empty body counts as an ordinary
      // list.
      int code = m.body_length > 0 && m.body[0] == 'X' ? QST_TEXT_LIST_END : QST_TEXT_LIST;
      SearchCallback(Answer(code, 0, m.body, m.body_length));
      break;
    }
    case kReplyMS: case kReplyME: {
      MotionAnswer answer = ReadMotionAnswer(m.header);
      if (answer.camera >= kCameras) break;
      char text[16];
      // The remainders hold each number to its field width, so the text is 14 digits and a
      // terminator and fits the 16 bytes. A month of 105 would print as "05".
      std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u%02u", answer.year % 10000u, answer.month % 100u,
                    answer.day % 100u, answer.hour % 100u, answer.minute % 100u, answer.second % 100u);
      CallbackArgs a = Answer(QST_MOTION_RESULT, answer.camera, reinterpret_cast<const BYTE*>(text), kTimeTextLength);
      a.data2 = m.header;
      a.length2 = static_cast<unsigned long>(m.header_length);
      SearchCallback(a);
      break;
    }
    case kReplyIF: {
      // Recorder information goes through the general callback with channel -1, as it belongs to
      // no single channel.
      CallbackArgs a = Answer(QST_DVR_INFO, -1, m.body, m.body_length);
      General(a);
      break;
    }
    // Backup answers go straight to the host with the site number and skip SearchCallback.
    case kReplyBH: m_host->Backup(m_site, QST_BACKUP_TABLE, m.body, static_cast<unsigned long>(m.body_length)); break;
    case kReplyBK: m_host->Backup(m_site, QST_BACKUP_HEAD, m.body, static_cast<unsigned long>(m.body_length)); break;
    case kReplyBL: m_host->Backup(m_site, QST_BACKUP_DATA, m.body, static_cast<unsigned long>(m.body_length)); break;
    default: break;  // read and dropped
  }
}
