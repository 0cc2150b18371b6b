// The port table: which host device each COM number stands for.
//
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM holds one REG_SZ value
// per host device: its name is the host path ("/dev/ttyUSB0"), its data
// "COM<n>". Numbers are stable: ttyS<k> is always COM<k+1>; any other
// device takes, the first time the enumeration sees it, the lowest number
// that no value uses and that lies above every ttyS port of the machine,
// and keeps it while it is unplugged. Records kept by port position stay
// with their port when a USB adapter comes and goes.
//
// A test maps COM<n> to a pseudo-terminal by writing one value. A value
// whose data is not "COM<digits>" (digits 1 to 255) is ignored when a
// number is looked up and is never overwritten.
#pragma once

#include <string>

namespace dvr::serial {

inline constexpr char kSerialCommKey[] = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
inline constexpr int kMaxPortNumber = 255;

// n for "COM<n>" (any case, nothing after the digits, 1..255), else 0.
int ParsePortName(const std::string& text);

// The host device of COM<number>: the first value whose data names it.
// False when there is none.
bool HostDeviceOfPort(int number, std::string* hostPath);

// The number of a device found by the enumeration: `ttySIndex` >= 0 for
// ttyS<index> (COM<index+1>, written to the table when missing), else the
// number the table holds for `hostPath`, or a new one above
// `highestTtySNumber`, written to the table. 0 when the table's value for
// the device is not a COM name, or when the registry cannot be written.
int PortNumberOfDevice(const std::string& hostPath, int ttySIndex, int highestTtySNumber);

}  // namespace dvr::serial
