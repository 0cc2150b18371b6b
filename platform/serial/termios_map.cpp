#include "platform/serial/termios_map.h"

#include <iterator>

namespace dvr::serial {
namespace {

struct Speed {
  DWORD baud;
  speed_t code;
};

constexpr Speed kSpeeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600},
};

bool CodeOfBaud(DWORD baud, speed_t* code) {
  for (const Speed& s : kSpeeds) {
    if (s.baud == baud) {
      *code = s.code;
      return true;
    }
  }
  return false;
}

DWORD BaudOfCode(speed_t code) {
  for (const Speed& s : kSpeeds) {
    if (s.code == code) return s.baud;
  }
  return 0;
}

}  // namespace

void MakeRaw(termios* tio) {
  // A port starts as a Windows port does: every byte passes as it came, and
  // XON/XOFF are data until a DCB asks for software flow control (the
  // host's default line has IXON on, which would swallow 0x11 and 0x13).
  tio->c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                         IXANY | INPCK | IUCLC | IMAXBEL);
  tio->c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio->c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio->c_cflag |= CLOCAL | CREAD;
  // With VMIN 1 a non-blocking read of an empty queue gives EAGAIN, so an
  // end of file can only mean a hang-up.
  tio->c_cc[VMIN] = 1;
  tio->c_cc[VTIME] = 0;
}

bool ApplyDcb(const DCB& dcb, termios* tio) {
  speed_t speed = 0;
  if (!CodeOfBaud(dcb.BaudRate, &speed)) return false;
  tcflag_t size = 0;
  switch (dcb.ByteSize) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return false;
  }
  tcflag_t parity = 0;
  switch (dcb.Parity) {
    case NOPARITY: break;
    case ODDPARITY: parity = PARENB | PARODD; break;
    case EVENPARITY: parity = PARENB; break;
    // With CMSPAR the parity bit is fixed: PARODD makes it 1 (mark), else 0.
    case MARKPARITY: parity = PARENB | PARODD | CMSPAR; break;
    case SPACEPARITY: parity = PARENB | CMSPAR; break;
    default: return false;
  }
  if (dcb.StopBits > TWOSTOPBITS) return false;
  cfsetispeed(tio, speed);
  cfsetospeed(tio, speed);
  tio->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  tio->c_cflag |= size | parity;
  // Linux has one or two stop bits only; 1.5 (meant for 5 data bits) is
  // nearest to two.
  if (dcb.StopBits != ONESTOPBIT) tio->c_cflag |= CSTOPB;
  if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) tio->c_cflag |= CRTSCTS;
  tio->c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | INPCK);
  if (dcb.fOutX) tio->c_iflag |= IXON;
  if (dcb.fInX) tio->c_iflag |= IXOFF;
  if (dcb.fParity && parity) tio->c_iflag |= INPCK;
  if (dcb.XonChar) tio->c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
  if (dcb.XoffChar) tio->c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
  return true;
}

DCB DcbOf(const termios& tio, const DCB& kept, bool pseudoTerminal) {
  DCB dcb = kept;
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = BaudOfCode(cfgetospeed(&tio));
  switch (tio.c_cflag & CSIZE) {
    case CS5: dcb.ByteSize = 5; break;
    case CS6: dcb.ByteSize = 6; break;
    case CS7: dcb.ByteSize = 7; break;
    default: dcb.ByteSize = 8; break;
  }
  const tcflag_t c = tio.c_cflag;
  if (!(c & PARENB)) dcb.Parity = NOPARITY;
  else if (c & CMSPAR) dcb.Parity = (c & PARODD) ? MARKPARITY : SPACEPARITY;
  else dcb.Parity = (c & PARODD) ? ODDPARITY : EVENPARITY;
  if (pseudoTerminal) {
    dcb.ByteSize = kept.ByteSize;
    dcb.Parity = kept.Parity;
  }
  if (!(c & CSTOPB)) dcb.StopBits = ONESTOPBIT;
  else if (kept.StopBits != ONE5STOPBITS) dcb.StopBits = TWOSTOPBITS;
  dcb.fOutxCtsFlow = (c & CRTSCTS) ? 1 : 0;
  if (!(c & CRTSCTS) && dcb.fRtsControl == RTS_CONTROL_HANDSHAKE) dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fOutX = (tio.c_iflag & IXON) ? 1 : 0;
  dcb.fInX = (tio.c_iflag & IXOFF) ? 1 : 0;
  dcb.fParity = (tio.c_iflag & INPCK) ? 1 : 0;
  dcb.fBinary = 1;
  dcb.XonChar = static_cast<char>(tio.c_cc[VSTART]);
  dcb.XoffChar = static_cast<char>(tio.c_cc[VSTOP]);
  return dcb;
}

}  // namespace dvr::serial
