// Turns a notification record into the event callbacks: finds the site by
// the record's name, else by the sender's address (for kind-11 records
// also by the address the sender's text resolves to), and calls the
// registered callbacks. A record whose site is not found is dropped.
//
//   kinds 0-9   EVENTPROC (site, event type, camera) and EVENTPROC2 (site,
//               event type, camera, year, month, day, hour, minute,
//               second; zeros for kinds 0-8)
//   kind 11     EVENTPROC3 with those values, then the record's two
//               further values
//
// Threads: called on the notify thread; the site lookup keeps itself safe.
#pragma once

#include <string>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/notify/notify_records.h"

namespace quorvel {

class EventSites {
 public:
  virtual ~EventSites() = default;
  // -1 when no site has it.
  virtual int FindSiteByName(const std::string& name) const = 0;
  virtual int FindSiteByAddress(const std::string& address) const = 0;
};

struct EventProcs {
  CWnd* owner = nullptr;
  EVENTPROC proc = nullptr;
  EVENTPROC2 proc2 = nullptr;
  EVENTPROC3 proc3 = nullptr;
};

// The site of the record, or -1.
int FindEventSite(const EventSites& sites, const NotifyRecord& record, const char* sender);
void DispatchEvent(const EventSites& sites, const EventProcs& procs, const char* sender, const NotifyRecord& record);

}  // namespace quorvel
