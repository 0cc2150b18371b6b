/*
 * Drives a real CComPort against a pseudo-terminal mapped as port 9. A test opens the port, sends
 * bytes from the terminal's master side, and the port's worker passes them to OnReceive, which
 * records them in the fixture's Owner. The test thread polls the atomics there with Eventually and
 * compares the recorded chunks after Close. Message boxes are answered by a script set up
 * beforehand, and the boxes shown are then counted and compared through Asked.
 */
#include "setup/pos/com_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/test_support.h"
#include "platform/kernel/thread.h"
#include "platform/serial/serial_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/dialog_codes.h"
#include "platform/ui/dialog/message_box.h"

namespace corvane::pos::testing {
namespace {

using dvr::serial::testing::MapPort;
using dvr::serial::testing::OpenCom;
using dvr::serial::testing::PortHeldElsewhere;
using dvr::serial::testing::Pty;
using dvr::testing::Eventually;

DVR_TEST_CHILD(HoldPort) { return dvr::serial::testing::HoldPortChild(args); }

// What the owner's callback saw.
struct Owner {
  // Guards chunks and ports, which the worker fills; the atomics below can be polled without it.
  std::mutex mu;
  std::vector<std::string> chunks;
  std::vector<UINT> ports;
  std::atomic<DWORD> workerThread{0};
  std::atomic<int> calls{0};
  std::atomic<int> bytes{0};
  std::atomic<bool> closed{false};
  // Callbacks that began after closed was set; it has to stay 0.
  std::atomic<int> late{0};

  std::string All() {
    std::lock_guard lock(mu);
    std::string all;
    for (const auto& c : chunks) all += c;
    return all;
  }
};

// Runs on the worker thread. The call count is raised last, so a test that sees calls reach a
// number finds the chunk, the thread id and the byte count of that call already stored.
void OnReceive(LPVOID owner, UINT port, int length, BYTE* data) {
  auto* o = static_cast<Owner*>(owner);
  if (o->closed) ++o->late;
  {
    std::lock_guard lock(o->mu);
    // The bytes are copied because the worker's buffer is a local that the next read overwrites.
    o->chunks.emplace_back(reinterpret_cast<char*>(data), static_cast<std::size_t>(length));
    o->ports.push_back(port);
  }
  o->workerThread = GetCurrentThreadId();
  o->bytes += length;
  ++o->calls;
}

// The settings the port took, for the members a pseudo-terminal cannot show.
class InspectablePort : public CComPort {
 public:
  const DCB& dcb() const { return m_dcb; }
};

// Linux lists a process's live threads by id under this directory, so the check relies on
// GetCurrentThreadId giving the kernel's thread id.
bool ThreadGone(DWORD tid) { return !std::filesystem::exists("/proc/self/task/" + std::to_string(tid)); }

class ComPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    ASSERT_TRUE(MapPort(9, pty_.path()));
    port_.SetReceiveCallback(&OnReceive);
    dvr::script::Reset();
  }
  BOOL Open(UINT baud = 9600, char parity = 'N', UINT data = 8, float stop = 1.0f, int flow = 0) {
    return port_.Open(&owner_, 9, baud, parity, data, stop, flow, EV_RXCHAR, 512);
  }
  termios Line() {
    termios line{};
    EXPECT_EQ(tcgetattr(pty_.slave(), &line), 0);
    return line;
  }

  // Members are destroyed in reverse order, so port_ stops its worker before the Owner it reports
  // to and the terminal it reads from go away.
  Pty pty_;
  Owner owner_;
  InspectablePort port_;
};

TEST(ComPortModeText, StopBitsAreWrittenAsTheGrammarWantsThem) {
  EXPECT_EQ(CComPort::ModeText(9600, 'N', 8, 1.0f), "baud=9600 parity=N data=8 stop=1");
  EXPECT_EQ(CComPort::ModeText(4800, 'E', 7, 1.5f), "baud=4800 parity=E data=7 stop=1.5");
  EXPECT_EQ(CComPort::ModeText(115200, 'O', 8, 2.0f), "baud=115200 parity=O data=8 stop=2");
}

TEST_F(ComPortTest, OpenGivesTheLineItsSettings) {
  ASSERT_TRUE(Open(9600, 'E', 7, 1.0f, 1));
  termios line = Line();
  EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
  EXPECT_EQ(cfgetispeed(&line), static_cast<speed_t>(B9600));
  // Even parity leaves PARODD clear, CMSPAR would mean mark or space parity, and flow control 1
  // must not turn on the hardware lines.
  EXPECT_EQ(line.c_cflag & (PARODD | CMSPAR | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(line.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
  // A pseudo-terminal always shows CS8 without PARENB; the state read back
  // from the port holds what was set.
  EXPECT_EQ(port_.dcb().ByteSize, 7);
  EXPECT_EQ(port_.dcb().Parity, EVENPARITY);
  EXPECT_EQ(port_.dcb().StopBits, ONESTOPBIT);
  EXPECT_EQ(port_.dcb().fRtsControl, static_cast<DWORD>(RTS_CONTROL_ENABLE));
  port_.Close();
  EXPECT_FALSE(port_.IsOpen());

  // The same object is opened again, so this also shows that Close leaves it ready for different
  // settings.
  ASSERT_TRUE(Open(19200, 'O', 8, 1.5f, 2));
  line = Line();
  EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B19200));
  EXPECT_TRUE(line.c_cflag & CRTSCTS);
  EXPECT_TRUE(line.c_cflag & CSTOPB) << "1.5 stop bits become two";
  EXPECT_TRUE(line.c_cflag & PARODD);
  EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0u) << "hardware flow only";
  EXPECT_EQ(port_.dcb().fOutX, 0u);
  EXPECT_EQ(port_.dcb().fInX, 0u);
  EXPECT_EQ(port_.dcb().StopBits, ONE5STOPBITS);
  port_.Close();
  EXPECT_TRUE(dvr::script::Asked().empty());
}

TEST_F(ComPortTest, BytesReachTheCallbackOneByOneOnTheWorker) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(port_.StartReceiving(FALSE));
  ASSERT_TRUE(pty_.Send("AB"));
  ASSERT_TRUE(Eventually([&] { return owner_.calls >= 2; }));
  // Close comes before the lock: OnReceive takes the same mutex, and Close waits for the worker,
  // so closing with the mutex held could block both threads.
  port_.Close();
  std::lock_guard lock(owner_.mu);
  ASSERT_EQ(owner_.chunks.size(), 2u);
  EXPECT_EQ(owner_.chunks[0], "A");
  EXPECT_EQ(owner_.chunks[1], "B");
  EXPECT_EQ(owner_.ports, (std::vector<UINT>{9, 9}));
  EXPECT_NE(owner_.workerThread.load(), GetCurrentThreadId());
}

TEST_F(ComPortTest, BlocksComeInChunksOfAtMost1024BytesEveryByteOnceInOrder) {
  std::string letters, binary;
  for (int i = 0; i < 3000; ++i) {
    // Runs of 26 letters alternate in case: i = 0 gives 'a', 25 'z', 26 'A', 51 'Z' and 52 'a'
    // again. The pattern does not repeat every 1024 bytes, so swapped or doubled blocks show up in
    // the comparison.
    letters += static_cast<char>('a' + i % 26 + (i / 26 % 2) * ('A' - 'a'));
    // Every byte value but the last few, XON (0x11), XOFF (0x13) and CR among them.
    binary += static_cast<char>(i % 251);
  }
  struct Case {
    const char* what;
    float stop;
    int flow;
    // A reference to one of the two strings above, which outlive the table.
    const std::string& sent;
  };
  const Case cases[] = {{"letters, 8N1", 1.0f, 0, letters}, {"binary, 8N2, hardware flow", 2.0f, 2, binary}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::lock_guard lock(owner_.mu);
      owner_.chunks.clear();
      owner_.ports.clear();
    }
    owner_.bytes = 0;
    ASSERT_TRUE(Open(115200, 'N', 8, c.stop, c.flow));
    ASSERT_TRUE(port_.StartReceiving(TRUE));
    ASSERT_TRUE(pty_.Send(c.sent));
    // Waits for bytes, not calls, since how the stream splits into chunks depends on timing.
    ASSERT_TRUE(Eventually([&] { return owner_.bytes >= static_cast<int>(c.sent.size()); }));
    port_.Close();
    // All takes the mutex itself and the mutex is not recursive, so these comparisons stand before
    // the lock below.
    EXPECT_EQ(owner_.All().size(), c.sent.size());
    EXPECT_TRUE(owner_.All() == c.sent);
    std::lock_guard lock(owner_.mu);
    for (const auto& chunk : owner_.chunks) EXPECT_LE(chunk.size(), 1024u);
    // 3000 bytes in chunks of at most 1024 need at least three: 1024, 1024 and 952.
    EXPECT_GE(owner_.chunks.size(), 3u);
  }
}

TEST_F(ComPortTest, APortThatCannotBeOpenedGivesFalseWithoutABox) {
  EXPECT_FALSE(port_.Open(&owner_, 7, 9600, 'N', 8, 1.0f, 0, EV_RXCHAR, 512)) << "no device for COM7";
  {
    // Scoped so that the port is free again before it is opened below.
    PortHeldElsewhere holder(9);
    ASSERT_TRUE(holder.held());
    EXPECT_FALSE(Open()) << "held by another process";
    EXPECT_EQ(holder.Release(), 0);
  }
  EXPECT_TRUE(dvr::script::Asked().empty());
  // Never started: Close returns at once and lets the device go.
  ASSERT_TRUE(Open());
  port_.Close();
  HANDLE again = OpenCom(9);
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
}

TEST_F(ComPortTest, AFailedSetUpStepIsReportedAndLeavesThePortClosed) {
  // The answer is queued first because the box comes up inside Open.
  dvr::script::AnswerMessageBox(IDOK);
  // 12345 is not a termios speed, so the device opens and the failure comes from a later set-up
  // step.
  EXPECT_FALSE(Open(12345)) << "a baud rate the line cannot take";
  EXPECT_FALSE(port_.IsOpen());
  auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Application Error");
  EXPECT_EQ(asked[0].text,
            "WARNING:  SetCommState() Failed with the following error: \nThe parameter is incorrect.\r\n\nPort: 9\n");
  EXPECT_TRUE(asked[0].flags & MB_ICONSTOP);
  HANDLE again = OpenCom(9);
  EXPECT_NE(again, INVALID_HANDLE_VALUE) << "the device was given back";
  CloseHandle(again);

  dvr::script::AnswerMessageBox(IDOK);
  EXPECT_FALSE(Open(9600, 'X')) << "a parity letter the mode text refuses";
  asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 2u);
  // rfind from position 0 matches only at the start, so this tests the beginning of the text.
  EXPECT_EQ(asked[1].text.rfind("WARNING:  BuildCommDCB() Failed", 0), 0u);

  // Long texts are cut to 199 characters.
  dvr::script::AnswerMessageBox(IDOK);
  // ReportError takes the system text from the calling thread's last error, so one is set here.
  SetLastError(ERROR_ACCESS_DENIED);
  port_.ReportError(std::string(300, 'x').c_str(), TRUE);
  asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[2].text.size(), 199u);
  port_.ReportError("quiet", FALSE);
  EXPECT_EQ(dvr::script::Asked().size(), 3u);
}

TEST_F(ComPortTest, CloseWhileTheFarEndStreamsStopsTheCallbacks) {
  ASSERT_TRUE(Open(115200));
  ASSERT_TRUE(port_.StartReceiving(TRUE));
  // With a blocking master, a full terminal buffer would hold the sender in write once nobody
  // reads, and the join below would not return.
  ASSERT_EQ(fcntl(pty_.master(), F_SETFL, O_NONBLOCK), 0);
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    const std::string burst(64, 'z');
    for (int i = 0; i < 200000 && !stop; ++i) {
      if (::write(pty_.master(), burst.data(), burst.size()) < 0) std::this_thread::yield();
    }
  });
  // Makes sure Close meets a worker that is in the middle of receiving.
  ASSERT_TRUE(Eventually([&] { return owner_.calls > 0; }));
  port_.Close();
  // Set only after Close returned and while the sender still writes, so a callback that slips
  // through is counted as late.
  owner_.closed = true;
  const DWORD worker = owner_.workerThread;
  stop = true;
  sender.join();
  EXPECT_FALSE(port_.IsOpen());
  // Close waits for the alive flag, which the worker clears just before it returns; the thread
  // itself may take a moment longer to end.
  ASSERT_TRUE(Eventually([&] { return ThreadGone(worker); }));
  EXPECT_EQ(owner_.late.load(), 0);
}

TEST_F(ComPortTest, AHangUpIsReportedOnceAndEndsTheWorker) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(port_.StartReceiving(FALSE));
  ASSERT_TRUE(pty_.Send("A"));
  ASSERT_TRUE(Eventually([&] { return owner_.calls == 1; }));
  const DWORD worker = owner_.workerThread;
  // The worker raises this box by itself after the hang-up, so its answer has to be waiting.
  dvr::script::AnswerMessageBox(IDOK);
  pty_.CloseMaster();
  ASSERT_TRUE(Eventually([&] { return !port_.IsOpen(); }));
  // The worker clears its device handle before it reports, so a closed port does not yet mean the
  // box was shown; the end of the thread does.
  ASSERT_TRUE(Eventually([&] { return ThreadGone(worker); }));
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text,
            "WARNING:  WaitCommEvent() Failed with the following error: \nThe device is not connected.\r\n\nPort: 9\n");
  // Closing after the worker ended by itself must add neither a box nor a callback.
  port_.Close();
  EXPECT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(owner_.calls.load(), 1);
}

}  // namespace
}  // namespace corvane::pos::testing
