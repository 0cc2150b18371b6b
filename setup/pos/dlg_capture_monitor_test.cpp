// The capture monitor with the default skin on real sources: loopback UDP
// and TCP sockets, and a pseudo-terminal mapped to a COM port.
#include "setup/pos/dlg_capture_monitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/process.h"
#include "platform/net/loopback_test_support.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_test_support.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window.h"
#include "setup/controls/skin_source.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/pos/pos_popup_test_support.h"

namespace corvane::pos::testing {
namespace {

using Monitor = dvr::testing::Scripted<CDlgCaptureMonitor>;
using Step = std::function<void(Monitor&)>;
using dvr::serial::testing::MapPort;
using dvr::serial::testing::OpenCom;
using dvr::serial::testing::PortHeldElsewhere;
using dvr::serial::testing::Pty;

// COM number the serial test maps to its pseudo-terminal and later opens again to see that the
// dialog has let it go.
constexpr int kCom = 7;

// A loopback socket of the test: the far end of a device.
class Peer {
 public:
  // The type is SOCK_DGRAM or SOCK_STREAM. If the socket can't be created, fd_ stays
  // INVALID_SOCKET: Bind then answers 0, the other calls answer false, and the destructor has
  // nothing to close.
  explicit Peer(int type) : fd_(socket(AF_INET, type, 0)) {}
  ~Peer() {
    if (fd_ != INVALID_SOCKET) closesocket(fd_);
  }
  // Binds to `port` (0: any free one) and answers the port, 0 on failure.
  int Bind(int port = 0) {
    // With port 0 the system picks the number during bind, so it has to be read back with
    // getsockname. It comes in network byte order, hence ntohs.
    sockaddr_in a = Address(port);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return 0;
    int length = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
    return ntohs(a.sin_port);
  }
  // Sends one datagram and succeeds only if the whole length was accepted. The size comes from the
  // string, so zero bytes are sent like the rest.
  bool SendTo(int port, const std::string& bytes) {
    sockaddr_in a = Address(port);
    return sendto(fd_, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           static_cast<int>(bytes.size());
  }
  bool Connect(int port) {
    sockaddr_in a = Address(port);
    return connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  bool Send(const std::string& bytes) {
    return send(fd_, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
  }

 private:
  static sockaddr_in Address(int port) { return dvr::testing::Loopback(static_cast<UINT>(port)); }
  SOCKET fd_;
};

// A port no one uses right now.
int FreePort(int type) { return Peer(type).Bind(); }

// Runs again (every 20 ms, for at most 10 s) until `done`.
Step WaitUntil(std::function<bool(Monitor&)> done) {
  // The counter lives behind a shared pointer because std::function copies its lambda. With a
  // plain captured int, each copy of the step would count on its own.
  auto tries = std::make_shared<int>(0);
  return [done, tries](Monitor& m) {
    if (done(m)) return;
    // The first 499 unsuccessful calls ask for another run; the 500th records a failure and asks
    // for none, so a condition that never comes true can't hang the test.
    if (++*tries < 500) return m.RunAgainLater();
    ADD_FAILURE() << "not reached in time; the output begins " << TextOf(m, kMonitorOutput).substr(0, 200);
  };
}

// Output changes that did not come from the dialog's own thread.
WNDPROC g_outputProc = nullptr;
std::atomic<int> g_sentFromElsewhere{0};
LRESULT WatchOutput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // InSendMessage is true only while the window procedure handles a message sent from another
  // thread. Text the dialog's own thread puts into the edit is therefore not counted.
  if ((message == WM_SETTEXT || message == EM_REPLACESEL || message == WM_CHAR) && InSendMessage()) {
    ++g_sentFromElsewhere;
  }
  // Each message still reaches the edit's own procedure, counted or not, so the output behaves as
  // it does without the watch.
  return CallWindowProc(g_outputProc, hwnd, message, wParam, lParam);
}

class CaptureMonitor : public PopupTest {
 protected:
  // Loads the default skin for each test before a monitor is made.
  void SetUp() override { LoadSkin(0); }
  static std::string Output(Monitor& m) { return TextOf(m, kMonitorOutput); }
  static void Feed(Monitor& m, const std::string& bytes) {
    // Calls the monitor's receive callback directly, with the dialog as its context, so exact byte
    // sequences can be tested without a device. The cast is there because the callback takes
    // non-const bytes.
    CDlgCaptureMonitor::OnReceive(&m, 0, static_cast<int>(bytes.size()),
                                  reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())));
  }
};

// Each case gives raw bytes and the text expected for them. CR LF and LF CR count as one break,
// two equal characters as two. The case with a zero byte passes its length, 6, because a plain
// literal would end at the zero. Byte E9 comes out as the two UTF-8 bytes C3 A9, while 85 is
// escaped.
TEST_F(CaptureMonitor, LineBreaksPairOnceAndControlBytesShowEscaped) {
  struct Case {
    std::string bytes, shown;
  } cases[] = {
      {"A\r\nB", "A\r\nB"},
      {"A\n\nB", "A\r\n\r\nB"},
      {"A\r\rB", "A\r\n\r\nB"},
      {"A\r\n\r\nB", "A\r\n\r\nB"},
      {"A\n\rB", "A\r\nB"},
      {"", ""},
      {std::string("x\x08\x16\x7F\0y", 6), "x<08><16><7F><00>y"},
      {"\t\xE9\x85", "\t\xC3\xA9<85>"},
  };
  int clipboardUse = 0;
  // Counts both copying and pasting. Byte 16 is the character Ctrl+V produces, so received data
  // typed into the edit as keys could trigger a paste; the count must stay 0.
  dvr::SetEditClipboard({[&](const std::string&) { ++clipboardUse; }, [&] {
                           ++clipboardUse;
                           return std::string("pasted");
                         }});
  Monitor m;
  const int port = FreePort(SOCK_DGRAM);
  for (const Case& c : cases) {
    // The reference to the case stays valid because the steps run inside RunOnNetwork, while the
    // array is still in scope.
    m.steps.push_back([&c](Monitor& p) {
      SCOPED_TRACE(c.shown);
      // The known prefix replaces the previous case's output and also shows that received text is
      // appended.
      SetText(p, kMonitorOutput, "earlier ");
      Feed(p, c.bytes);
      EXPECT_EQ(Output(p), "earlier " + c.shown);
    });
  }
  // Fed in pieces, a pair split over two calls still pairs.
  m.steps.push_back([](Monitor& p) {
    SetText(p, kMonitorOutput, "");
    // The break is shown for the CR already. The LF that opens the next call must then add
    // nothing, so the monitor has to remember the CR between calls.
    Feed(p, "A\r");
    Feed(p, "\nB");
    EXPECT_EQ(Output(p), "A\r\nB");
  });
  // The first argument is 1 for UDP and 0 for TCP, matching the kind of socket each test uses.
  ASSERT_EQ(m.RunOnNetwork(1, port), dvr::testing::kStayedOpen);
  EXPECT_EQ(clipboardUse, 0);
  // Takes the hooks out again, since they refer to this test's local counter.
  dvr::SetEditClipboard({});
}

TEST_F(CaptureMonitor, TheOutputKeepsTheLastLinesWithinItsLimit) {
  Monitor m;
  m.steps = {[](Monitor& p) {
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "line " + std::to_string(i) + "\n";
    Feed(p, lines);
    const std::string shown = Output(p);
    EXPECT_LE(shown.size(), kMonitorOutputLimit);
    EXPECT_GT(shown.size(), kMonitorOutputLimit - 20);
    EXPECT_EQ(shown.rfind("line ", 0), 0u);  // whole lines only
    EXPECT_EQ(shown.substr(shown.size() - 11), "line 9999\r\n");
  }};
  ASSERT_EQ(m.RunOnNetwork(1, FreePort(SOCK_DGRAM)), dvr::testing::kStayedOpen);
}

TEST_F(CaptureMonitor, UdpAndTcpDevicesAreShown) {
  {
    Monitor m;
    const int port = FreePort(SOCK_DGRAM);
    Peer device(SOCK_DGRAM);
    // The 65000 zero bytes fit into one UDP datagram and would show as 260000 characters, four for
    // each byte. The wait ends once the output is exactly at its limit, and the check of its start
    // shows that no escape was cut in half.
    m.steps = {[&](Monitor& p) {
                 EXPECT_TRUE(p.IsSourceOpen());
                 EXPECT_EQ(TextOf(p, kMonitorToggle), "Close port");
                 EXPECT_TRUE(device.SendTo(port, "HELLO"));
               },
               WaitUntil([](Monitor& p) { return Output(p) == "HELLO"; }),
               [&](Monitor&) { EXPECT_TRUE(device.SendTo(port, std::string(65000, '\0'))); },
               WaitUntil([](Monitor& p) { return Output(p).size() == kMonitorOutputLimit; }),
               [](Monitor& p) { EXPECT_EQ(Output(p).substr(0, 8), "<00><00>"); }};
    ASSERT_EQ(m.RunOnNetwork(1, port), dvr::testing::kStayedOpen);
    // Closed with the dialog: the port is free again at once.
    EXPECT_EQ(Peer(SOCK_DGRAM).Bind(port), port);
  }
  {
    const int port = FreePort(SOCK_STREAM);
    for (int run = 0; run < 2; ++run) {  // the listener goes with the dialog
      Monitor m;
      m.steps = {[](Monitor& p) { EXPECT_TRUE(p.IsSourceOpen()); }};
      ASSERT_EQ(m.RunOnNetwork(0, port), dvr::testing::kStayedOpen);
    }
    Monitor m;
    Peer device(SOCK_STREAM);
    m.steps = {[&](Monitor&) {
                 // A failed ASSERT leaves only this lambda. Nothing is sent then, and the next
                 // step reports the timeout.
                 ASSERT_TRUE(device.Connect(port));
                 EXPECT_TRUE(device.Send("X\r\nY"));
               },
               WaitUntil([](Monitor& p) { return Output(p) == "X\r\nY"; })};
    ASSERT_EQ(m.RunOnNetwork(0, port), dvr::testing::kStayedOpen);
  }
}

TEST_F(CaptureMonitor, AUdpPortInUseFailsToOpen) {
  // The holder keeps its socket open for the whole test, so the monitor's bind to the same port
  // has to fail.
  Peer holder(SOCK_DGRAM);
  const int port = holder.Bind();
  ASSERT_NE(port, 0);
  // The answer is queued before the run because the failed open shows its message box while the
  // dialog starts.
  dvr::script::AnswerMessageBox(IDOK);
  Monitor m;
  m.steps = {[](Monitor& p) {
    EXPECT_FALSE(p.IsSourceOpen());
    EXPECT_EQ(TextOf(p, kMonitorToggle), "Open port");
    EXPECT_TRUE(Enabled(p, kMonitorToggle));
  }};
  ASSERT_EQ(m.RunOnNetwork(1, port), dvr::testing::kStayedOpen);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Fail to open port!"});
}

DVR_TEST_CHILD(HoldMonitorPort) { return dvr::serial::testing::HoldPortChild(args); }

TEST_F(CaptureMonitor, ASerialDeviceIsShownFromTheDialogsThread) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  ASSERT_TRUE(MapPort(kCom, pty.path()));
  // The port is taken before the dialog runs, so the first open must fail. The first step frees it
  // and opens it again through the button.
  auto held = std::make_unique<PortHeldElsewhere>(kCom);
  ASSERT_TRUE(held->held());
  dvr::script::AnswerMessageBox(IDOK);
  g_sentFromElsewhere = 0;
  Monitor m;
  m.steps = {[&](Monitor& p) {
               EXPECT_FALSE(p.IsSourceOpen());
               EXPECT_EQ(TextOf(p, kMonitorToggle), "Open port");
               EXPECT_EQ(held->Release(), 0);
               HWND output = p.GetDlgItem(kMonitorOutput)->GetSafeHwnd();
               // The watch goes in before the port is opened, so that the first received bytes
               // already pass through it.
               g_outputProc = reinterpret_cast<WNDPROC>(
                   SetWindowLongPtr(output, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchOutput)));
               ClickOn(p, kMonitorToggle);
             },
             [&](Monitor& p) {
               EXPECT_TRUE(p.IsSourceOpen());
               EXPECT_EQ(TextOf(p, kMonitorToggle), "Close port");
               EXPECT_TRUE(pty.Send("abc"));
             },
             WaitUntil([](Monitor& p) { return Output(p) == "abc"; }),
             [](Monitor& p) {  // the edit's own procedure back before it goes
               SetWindowLongPtr(p.GetDlgItem(kMonitorOutput)->GetSafeHwnd(), GWLP_WNDPROC,
                                reinterpret_cast<LONG_PTR>(g_outputProc));
             }};
  ASSERT_EQ(m.RunOnSerialPort(kCom, 9600, 'N', 8, 1.0f, 0), dvr::testing::kStayedOpen);
  EXPECT_EQ(g_sentFromElsewhere, 0);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Fail to open port!"});
  // Closing the dialog let the port go.
  HANDLE again = OpenCom(kCom);
  // Windows opens a serial port for one holder at a time, so this succeeds only if the monitor has
  // closed its handle.
  EXPECT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
}

TEST_F(CaptureMonitor, TheMonitorButtonOpensNothingWhileTheCaptureProgramRuns) {
  STARTUPINFO si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string line = "Ulvane.exe";
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // Only the thread handle is closed here; the process handle is needed below to wait for the
  // program's end.
  CloseHandle(pi.hThread);
  ASSERT_TRUE(dvr::testing::Eventually([] { return FindWindow(nullptr, "Ulvane") != nullptr; }));
  // Each of the two calls shows one message box, so an answer is queued before each.
  dvr::script::AnswerMessageBox(IDOK);
  EXPECT_EQ(RunCaptureMonitorOnNetwork(nullptr, 1, "4000"), -1);
  dvr::script::AnswerMessageBox(IDOK);
  EXPECT_EQ(RunCaptureMonitorOnSerial(nullptr, kCom, "None", "9600", "8", "1", 0), -1);
  const std::string text = corvane::controls::EngineSkin(0).Text(kTextCaptureRunning);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{text, text}));
  PostMessage(FindWindow(nullptr, "Ulvane"), WM_CLOSE, 0, 0);
  // Waiting for the exit keeps the program from still running when a later test starts.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
  CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace corvane::pos::testing

namespace corvane::pos::testing {
namespace {

TEST_F(CaptureMonitor, ControlsStandAtTheirSkinRectangles) {
  Monitor m;
  m.steps = {[](Monitor& p) {
    CRect window;
    p.GetWindowRect(&window);
    EXPECT_EQ(window.Size(), CSize(450, 400));
    ExpectAtSkinRectangles(p, {kMonitorOutput, kMonitorToggle, kMonitorClose},
                                                      kPosPopupSkinSet);
    // Fed before the picture is taken, so that it shows a filled output with an escaped control
    // byte.
    Feed(p, "12:01 SALE   4.50\r\n12:02 TOTAL  4.50\r\n\x1B@CASH\r\n");
    SavePicture(p, "capture_monitor_popup.png");
  }};
  m.RunOnNetwork(1, FreePort(SOCK_DGRAM));
}

}  // namespace
}  // namespace corvane::pos::testing
