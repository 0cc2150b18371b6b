// Feeds arbitrary datagrams to the notification parser. It must never read
// outside the datagram, and every record it hands out must pass the range
// checks.
#include <cstddef>
#include <cstdint>

#include "netclient/notify/notify_records.h"

namespace {
volatile int g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= quorvel::kNotifyDatagramLimit) return 0;
  // A copy of exactly the datagram's size, so any read past it is caught.
  auto* copy = new std::uint8_t[size > 0 ? size : 1];
  for (std::size_t i = 0; i < size; ++i) copy[i] = data[i];
  quorvel::ParseNotifyDatagram(copy, size, [](const quorvel::NotifyRecord& r) {
    if (r.kind < 0 || r.kind > 11 || r.kind == 10 || r.camera < 0 || r.camera > 31 || r.state < 0 ||
        r.state > 255 || r.name.size() > 254 || r.event_type < 50 || r.event_type > 52)
      __builtin_trap();
    g_sink = r.number + static_cast<int>(r.name.size()) + r.year;
  });
  delete[] copy;
  return 0;
}
