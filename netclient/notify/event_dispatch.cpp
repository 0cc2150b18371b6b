/*
 * Routes one parsed record in two steps: DispatchEvent asks FindEventSite for a site index and,
 * once it has one, picks the callbacks by record kind. Nothing is kept between calls; the
 * arguments carry all the state.
 */
#include "netclient/notify/event_dispatch.h"

#include "platform/net/winsock.h"

namespace quorvel {

int FindEventSite(const EventSites& sites, const NotifyRecord& r, const char* sender) {
  std::string address = sender ? sender : "";
  int site = r.name.empty() ? -1 : sites.FindSiteByName(r.name);
  if (site < 0) site = sites.FindSiteByAddress(address);
  if (site < 0 && r.kind == 11 && !address.empty()) {
    // Sites may be known by a host name that resolves to the sender.
    if (hostent* h = gethostbyname(address.c_str()); h && h->h_addr_list[0]) {
      in_addr a{};
      const auto* b = reinterpret_cast<const BYTE*>(h->h_addr_list[0]);
      a.s_addr = static_cast<ULONG>(b[0]) | (static_cast<ULONG>(b[1]) << 8) | (static_cast<ULONG>(b[2]) << 16) |
                 (static_cast<ULONG>(b[3]) << 24);
      site = sites.FindSiteByAddress(inet_ntoa(a));
    }
  }
  return site;
}

void DispatchEvent(const EventSites& sites, const EventProcs& procs, const char* sender, const NotifyRecord& r) {
  int site = FindEventSite(sites, r, sender);
  if (site < 0) return;
  auto s = static_cast<unsigned>(site);
  if (r.kind == 11) {
    if (procs.proc3)
      procs.proc3(procs.owner, s, r.event_type, r.camera, r.year, r.month, r.day, r.hour, r.minute, r.second,
                  static_cast<unsigned>(r.value1), r.value2);
    // Kind 11 ends here even when proc3 is null, so proc and proc2 never receive it.
    return;
  }
  if (procs.proc) procs.proc(procs.owner, s, r.event_type, r.camera);
  if (procs.proc2)
    procs.proc2(procs.owner, s, r.event_type, r.camera, r.year, r.month, r.day, r.hour, r.minute, r.second);
}

}  // namespace quorvel
