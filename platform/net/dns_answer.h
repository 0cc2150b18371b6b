// The reading of a DNS answer into the DNS_RECORD list DnsQuery_A hands
// out, on its own: bytes in, a list or an error out, no I/O. The answer
// comes from the network and is read with the resolver library's parser
// (ns_initparse, ns_parserr, dn_expand), whose bounds are the answer's.
#pragma once

#include "platform/net/windns.h"

namespace dvr::net {

// The answer section's records of the `length` bytes at `answer`, in their
// order (see windns.h for what a record holds). ERROR_SUCCESS with *results
// a list to free with DnsRecordListFree; DNS_ERROR_BAD_PACKET when any part
// does not parse, DNS_INFO_NO_RECORDS without records, with *results
// untouched.
DNS_STATUS ParseDnsAnswer(const unsigned char* answer, int length, PDNS_RECORD* results);

}  // namespace dvr::net
