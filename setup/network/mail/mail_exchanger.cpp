/*
 * Finds the host to deliver to for the first recipient: LookupMailExchanger cuts out the domain
 * and queries DNS, then ChooseMailExchanger picks from the answer. A failed query falls back to
 * the domain, so the result is TRUE either way.
 */
#include "setup/network/mail/mail_exchanger.h"

#include "setup/network/mail/smtp_connection.h"

namespace dvr::mail {

CString ChooseMailExchanger(const DNS_RECORD* records, const CString& domain) {
  const DNS_RECORD* kept = nullptr;
  WORD lowest = 9999;
  for (const DNS_RECORD* record = records; record; record = record->pNext) {
    if (record->wType != DNS_TYPE_MX || record->Data.MX.wPreference >= lowest) continue;
    kept = record;
    lowest = record->Data.MX.wPreference;
  }
  return kept ? CString(kept->Data.MX.pNameExchange) : domain;
}

}  // namespace dvr::mail

BOOL CSMTPConnection::LookupMailExchanger(const char* recipients, CString& host) {
  CString text(recipients);
  int at = text.Find('@');
  int start = at >= 0 ? at + 1 : 0;
  int end = text.Find(';', start);
  CString domain = end >= 0 ? text.Mid(start, end - start) : text.Mid(start);
  PDNS_RECORD records = nullptr;
  if (DnsQuery_A(domain, DNS_TYPE_MX, DNS_QUERY_STANDARD, nullptr, &records, nullptr) == ERROR_SUCCESS) {
    host = dvr::mail::ChooseMailExchanger(records, domain);
    // The host is set before this call because pNameExchange points into the list being freed.
    DnsRecordListFree(records, DnsFreeRecordList);
  } else {
    host = domain;
  }
  return TRUE;
}
