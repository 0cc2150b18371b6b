/*
 * Copies the encoded bytes; a null pointer gives empty data whatever the length.
 */
#include "setup/network/mail/mail_attachment.h"

CMailAttachment::CMailAttachment(const CString& title, const CString& fileName, const BYTE* encoded, UINT length)
    : m_strTitle(title), m_strFileName(fileName), m_data(encoded, encoded + (encoded ? length : 0)) {}
