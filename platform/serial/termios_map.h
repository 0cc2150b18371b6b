// DCB <-> termios (internal to platform/serial; the rules are in
// comm_api.h).
#pragma once

#include <termios.h>

#include "platform/serial/comm_api.h"

namespace dvr::serial {

// Raw mode, as a port starts: no line editing, echo, signals, input or
// output processing and no software flow control; a read waits for one
// byte (VMIN 1, VTIME 0; the port's descriptor is non-blocking, so it
// returns what is there).
void MakeRaw(termios* tio);

// Sets speed, size, parity, stop bits and flow control of `tio` from
// `dcb`. False when the DCB holds a value the line cannot take (baud rate,
// data bits, parity or stop bits out of range).
bool ApplyDcb(const DCB& dcb, termios* tio);

// The DCB of a line: what termios holds, the rest from `kept` (the state
// set last). 1.5 stop bits in `kept` stay 1.5 while CSTOPB is set. A
// pseudo-terminal always reads back as 8 data bits without parity (the
// kernel frames nothing there), so for one the data bits and parity come
// from `kept`.
DCB DcbOf(const termios& tio, const DCB& kept, bool pseudoTerminal);

}  // namespace dvr::serial
