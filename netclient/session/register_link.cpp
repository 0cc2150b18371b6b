/*
 * Runs one blocking exchange per call with a registration server, on a local CNetSocket whose
 * destructor also covers the early returns. The protocol builders supply the bytes to send; the
 * query then collects the reply in pieces until the protocol code finds it complete, and no state
 * is kept between calls.
 */
#include "netclient/session/register_link.h"

#include <cstring>
#include <vector>

#include "netclient/session/net_socket.h"
#include "platform/base/clock.h"
#include "platform/kernel/kernel_time.h"

namespace quorvel {
namespace {

// Empty when the host name or its lookup fails. A null pointer ends the address list.
std::vector<Ipv4Address> LocalAddresses() {
  std::vector<Ipv4Address> out;
  char name[256];
  if (gethostname(name, sizeof name) != 0) return out;
  hostent* h = gethostbyname(name);
  for (int i = 0; h && h->h_addr_list[i]; ++i) {
    Ipv4Address a;
    std::memcpy(a.data(), h->h_addr_list[i], 4);
    out.push_back(a);
  }
  return out;
}

}  // namespace

int ReportToRegisterServer(const char* server, int port, const RegisterRecord& record, BYTE option,
                           const char* name) {
  CNetSocket link;
  if (!link.Create() || !link.Connect(server, port)) return 0;
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::vector<BYTE> report = BuildRegisterReport(record, option, now, LocalAddresses(), name ? name : "");
  if (!report.empty()) link.SendAll(report.data(), static_cast<int>(report.size()));
  link.Close();
  return 1;
}

int QueryRegisterServer(const char* server, int port, DWORD timeoutMs, const RegisterRecord& record, BYTE option,
                        char (&address)[kRegisterAddressSize]) {
  // Set first, so that every early return leaves an empty string.
  address[0] = 0;
  CNetSocket link;
  if (!link.Create() || !link.Connect(server, port)) return kRegisterShortAnswer;
  auto query = BuildRegisterQuery(record, option);
  if (link.SendAll(query.data(), static_cast<int>(query.size())) <= 0) return kRegisterShortAnswer;
  std::vector<BYTE> answer;
  BYTE buffer[512];
  // Checked only between polls: with 3000 ms and a silent server, polls start at 0 and 2000 and
  // the loop ends near 4000.
  std::uint64_t deadline = dvr::clock::MonotonicMs() + timeoutMs;
  while (RegisterAnswerIncomplete(answer.data(), static_cast<int>(answer.size())) &&
         dvr::clock::MonotonicMs() < deadline) {
    int n = link.Receive(buffer, sizeof buffer, 2);
    // The peer may close right after answering; what arrived before that is still read below.
    if (n < 0) break;
    answer.insert(answer.end(), buffer, buffer + n);
  }
  link.Close();
  return ReadRegisterAnswer(answer.data(), static_cast<int>(answer.size()), address);
}

}  // namespace quorvel
