// DNS queries in the Windows shape: DnsQuery_A for MX records, the
// DNS_RECORD list it returns and DnsRecordListFree. Over the host's
// resolver library (res_nquery); the answer is parsed with ns_initparse,
// ns_parserr and dn_expand, so a malformed or truncated answer is an error,
// never a partial list.
//
// The server asked is the host's resolver (/etc/resolv.conf), or the one
// named by the environment variable DVR_DNS_SERVER ("address:port", an IPv4
// address) when it is set: that is how tests (a DNS server of their own on
// loopback) and hosts without a resolver name one. Retries and time-outs
// are the resolver's own.
//
// Only what the suite asks is supported: DNS_TYPE_MX with
// DNS_QUERY_STANDARD. The list holds the answer section's records in the
// order of the answer; Data.MX is filled for records of type DNS_TYPE_MX
// only (a CNAME the server adds keeps its type and name, no data).
//
// Threads: any thread; each call has its own resolver state.
#pragma once

#include "platform/base/errors.h"
#include "platform/base/wintypes.h"

using DNS_STATUS = LONG;

#define DNS_TYPE_MX 0x000f
#define DNS_QUERY_STANDARD 0x00000000u

// Results: ERROR_SUCCESS, or one of these.
#define DNS_ERROR_RCODE_SERVER_FAILURE 9002L  // the server failed, or the type is not supported
#define DNS_ERROR_RCODE_NAME_ERROR 9003L      // NXDOMAIN
#define DNS_INFO_NO_RECORDS 9501L             // the name exists without records of the type
#define DNS_ERROR_BAD_PACKET 9502L            // the answer could not be parsed
// ERROR_TIMEOUT (errors.h): no answer within the resolver's time-out.

struct DNS_MX_DATAA {
  char* pNameExchange;
  WORD wPreference;
  WORD Pad;
};

struct DNS_RECORDA {
  DNS_RECORDA* pNext;
  char* pName;
  WORD wType;
  WORD wDataLength;
  DWORD Flags;
  DWORD dwTtl;
  DWORD dwReserved;
  union {
    DNS_MX_DATAA MX;
  } Data;
};
using DNS_RECORD = DNS_RECORDA;
using PDNS_RECORD = DNS_RECORDA*;

enum DNS_FREE_TYPE { DnsFreeFlat = 0, DnsFreeRecordList = 1 };

// On ERROR_SUCCESS *results is a list of at least one record, freed with
// DnsRecordListFree; on failure it is null. `extra` and `reserved` must be
// null (ERROR_INVALID_PARAMETER otherwise, also for a null name or results,
// another type or other options).
DNS_STATUS DnsQuery_A(const char* name, WORD type, DWORD options, void* extra, PDNS_RECORD* results,
                      void** reserved);
// Frees a whole list from DnsQuery_A (either free type); null is ignored.
void DnsRecordListFree(PDNS_RECORD list, DNS_FREE_TYPE freeType);
