// CMailMessage: the message CSMTPConnection transfers after DATA: sender,
// recipient lists (To, Cc, Bcc), subject, body and attachments, and the
// header built from them.
//
// Layout of what follows DATA (BuildDataParts, each item one write):
//  - without attachments: the header, the body;
//  - with attachments: the header; the text-part heading; the body encoded
//    quoted-printable; per attachment its heading, then its data as stored;
//    the closing delimiter. The boundary is the fixed text "#BOUNDARY#".
// The caller ends the data with "\r\n.\r\n".
//
// Every line of the body that starts with "." is sent with one more "."
// (dot-stuffing), so no body line can end the data early. Header texts are
// written unchanged and unfolded: the sender, reply-to and recipient texts
// and the subject must not hold CR or LF (HasLineBreakInFields), which
// CSMTPConnection::SendMail refuses before it sends anything.
//
// The Date line is the local time on the platform clock with English day
// and month names whatever the locale, and the zone from the system's
// time-zone information ("+" east of UTC or at UTC, else "-").
//
// Not thread-safe; built by one owner, handed to one SendMail.
#pragma once

#include <string>
#include <vector>

#include "platform/base/array.h"
#include "platform/base/string_class.h"
#include "setup/network/mail/mail_address.h"
#include "setup/network/mail/mail_attachment.h"

class CMailMessage {
 public:
  enum RecipientKind { kTo = 0, kCc = 1, kBcc = 2 };

  CMailMessage();
  virtual ~CMailMessage();
  CMailMessage(const CMailMessage&) = delete;
  CMailMessage& operator=(const CMailMessage&) = delete;

  // Appends a copy to list 0 To, 1 Cc or 2 Bcc; its index, or -1 (nothing
  // added) for any other kind.
  int AddRecipient(const CMailAddress& address, int kind = kTo);
  int GetRecipientCount(int kind) const;  // 0 for another kind
  CMailAddress GetRecipient(int index, int kind) const;  // empty for another kind or index

  // Stores the text and its dot-stuffed form.
  void SetBody(const CString& text);
  const CString& GetBody() const { return m_strBody; }  // dot-stuffed

  // Takes ownership.
  void AddAttachment(CMailAttachment* attachment);
  int GetAttachmentCount() const { return static_cast<int>(m_attachments.size()); }

  // The header lines, ending with the empty line before the body.
  virtual CString BuildHeader();
  // Everything that follows DATA, without the end marker, in its writes.
  std::vector<std::string> BuildDataParts();
  // True when a header text (sender, reply-to, a recipient, the subject, an
  // attachment's names) holds CR or LF.
  bool HasLineBreakInFields() const;

  // "." at the start of the text and after every LF gets another ".".
  static CString DotStuff(const CString& text);

  CMailAddress m_From;
  CString m_strSubject;
  CString m_strMailer;
  CMailAddress m_ReplyTo;

 private:
  CString m_strBody;       // dot-stuffed
  CString m_strPlainBody;  // as set; the multipart text part encodes this
  CArray<CMailAddress> m_lists[3];
  std::vector<CMailAttachment*> m_attachments;
};
