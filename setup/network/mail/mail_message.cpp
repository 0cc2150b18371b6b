/*
 * Builds the text of a mail from the fields and lists of CMailMessage. BuildDataParts calls
 * BuildHeader, which stamps the current time, and then adds either the stuffed body alone or a
 * multipart sequence with the attachments. SetBody must therefore store two forms of the text, one
 * for each path. Line breaks in the fields are not filtered while building; HasLineBreakInFields
 * is the separate check a caller makes first.
 */
#include "setup/network/mail/mail_message.h"

#include <cstdlib>

#include "platform/kernel/kernel_time.h"
#include "platform/kernel/time_zone.h"
#include "setup/network/mail/quoted_printable.h"

namespace {

// Indexed by wDayOfWeek, where Sunday is 0. Fixed tables keep the names English under any locale.
constexpr char kDays[7][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr char kMonths[12][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

constexpr char kTextPartHeading[] =
    "\r\n--#BOUNDARY#\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
constexpr char kClosingDelimiter[] = "\r\n--#BOUNDARY#--";

bool HasLineBreak(const CString& text) { return text.FindOneOf("\r\n") >= 0; }

// "+0900", "-0500": sign east (or at UTC) / west, then hours and minutes.
CString ZoneText() {
  TIME_ZONE_INFORMATION zone;
  DWORD state = GetTimeZoneInformation(&zone);
  // The bias is the minutes to add to local time to reach UTC, so it is negative east of UTC. A
  // total of -330 gives 330 minutes, then 5 and 30, printed as "+0530"; 300 gives "-0500".
  LONG bias = zone.Bias + (state == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
  LONG minutes = std::labs(bias);
  CString text;
  text.Format("%c%02d%02d", bias <= 0 ? '+' : '-', static_cast<int>(minutes / 60), static_cast<int>(minutes % 60));
  return text;
}

CString DateText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  CString text;
  // wMonth counts from 1, so (wMonth + 11) % 12 turns January into 0 and December into 11. The
  // remainders also keep both table indexes in range.
  text.Format("%s, %02d %s %04d %02d:%02d:%02d ", kDays[now.wDayOfWeek % 7], now.wDay,
              kMonths[(now.wMonth + 11) % 12], now.wYear, now.wHour, now.wMinute, now.wSecond);
  return text + ZoneText();
}

CString JoinTexts(const CArray<CMailAddress>& list) {
  CString text;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (i) text += ",";
    text += list[i].GetText();
  }
  return text;
}

}  // namespace

CMailMessage::CMailMessage() : m_strMailer("CSMTPConnection v1.3") {}

CMailMessage::~CMailMessage() {
  for (CMailAttachment* attachment : m_attachments) delete attachment;
}

int CMailMessage::AddRecipient(const CMailAddress& address, int kind) {
  // The kind indexes m_lists, so it is checked before the array is touched.
  if (kind < kTo || kind > kBcc) return -1;
  return static_cast<int>(m_lists[kind].Add(address));
}

int CMailMessage::GetRecipientCount(int kind) const {
  if (kind < kTo || kind > kBcc) return 0;
  return static_cast<int>(m_lists[kind].GetSize());
}

CMailAddress CMailMessage::GetRecipient(int index, int kind) const {
  if (kind < kTo || kind > kBcc || index < 0 || index >= m_lists[kind].GetSize()) return CMailAddress();
  return m_lists[kind][index];
}

CString CMailMessage::DotStuff(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    // Looking for LF alone covers both "\n" and "\r\n" line ends. "a\r\n.b" becomes "a\r\n..b",
    // while the dot in "x.y" stays single.
    if (text[i] == '.' && (i == 0 || text[i - 1] == '\n')) out += '.';
    out += text[i];
  }
  return out;
}

void CMailMessage::SetBody(const CString& text) {
  // The unstuffed text is kept because the multipart path encodes first and stuffs afterwards;
  // starting from the stuffed form would double a leading dot twice.
  m_strPlainBody = text;
  m_strBody = DotStuff(text);
}

void CMailMessage::AddAttachment(CMailAttachment* attachment) {
  // A null pointer is ignored, so the loops over the list can use its entries unchecked. The
  // destructor deletes what is stored here, so the same object must not be added twice.
  if (attachment) m_attachments.push_back(attachment);
}

CString CMailMessage::BuildHeader() {
  CString date = DateText();
  CString to = JoinTexts(m_lists[kTo]);
  CString cc = JoinTexts(m_lists[kCc]);
  CString header;
  // The Cc line is left out when that list has no text. Bcc recipients are not written in either
  // form.
  if (!cc.IsEmpty()) {
    header.Format("From: %s\r\nTo: %s\r\nCc: %s\r\nSubject: %s\r\nDate: %s\r\nX-Mailer: %s\r\n", m_From.GetText(),
                  to, cc, m_strSubject, date, m_strMailer);
  } else {
    header.Format("From: %s\r\nTo: %s\r\nSubject: %s\r\nDate: %s\r\nX-Mailer: %s\r\n", m_From.GetText(), to,
                  m_strSubject, date, m_strMailer);
  }
  if (!m_ReplyTo.m_strAddress.IsEmpty()) header.AppendFormat("Reply-To: %s\r\n", m_ReplyTo.GetText());
  if (!m_attachments.empty())
    header += "MIME-Version: 1.0\r\nContent-type: multipart/mixed; boundary=\"#BOUNDARY#\"\r\n";
  else
    header += "MIME-Version: 1.0\r\nContent-type: text/plain\r\n";
  header += "\r\n";
  return header;
}

// Without attachments this gives two parts; with n attachments it gives 4 + 2n, so one attachment
// makes six.
std::vector<std::string> CMailMessage::BuildDataParts() {
  std::vector<std::string> parts;
  parts.emplace_back(BuildHeader().GetString());
  if (m_attachments.empty()) {
    parts.emplace_back(m_strBody.GetString(), m_strBody.GetLength());
    return parts;
  }
  parts.emplace_back(kTextPartHeading);
  // Stuffed after encoding: a soft line break can start a line with ".".
  std::string text = dvr::mail::EncodeQuotedPrintable(std::string_view(m_strPlainBody, m_strPlainBody.GetLength()));
  CString stuffed = DotStuff(CString(text));
  parts.emplace_back(stuffed.GetString(), stuffed.GetLength());
  for (CMailAttachment* attachment : m_attachments) {
    CString heading;
    heading.Format(
        "\r\n\r\n--#BOUNDARY#\r\nContent-Type: application/octet-stream; name=%s\r\nContent-Transfer-Encoding: "
        "base64\r\nContent-Disposition: attachment; filename=%s\r\n\r\n",
        attachment->GetTitle(), attachment->GetFileName());
    parts.emplace_back(heading.GetString(), heading.GetLength());
    parts.emplace_back(reinterpret_cast<const char*>(attachment->GetData()), attachment->GetLength());
  }
  parts.emplace_back(kClosingDelimiter);
  return parts;
}

bool CMailMessage::HasLineBreakInFields() const {
  if (HasLineBreak(m_From.m_strName) || HasLineBreak(m_From.m_strAddress) || HasLineBreak(m_strSubject) ||
      HasLineBreak(m_ReplyTo.m_strName) || HasLineBreak(m_ReplyTo.m_strAddress) || HasLineBreak(m_strMailer))
    return true;
  // This covers Bcc too, although BuildHeader does not write that list.
  for (const auto& list : m_lists)
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
      if (HasLineBreak(list[i].m_strName) || HasLineBreak(list[i].m_strAddress)) return true;
  for (const CMailAttachment* attachment : m_attachments)
    if (HasLineBreak(attachment->GetTitle()) || HasLineBreak(attachment->GetFileName())) return true;
  return false;
}
