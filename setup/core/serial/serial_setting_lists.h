// The fixed lists behind a serial port's five settings. A POS capture
// device's record keeps the index into each list; the registry packs the
// five indexes into one value, and the POS page's combos show these texts
// in this order, so index i of a combo is index i of the record.
#pragma once

#include <array>

namespace corvane::serial {

inline constexpr std::array<const char*, 5> kParityNames = {"None", "Odd", "Even", "Mark", "Space"};
inline constexpr std::array<const char*, 11> kBaudNames = {"1200",   "2400",   "4800",   "9600",
                                                           "19200",  "38400",  "57600",  "115200",
                                                           "230400", "460800", "921600"};
inline constexpr std::array<const char*, 3> kStopBitsNames = {"1", "1.5", "2"};
inline constexpr std::array<const char*, 3> kFlowControlNames = {"None", "Hardware", "Xon/Xoff"};
inline constexpr std::array<const char*, 4> kDataBitsNames = {"5", "6", "7", "8"};

}  // namespace corvane::serial
