// Host headers only here (see winsock.h): the resolver speaks in its own types.
#include <arpa/inet.h>
#include <arpa/nameser.h>
#include <netdb.h>
#include <netinet/in.h>
#include <resolv.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/dns_answer.h"
#include "platform/net/windns.h"

namespace {

// Points the resolver at DVR_DNS_SERVER when it is set. False when the
// value is not "address:port".
bool UseServerFromEnvironment(res_state state) {
  const char* value = std::getenv("DVR_DNS_SERVER");
  // Unset or empty keeps the servers that res_ninit found.
  if (!value || !*value) return true;
  std::string text(value);
  auto colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  in_addr address{};
  if (inet_pton(AF_INET, text.substr(0, colon).c_str(), &address) != 1) return false;
  char* end = nullptr;
  long port = std::strtol(text.c_str() + colon + 1, &end, 10);
  // *end catches text after the number, as in "53x"; an empty port reads as 0 and fails the range
  // check.
  if (*end || port <= 0 || port > 65535) return false;
  // With a count of 1 the resolver asks this server alone, whatever res_ninit had listed.
  state->nscount = 1;
  state->nsaddr_list[0] = sockaddr_in{};
  state->nsaddr_list[0].sin_family = AF_INET;
  state->nsaddr_list[0].sin_addr = address;
  state->nsaddr_list[0].sin_port = htons(static_cast<uint16_t>(port));
  return true;
}

// Translates the reason res_nquery leaves in res_h_errno; a value not listed counts as a server
// failure.
DNS_STATUS StatusFromHostError(int error) {
  switch (error) {
    case HOST_NOT_FOUND: return DNS_ERROR_RCODE_NAME_ERROR;
    case NO_DATA: return DNS_INFO_NO_RECORDS;
    case TRY_AGAIN: return ERROR_TIMEOUT;
    default: return DNS_ERROR_RCODE_SERVER_FAILURE;
  }
}

// One record with its texts in the same block, so the list frees record by record.
PDNS_RECORD NewRecord(const char* name, WORD type, const char* exchange) {
  // The block holds the DNS_RECORD, then the name, then the exchanger, each with its terminator.
  // For the name "a.test" nameSize is 7, so the exchanger starts 7 bytes after pName. calloc's
  // zeros leave pNext null, which ends the list.
  std::size_t nameSize = std::strlen(name) + 1, exchangeSize = exchange ? std::strlen(exchange) + 1 : 0;
  auto* block = static_cast<char*>(std::calloc(1, sizeof(DNS_RECORD) + nameSize + exchangeSize));
  if (!block) return nullptr;
  auto* record = reinterpret_cast<PDNS_RECORD>(block);
  record->pName = block + sizeof(DNS_RECORD);
  std::memcpy(record->pName, name, nameSize);
  record->wType = type;
  if (exchange) {
    record->Data.MX.pNameExchange = record->pName + nameSize;
    std::memcpy(record->Data.MX.pNameExchange, exchange, exchangeSize);
    // The size of the fixed MX structure, without the text behind it.
    record->wDataLength = sizeof(DNS_MX_DATAA);
  }
  return record;
}


}  // namespace

namespace dvr::net {

// Builds the list from a whole answer; any record that does not parse fails it.
DNS_STATUS ParseDnsAnswer(const unsigned char* answer, int length, PDNS_RECORD* results) {
  ns_msg message;
  if (ns_initparse(answer, length, &message) < 0) return DNS_ERROR_BAD_PACKET;
  // tail points at the link the next record goes into, which keeps the answer's order and needs no
  // special case for the first. head owns all records so far, so each failure below frees it.
  PDNS_RECORD head = nullptr, *tail = &head;
  int count = ns_msg_count(message, ns_s_an);
  for (int i = 0; i < count; ++i) {
    ns_rr rr;
    if (ns_parserr(&message, ns_s_an, i, &rr) < 0) {
      DnsRecordListFree(head, DnsFreeRecordList);
      return DNS_ERROR_BAD_PACKET;
    }
    char exchange[NS_MAXDNAME];
    WORD preference = 0;
    bool isMx = ns_rr_type(rr) == ns_t_mx;
    if (isMx) {
      // MX data is a two-byte preference and a name of at least one byte, hence 3. dn_expand gets
      // the bounds of the whole message because a compressed name may point back into earlier
      // parts of it.
      if (ns_rr_rdlen(rr) < 3 ||
          dn_expand(ns_msg_base(message), ns_msg_end(message), ns_rr_rdata(rr) + 2, exchange, sizeof exchange) < 0) {
        DnsRecordListFree(head, DnsFreeRecordList);
        return DNS_ERROR_BAD_PACKET;
      }
      preference = static_cast<WORD>(ns_get16(ns_rr_rdata(rr)));
    }
    PDNS_RECORD record = NewRecord(ns_rr_name(rr), static_cast<WORD>(ns_rr_type(rr)), isMx ? exchange : nullptr);
    if (!record) {
      DnsRecordListFree(head, DnsFreeRecordList);
      return ERROR_NOT_ENOUGH_MEMORY;
    }
    record->dwTtl = ns_rr_ttl(rr);
    record->Data.MX.wPreference = preference;
    *tail = record;
    tail = &record->pNext;
  }
  if (!head) return DNS_INFO_NO_RECORDS;
  *results = head;
  return ERROR_SUCCESS;
}

}  // namespace dvr::net

DNS_STATUS DnsQuery_A(const char* name, WORD type, DWORD options, void* extra, PDNS_RECORD* results,
                      void** reserved) {
  // Cleared before the arguments are checked, so that a failed call leaves the caller a null list.
  if (results) *results = nullptr;
  if (!name || !results || extra || reserved || type != DNS_TYPE_MX || options != DNS_QUERY_STANDARD)
    return ERROR_INVALID_PARAMETER;
  // A resolver state of its own keeps the server override to this call and shares nothing with
  // other threads.
  struct __res_state state;
  std::memset(&state, 0, sizeof state);
  if (res_ninit(&state) < 0) return DNS_ERROR_RCODE_SERVER_FAILURE;
  DNS_STATUS status;
  if (!UseServerFromEnvironment(&state)) {
    status = ERROR_INVALID_PARAMETER;
  } else {
    // A DNS message has at most 65535 bytes, so an answer fits whole.
    std::vector<unsigned char> answer(65536);
    int length = res_nquery(&state, name, ns_c_in, ns_t_mx, answer.data(), static_cast<int>(answer.size()));
    status = length < 0 ? StatusFromHostError(state.res_h_errno) : dvr::net::ParseDnsAnswer(answer.data(), length, results);
  }
  res_nclose(&state);
  return status;
}

void DnsRecordListFree(PDNS_RECORD list, DNS_FREE_TYPE) {
  while (list) {
    // Read before the free, which releases the record and its texts together.
    PDNS_RECORD next = list->pNext;
    std::free(list);
    list = next;
  }
}
