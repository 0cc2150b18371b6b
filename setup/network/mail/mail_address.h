// CMailAddress: one sender or recipient of a mail: a display name and an
// address. Its text form, as the header writes it, is "name <address>" when
// the name is not empty, else the address alone.
#pragma once

#include "platform/base/string_class.h"

class CMailAddress {
 public:
  CMailAddress() = default;
  explicit CMailAddress(const CString& address, const CString& name = CString())
      : m_strName(name), m_strAddress(address) {}

  CString GetText() const;

  CString m_strName;
  CString m_strAddress;
};
