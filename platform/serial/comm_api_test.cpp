/*
 * Checks the Windows-style serial calls against pseudo-terminals, where the test plays the remote
 * device. The first two tests only parse mode texts into a DCB. The CommPort tests map a COM
 * number to a terminal path, open it by name and compare the DCB view with the termios settings
 * read from the same line. The OverlappedPort tests share one open port and one OVERLAPPED, so an
 * operation has to end before the next one reuses that structure. Expected failures are checked by
 * return value and mostly by last error too.
 */
#include "platform/serial/comm_api.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <string>

#include "platform/kernel/event.h"
#include "platform/kernel/waitable.h"
#include "platform/serial/serial_test_support.h"
#include "platform/serial/termios_map.h"
#include "platform/testing/child_process.h"

namespace dvr::serial::testing {
namespace {

// Each round starts from 4800 baud, 8 data bits and both flow flags set, so a field the text does
// not name shows up if it is touched. For "parity=s" only Parity changes: the baud rate must still
// read 4800 and the size 8.
TEST(BuildCommDcb, ModeTextsTheGrammarTakes) {
  struct Case {
    const char* text;
    DWORD baud;
    BYTE parity;
    BYTE data;
    BYTE stop;
  };
  const Case cases[] = {
      {"baud=9600 parity=E data=7 stop=1", 9600, EVENPARITY, 7, ONESTOPBIT},
      {"baud=19200 parity=N data=8 stop=1.5", 19200, NOPARITY, 8, ONE5STOPBITS},
      {"baud=115200 parity=O data=5 stop=2", 115200, ODDPARITY, 5, TWOSTOPBITS},
      {"  BAUD=1200   Parity=m DATA=6 STOP=2 ", 1200, MARKPARITY, 6, TWOSTOPBITS},
      {"parity=s", 4800, SPACEPARITY, 8, ONESTOPBIT},  // the rest stays as it was
  };
  for (const Case& c : cases) {
    DCB dcb{};
    dcb.BaudRate = 4800;
    dcb.ByteSize = 8;
    dcb.fOutX = 1;
    dcb.fOutxCtsFlow = 1;
    ASSERT_TRUE(BuildCommDCB(c.text, &dcb)) << c.text;
    EXPECT_EQ(dcb.BaudRate, c.baud) << c.text;
    EXPECT_EQ(dcb.Parity, c.parity) << c.text;
    EXPECT_EQ(dcb.ByteSize, c.data) << c.text;
    EXPECT_EQ(dcb.StopBits, c.stop) << c.text;
    EXPECT_EQ(dcb.fOutX, 1u) << "flow control is the caller's: " << c.text;
    EXPECT_EQ(dcb.fOutxCtsFlow, 1u) << c.text;
  }
}

// The list covers empty and blank texts, bad values, an unknown key, a comma as separator and a
// key without a value. The last text begins with a valid baud=9600, so the check for 4800 also
// proves that nothing is stored before the whole text has been accepted.
TEST(BuildCommDcb, RefusesWhatTheGrammarDoesNotKnow) {
  for (const char* text : {"", "   ", "baud=0", "baud=96x0", "parity=X", "parity=NN", "data=4", "data=9", "stop=3",
                           "stop=1.0", "speed=9600", "baud=9600,parity=N", "baud", "baud=9600 xon=on"}) {
    DCB dcb{};
    dcb.BaudRate = 4800;
    // Clears the code left by the previous round; otherwise an old ERROR_INVALID_PARAMETER could
    // satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(BuildCommDCB(text, &dcb)) << '"' << text << '"';
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << text;
    EXPECT_EQ(dcb.BaudRate, 4800u) << "left alone: " << text;
  }
}

// Maps COM<number> to `pty` and opens it for overlapped use.
void OpenPort(const Pty& pty, int number, HANDLE* port) {
  // ASSERT macros return from the function they stand in, which is why the handle comes back
  // through a pointer and callers wrap this in ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(MapPort(number, pty.path()));
  *port = OpenCom(number);
  ASSERT_NE(*port, INVALID_HANDLE_VALUE);
}

// Follows one number from unmapped to mapped, held and free again, then tries a mapping to a
// missing device and names that are no port. A missing device and a missing mapping give the same
// error, while a held port gives ERROR_ACCESS_DENIED.
TEST(CommPort, OpensThroughThePortTableAndRefusesWhatItCannotOpen) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  SetLastError(0);
  EXPECT_EQ(OpenCom(9), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << "no device for the number";

  ASSERT_TRUE(MapPort(9, pty.path()));
  HANDLE port = OpenCom(9);
  ASSERT_NE(port, INVALID_HANDLE_VALUE);
  SetLastError(0);
  EXPECT_EQ(OpenCom(9), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "held by the first handle";
  EXPECT_TRUE(CloseHandle(port));
  port = OpenCom(9);
  EXPECT_NE(port, INVALID_HANDLE_VALUE) << "free again after CloseHandle";
  CloseHandle(port);

  ASSERT_TRUE(MapPort(4, "/nonexistent/ttyUSB7"));
  EXPECT_EQ(OpenCom(4), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A value whose data is not a COM name names no port.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSerialCommKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  const char bad[] = "COM5x";
  // Values are named by device path, so this overwrites the entry that made the terminal COM9.
  // That is why COM9 stops opening below, and COM5 does not start to, since "COM5x" has a trailing
  // letter.
  ASSERT_EQ(RegSetValueEx(key, pty.path().c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bad), sizeof bad),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(OpenCom(5), INVALID_HANDLE_VALUE);
  EXPECT_EQ(OpenCom(9), INVALID_HANDLE_VALUE);
  // No digits, number zero, another prefix, and more digits than a port number may have.
  for (const char* name : {"\\\\.\\COM", "\\\\.\\COM0", "\\\\.\\LPT1", "\\\\.\\COM99999"}) {
    EXPECT_EQ(CreateFile(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE) << name;
  }
}

TEST(CommPort, APortStartsRawAndFlowControlFollowsTheDcb) {
  // The far end's line starts as the host sets up a terminal: XON/XOFF
  // handling and CR to NL on.
  Pty pty;
  HANDLE port = INVALID_HANDLE_VALUE;
  ASSERT_NO_FATAL_FAILURE(OpenPort(pty, 6, &port));
  termios line{};
  // The settings belong to the terminal, not to a descriptor, so the test's own slave descriptor
  // sees what opening the port changed.
  ASSERT_EQ(tcgetattr(pty.slave(), &line), 0);
  EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP | INPCK), 0u);
  EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(line.c_oflag & OPOST, 0u);
  DCB dcb{};
  ASSERT_TRUE(GetCommState(port, &dcb));
  EXPECT_EQ(dcb.fOutX, 0u);
  EXPECT_EQ(dcb.fInX, 0u);

  struct Case {
    DWORD outX, inX;
    tcflag_t bits;  // of IXON | IXOFF
  };
  // fOutX pairs with IXON and fInX with IXOFF. The last case turns both off after they were on, so
  // clearing is covered as well as setting.
  for (const Case& c : {Case{1, 1, IXON | IXOFF}, Case{1, 0, IXON}, Case{0, 1, IXOFF}, Case{0, 0, 0}}) {
    // Reading the state afresh keeps the other members as they are, so only the two flags differ
    // between rounds.
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb.fOutX = c.outX;
    dcb.fInX = c.inX;
    ASSERT_TRUE(SetCommState(port, &dcb));
    ASSERT_EQ(tcgetattr(pty.slave(), &line), 0);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), c.bits) << c.outX << c.inX;
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.fOutX, c.outX);
    EXPECT_EQ(back.fInX, c.inX);
  }
  CloseHandle(port);
}

DVR_TEST_CHILD(HoldPort) { return HoldPortChild(args); }

TEST(CommPort, ParityReachesTheLine) {
  Pty pty;
  HANDLE port = INVALID_HANDLE_VALUE;
  ASSERT_NO_FATAL_FAILURE(OpenPort(pty, 3, &port));
  struct Case {
    char letter;
    BYTE parity;
    tcflag_t bits;  // of PARENB | PARODD | CMSPAR
  };
  // Mark and space parity are both PARENB with CMSPAR; PARODD then selects mark.
  const Case cases[] = {{'N', NOPARITY, 0},
                        {'O', ODDPARITY, PARENB | PARODD},
                        {'E', EVENPARITY, PARENB},
                        {'M', MARKPARITY, PARENB | PARODD | CMSPAR},
                        {'S', SPACEPARITY, PARENB | CMSPAR}};
  for (const Case& c : cases) {
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port, &dcb));
    const std::string mode = std::string("baud=9600 parity=") + c.letter + " data=7 stop=1";
    ASSERT_TRUE(BuildCommDCB(mode.c_str(), &dcb));
    // What goes to tcsetattr; a pseudo-terminal then forces CS8 and clears
    // PARENB, so the line itself shows PARODD and CMSPAR only.
    termios wanted{};
    ASSERT_TRUE(ApplyDcb(dcb, &wanted));
    EXPECT_EQ(wanted.c_cflag & (PARENB | PARODD | CMSPAR), c.bits) << c.letter;
    EXPECT_EQ(wanted.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    ASSERT_TRUE(SetCommState(port, &dcb)) << c.letter;
    termios line{};
    ASSERT_EQ(tcgetattr(pty.slave(), &line), 0);
    // PARENB is masked out of the expectation: for 'E' the bits are PARENB alone, so the line must
    // show 0 here.
    EXPECT_EQ(line.c_cflag & (PARODD | CMSPAR), c.bits & (PARODD | CMSPAR)) << c.letter;
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    // The pseudo-terminal keeps neither PARENB nor CS7, so these two values can only match if they
    // come from the state last set rather than from the line.
    EXPECT_EQ(back.Parity, c.parity) << c.letter;
    EXPECT_EQ(back.ByteSize, 7);
  }
  DCB dcb{};
  ASSERT_TRUE(GetCommState(port, &dcb));
  // A rate without a termios speed constant has to be refused, not rounded to a neighbour.
  dcb.BaudRate = 12345;
  EXPECT_FALSE(SetCommState(port, &dcb));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(port);
}

TEST(CommPort, APortHeldByAnotherProcessIsRefused) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(MapPort(6, pty.path()));
  PortHeldElsewhere holder(6);
  ASSERT_TRUE(holder.held());
  SetLastError(0);
  EXPECT_EQ(OpenCom(6), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The lock goes away only when its holder lets go, so the release has to come before the second
  // OpenCom.
  EXPECT_EQ(holder.Release(), 0);
  HANDLE port = OpenCom(6);
  EXPECT_NE(port, INVALID_HANDLE_VALUE) << "free once the other process let go";
  CloseHandle(port);
}

// Opens COM2 on a fresh pseudo-terminal, ready for overlapped calls. The tests use ov_ for waits
// and reads alike, one after the other.
class OverlappedPort : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenPort(pty_, 2, &port_));
    // Manual reset, initially unset: once signalled it stays so until the next operation resets
    // it, and a later zero-timeout wait can still see it.
    ov_.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Without a mask WaitCommEvent is refused, so this has to precede any wait.
    ASSERT_TRUE(SetCommMask(port_, EV_RXCHAR));
  }
  void TearDown() override {
    // The port goes before the event, because a pending operation may still signal ov_.hEvent
    // while the port is open. A test that closes the port itself stores INVALID_HANDLE_VALUE,
    // which avoids a second close.
    if (port_ != INVALID_HANDLE_VALUE) CloseHandle(port_);
    CloseHandle(ov_.hEvent);
  }
  // The two zeros are the write timeouts, which leaves writes without a time limit.
  void SetTimeouts(DWORD interval, DWORD multiplier, DWORD constant) {
    COMMTIMEOUTS t{interval, multiplier, constant, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port_, &t));
  }

  Pty pty_;
  HANDLE port_ = INVALID_HANDLE_VALUE;
  OVERLAPPED ov_{};
};

TEST_F(OverlappedPort, AWaitEndsWhenInputArrivesAndReadsFollowTheTimeouts) {
  DWORD events = 0xFFFF;
  ASSERT_FALSE(WaitCommEvent(port_, &events, &ov_));
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
  DWORD moved = 0;
  // FALSE asks without waiting, so an unfinished wait has to answer ERROR_IO_INCOMPLETE.
  EXPECT_FALSE(GetOverlappedResult(port_, &ov_, &moved, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_INCOMPLETE));
  ASSERT_TRUE(pty_.Send("hello"));
  ASSERT_EQ(WaitForSingleObject(ov_.hEvent, 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(GetOverlappedResult(port_, &ov_, &moved, TRUE));
  EXPECT_EQ(events, EV_RXCHAR);
  COMSTAT stat{};
  // Starts at 1 so that the zero checked below must have been written by the call.
  DWORD errors = 1;
  ASSERT_TRUE(ClearCommError(port_, &errors, &stat));
  EXPECT_EQ(errors, 0u);
  EXPECT_EQ(stat.cbInQue, 5u);
  // Input already waiting: the wait completes at once, its event set.
  EXPECT_TRUE(WaitCommEvent(port_, &events, &ov_));
  EXPECT_EQ(WaitForSingleObject(ov_.hEvent, 0), WAIT_OBJECT_0);

  // Whatever is there, at once.
  SetTimeouts(MAXDWORD, 0, 0);
  char buffer[64] = {};
  DWORD got = 0;
  // Three of the five waiting bytes are taken. The next read asks for 64 and returns at once with
  // the remaining two.
  ASSERT_TRUE(ReadFile(port_, buffer, 3, &got, &ov_));
  EXPECT_EQ(std::string(buffer, got), "hel");
  ASSERT_TRUE(ReadFile(port_, buffer, sizeof buffer, &got, &ov_));
  EXPECT_EQ(std::string(buffer, got), "lo");
  // A read of more than comes ends when the gap after the last byte exceeds the interval.
  SetTimeouts(30, 0, 0);
  ASSERT_TRUE(pty_.Send("xyz"));
  // Three bytes are short of 64 and the 30 ms gap has only begun, so this normally stays pending
  // and the watcher ends it. Both outcomes are accepted.
  ASSERT_TRUE(ReadFile(port_, buffer, sizeof buffer, &got, &ov_) || GetLastError() == ERROR_IO_PENDING);
  ASSERT_TRUE(GetOverlappedResult(port_, &ov_, &got, TRUE));
  EXPECT_EQ(std::string(buffer, got), "xyz");
  // A pending read given up by PurgeComm.
  SetTimeouts(0, 0, 0);
  ASSERT_FALSE(ReadFile(port_, buffer, 1, &got, &ov_));
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
  ASSERT_TRUE(PurgeComm(port_, PURGE_RXABORT | PURGE_RXCLEAR));
  EXPECT_FALSE(GetOverlappedResult(port_, &ov_, &got, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_OPERATION_ABORTED));
}

// The starting value 0xFFFF must turn into 0, which tells a wait ended by a mask change from one
// ended by an event.
TEST_F(OverlappedPort, ChangingTheMaskEndsAPendingWaitAndAnEmptyMaskIsRefused) {
  DWORD events = 0xFFFF;
  ASSERT_FALSE(WaitCommEvent(port_, &events, &ov_));
  EXPECT_FALSE(WaitCommEvent(port_, &events, &ov_)) << "one wait at a time";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ASSERT_TRUE(SetCommMask(port_, 0));
  DWORD moved = 0;
  EXPECT_TRUE(GetOverlappedResult(port_, &ov_, &moved, TRUE));
  EXPECT_EQ(events, 0u);
  EXPECT_FALSE(WaitCommEvent(port_, &events, &ov_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(OverlappedPort, AHangUpEndsThePendingWaitAndFailsEveryLaterCall) {
  DWORD events = 0;
  ASSERT_FALSE(WaitCommEvent(port_, &events, &ov_));
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_PENDING));
  // Closing the master hangs up the slave side, which the watcher's poll reports even though no
  // input arrives.
  pty_.CloseMaster();
  ASSERT_EQ(WaitForSingleObject(ov_.hEvent, 10000), WAIT_OBJECT_0);
  DWORD moved = 0;
  EXPECT_FALSE(GetOverlappedResult(port_, &ov_, &moved, TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  EXPECT_FALSE(WaitCommEvent(port_, &events, &ov_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  COMSTAT stat{};
  // The 7 must be wiped although the call fails, so a caller does not act on an old count.
  stat.cbInQue = 7;
  EXPECT_FALSE(ClearCommError(port_, nullptr, &stat));
  EXPECT_EQ(stat.cbInQue, 0u);
  char byte;
  DWORD got = 0;
  EXPECT_FALSE(ReadFile(port_, &byte, 1, &got, &ov_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  EXPECT_TRUE(CloseHandle(port_));
  // Tells TearDown that the handle is already closed.
  port_ = INVALID_HANDLE_VALUE;
}

}  // namespace
}  // namespace dvr::serial::testing
