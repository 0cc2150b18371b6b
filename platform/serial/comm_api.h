// Serial ports: the Win32 communications functions over termios.
//
// A port is opened with CreateFile("\\.\COM<n>", ...): the port table
// (port_table.h) names the host device of COM<n>. The device is opened
// read-write, non-blocking and without becoming the controlling terminal,
// and held exclusively with flock(LOCK_EX|LOCK_NB) (TIOCEXCL does not stop
// root, and CI runs as root), so a port held by another handle or process
// fails with ERROR_ACCESS_DENIED; a number with no device, or a device node
// that is missing, fails with ERROR_FILE_NOT_FOUND. The line is put in raw
// mode at open: bytes pass unchanged, nothing is echoed.
//
// Settings (DCB): baud rates up to 921600 (other rates give
// ERROR_INVALID_PARAMETER), 5 to 8 data bits, parity none, odd, even, mark
// and space (mark and space through CMSPAR), XON/XOFF (IXON for fOutX, IXOFF
// for fInX), CTS output flow and RTS handshake as CRTSCTS, RTS raised or
// dropped through TIOCMBIS/TIOCMBIC (a refusal is ignored on a
// pseudo-terminal, which has no modem lines). Linux has only one and two
// stop bits: 1.5 becomes two (CSTOPB), and GetCommState gives back 1.5 for
// a port that was set so. DSR output flow (fOutxDsrFlow), DTR handshake and
// the XON/XOFF limits have no termios counterpart: they are kept and
// returned by GetCommState but do not change the line.
//
// Overlapped I/O exists for these handles only: WaitCommEvent and ReadFile
// take an OVERLAPPED whose event is reset when the call starts and set when
// the operation completes (for a wait: input is waiting, the mask was
// changed, or the line hung up; for a read: the timeouts below ended it).
// A call that can complete at once does so and returns TRUE (the event is
// set too); otherwise it returns FALSE with ERROR_IO_PENDING and
// GetOverlappedResult gives the outcome. Internal holds the Win32 error of
// the completed operation (STATUS_PENDING while it runs) and InternalHigh
// the bytes moved. One wait and one read may be pending per handle at a
// time. Closing the handle abandons a pending operation without touching
// its OVERLAPPED again.
//
// Event masks: only EV_RXCHAR is reported (the other EV_ bits are accepted
// and never occur). Line errors are not counted: ClearCommError gives 0.
//
// Reads follow COMMTIMEOUTS: a read returns when the requested count has
// arrived, when ReadTotalTimeoutMultiplier * count + ReadTotalTimeoutConstant
// ms have passed since it started (no limit when both are 0), or when more
// than ReadIntervalTimeout ms pass between two bytes (0: not used);
// ReadIntervalTimeout MAXDWORD with both totals 0 returns at once with
// what is there. Writes are done when they return (the write timeouts bound
// how long a full output queue is waited for).
//
// A line that hung up (a USB adapter pulled out, the other end of a
// pseudo-terminal closed) fails every later call with
// ERROR_DEVICE_NOT_CONNECTED, and a pending wait or read completes with it.
//
// Thread-safe: a handle may be used from several threads.
#pragma once

#include "platform/base/errors.h"
#include "platform/base/wintypes.h"
#include "platform/files/file_api.h"

#define FILE_FLAG_OVERLAPPED 0x40000000u
#ifndef MAXDWORD
#define MAXDWORD 0xFFFFFFFFu
#endif

// DCB.Parity
#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4
// DCB.StopBits
#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2
// DCB.fDtrControl
#define DTR_CONTROL_DISABLE 0x00
#define DTR_CONTROL_ENABLE 0x01
#define DTR_CONTROL_HANDSHAKE 0x02
// DCB.fRtsControl
#define RTS_CONTROL_DISABLE 0x00
#define RTS_CONTROL_ENABLE 0x01
#define RTS_CONTROL_HANDSHAKE 0x02
#define RTS_CONTROL_TOGGLE 0x03

#define CBR_110 110
#define CBR_300 300
#define CBR_600 600
#define CBR_1200 1200
#define CBR_2400 2400
#define CBR_4800 4800
#define CBR_9600 9600
#define CBR_14400 14400
#define CBR_19200 19200
#define CBR_38400 38400
#define CBR_57600 57600
#define CBR_115200 115200

// Event mask bits.
#define EV_RXCHAR 0x0001u
#define EV_RXFLAG 0x0002u
#define EV_TXEMPTY 0x0004u
#define EV_CTS 0x0008u
#define EV_DSR 0x0010u
#define EV_RLSD 0x0020u
#define EV_BREAK 0x0040u
#define EV_ERR 0x0080u
#define EV_RING 0x0100u

// PurgeComm flags.
#define PURGE_TXABORT 0x0001u
#define PURGE_RXABORT 0x0002u
#define PURGE_TXCLEAR 0x0004u
#define PURGE_RXCLEAR 0x0008u

#define STATUS_PENDING 0x00000103u

struct DCB {
  DWORD DCBlength;
  DWORD BaudRate;
  DWORD fBinary : 1;
  DWORD fParity : 1;
  DWORD fOutxCtsFlow : 1;
  DWORD fOutxDsrFlow : 1;
  DWORD fDtrControl : 2;
  DWORD fDsrSensitivity : 1;
  DWORD fTXContinueOnXoff : 1;
  DWORD fOutX : 1;
  DWORD fInX : 1;
  DWORD fErrorChar : 1;
  DWORD fNull : 1;
  DWORD fRtsControl : 2;
  DWORD fAbortOnError : 1;
  DWORD fDummy2 : 17;
  WORD wReserved;
  WORD XonLim;
  WORD XoffLim;
  BYTE ByteSize;
  BYTE Parity;
  BYTE StopBits;
  char XonChar;
  char XoffChar;
  char ErrorChar;
  char EofChar;
  char EvtChar;
  WORD wReserved1;
};
using LPDCB = DCB*;
static_assert(sizeof(DCB) == 28);

struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout;
  DWORD ReadTotalTimeoutMultiplier;
  DWORD ReadTotalTimeoutConstant;
  DWORD WriteTotalTimeoutMultiplier;
  DWORD WriteTotalTimeoutConstant;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

struct COMSTAT {
  DWORD fCtsHold : 1;
  DWORD fDsrHold : 1;
  DWORD fRlsdHold : 1;
  DWORD fXoffHold : 1;
  DWORD fXoffSent : 1;
  DWORD fEof : 1;
  DWORD fTxim : 1;
  DWORD fReserved : 25;
  DWORD cbInQue;
  DWORD cbOutQue;
};
using LPCOMSTAT = COMSTAT*;

// Fills the baud rate, parity, data bits and stop bits of `dcb` from a mode
// text of the form "baud=9600 parity=E data=7 stop=1": keywords in any
// order and case, separated by blanks; baud a positive number, parity one of
// N O E M S, data 5 to 8, stop 1, 1.5 or 2. Only the members a keyword names
// change (flow control stays as the caller set it). A text the grammar
// refuses (unknown keyword, bad value, empty text) gives FALSE with
// ERROR_INVALID_PARAMETER and leaves `dcb` alone.
BOOL BuildCommDCB(LPCSTR definition, LPDCB dcb);

BOOL GetCommState(HANDLE file, LPDCB dcb);
BOOL SetCommState(HANDLE file, LPDCB dcb);
BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
// Setting the mask completes a pending wait with an event mask of 0.
BOOL SetCommMask(HANDLE file, DWORD eventMask);
BOOL GetCommMask(HANDLE file, LPDWORD eventMask);
// RXABORT/TXABORT end a pending read with ERROR_OPERATION_ABORTED;
// RXCLEAR/TXCLEAR drop the queues (tcflush).
BOOL PurgeComm(HANDLE file, DWORD flags);
// *errors is always 0 (see above); the COMSTAT queue counts come from
// TIOCINQ and TIOCOUTQ. On failure the COMSTAT is zeroed.
BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT stat);
// Waits for an event of the mask. FALSE with ERROR_INVALID_PARAMETER when
// the mask is 0 or a wait is already pending.
BOOL WaitCommEvent(HANDLE file, LPDWORD eventMask, LPOVERLAPPED overlapped);
// The outcome of an overlapped call on a serial port handle; with `wait`
// it waits for the operation's end, else a running one gives FALSE with
// ERROR_IO_INCOMPLETE. A failed operation gives FALSE with its error.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait);

#define BuildCommDCBA BuildCommDCB
