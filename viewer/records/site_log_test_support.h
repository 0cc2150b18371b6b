// What the tests that run the viewer whole read back from a profile's
// event log in the test's system root.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/system_root.h"
#include "viewer/records/site_log_record.h"

namespace lyskor::testing {

// The connection records ("Connected" status records) in the event log of
// profile `profile`.
inline int ConnectRecords(const std::string& profile) {
  std::ifstream in(dvr::SystemRoot() / "drives" / "c" / ("NET_" + profile + ".log"), std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  int connects = 0;
  for (std::size_t at = 0; at + sizeof(SITE_LOG_RECORD) <= log.size(); at += sizeof(SITE_LOG_RECORD)) {
    SITE_LOG_RECORD r;
    std::memcpy(&r, log.data() + at, sizeof r);
    if (r.code == kRecordStatus && std::strncmp(r.text, "Connected", 9) == 0) ++connects;
  }
  return connects;
}

}  // namespace lyskor::testing
