// Serial ports in one include: the communications functions over termios
// (comm_api.h), the SetupAPI subset that lists the ports over sysfs
// (setup_api.h) and the table of stable COM numbers (port_table.h).
#pragma once

#include "platform/serial/comm_api.h"
#include "platform/serial/port_table.h"
#include "platform/serial/setup_api.h"
