// Feeds arbitrary bytes as a DNS server's answer to an MX query. Either the
// whole answer reads or none of it does; every record of a list handed out
// has a terminated name, and an MX record a terminated exchanger.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/net/dns_answer.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65535) return 0;  // a DNS message is never longer
  // A copy of exactly the input's size, so a read past the answer is caught.
  std::vector<unsigned char> answer(data, data + size);
  PDNS_RECORD list = nullptr;
  const DNS_STATUS status = dvr::net::ParseDnsAnswer(answer.data(), static_cast<int>(answer.size()), &list);
  if (status != ERROR_SUCCESS) {
    Check(list == nullptr);
    return 0;
  }
  Check(list != nullptr);
  for (PDNS_RECORD r = list; r; r = r->pNext) {
    Check(r->pName != nullptr);
    std::strlen(r->pName);
    if (r->wType == DNS_TYPE_MX) {
      Check(r->Data.MX.pNameExchange != nullptr);
      std::strlen(r->Data.MX.pNameExchange);
    }
  }
  DnsRecordListFree(list, DnsFreeRecordList);
  return 0;
}
