/*
 * Formats a sender or recipient as text for the header lines.
 */
#include "setup/network/mail/mail_address.h"

CString CMailAddress::GetText() const {
  if (m_strName.IsEmpty()) return m_strAddress;
  CString text;
  text.Format("%s <%s>", m_strName, m_strAddress);
  return text;
}
