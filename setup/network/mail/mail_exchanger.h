// The record walk of CSMTPConnection::LookupMailExchanger, on its own so
// that a hand-built record list can show its rule.
#pragma once

#include "platform/base/string_class.h"
#include "platform/net/windns.h"

namespace dvr::mail {

// The exchanger of the MX record with the lowest preference below 9999
// (of equal ones the first stays); `domain` when there is none.
CString ChooseMailExchanger(const DNS_RECORD* records, const CString& domain);

}  // namespace dvr::mail
