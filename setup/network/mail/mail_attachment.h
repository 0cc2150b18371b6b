// CMailAttachment: one attachment of a CMailMessage, kept already encoded
// (the message writes the data exactly as stored, labelled base64). The
// title becomes the name= parameter, the file name the filename= parameter.
// Owns a copy of its data.
#pragma once

#include <vector>

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

class CMailAttachment {
 public:
  CMailAttachment(const CString& title, const CString& fileName, const BYTE* encoded, UINT length);

  const CString& GetTitle() const { return m_strTitle; }
  const CString& GetFileName() const { return m_strFileName; }
  const BYTE* GetData() const { return m_data.data(); }
  UINT GetLength() const { return static_cast<UINT>(m_data.size()); }

 private:
  CString m_strTitle;
  CString m_strFileName;
  std::vector<BYTE> m_data;
};
