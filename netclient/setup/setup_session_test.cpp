// The setup session against the simulator's setup port, with real files
// under the test's system root.
#include "netclient/setup/setup_session.h"

#include <gtest/gtest.h>

#include <thread>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/testing/recording_host.h"
#include "platform/base/handle_table.h"
#include "platform/files/file_api.h"
#include "tools/recorder-sim/recorder_sim.h"
#include "platform/testing/eventually.h"

namespace {

using quorvel::testing::Call;
using quorvel::testing::RecordingHost;
using recorder_sim::Port;

// The i / 253 term keeps the bytes from repeating every 256, so a block that is lost or written at
// the wrong place shows up in a comparison. With seed 1 the first two bytes are 7 and 138.
std::vector<BYTE> Pattern(std::size_t size, int seed) {
  std::vector<BYTE> b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<BYTE>((i * 131 + static_cast<std::size_t>(seed) * 7 + i / 253) & 0xFF);
  return b;
}

// False when the file is missing or the read comes up short. An empty file counts as read without
// calling ReadFile.
bool ReadFileWhole(const char* path, std::vector<BYTE>* out) {
  HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  out->assign(GetFileSize(f, nullptr), 0);
  DWORD n = 0;
  bool ok = out->empty() || (ReadFile(f, out->data(), static_cast<DWORD>(out->size()), &n, nullptr) && n == out->size());
  CloseHandle(f);
  return ok;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, and
// the calling test goes on.
void WriteFileWhole(const char* path, const std::vector<BYTE>& bytes) {
  HANDLE f = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  if (!bytes.empty()) {
    ASSERT_TRUE(WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr));
  }
  CloseHandle(f);
}

// A simulator and a session connected to its setup port, ready when the constructor returns. The
// session has no owner window, so the connection is polled for. The host is declared before the
// session so that it is destroyed after it. The options are taken by value, which leaves the
// test's own copy intact for comparing.
struct SetupRig {
  explicit SetupRig(recorder_sim::Options o = {}) : sim(std::move(o)), session(nullptr, &host, 0) {
    EXPECT_TRUE(sim.Start());
    CreateDirectory("C:\\setup", nullptr);
    session.Open("127.0.0.1", sim.port(Port::kSetup), FALSE);
    EXPECT_TRUE(dvr::testing::Eventually([&] { return session.IsConnected() != FALSE; }));
  }
  // Stops the worker while the host and simulator it uses still exist.
  ~SetupRig() { session.Stop(); }

  // The index counts setup calls only, from 0, so index 1 waits until two have been recorded.
  // After a timeout it returns a default Call, and the test fails on its expectations instead of
  // reading past the end.
  Call WaitForSetup(std::size_t index = 0) {
    EXPECT_TRUE(host.WaitFor([&](const std::vector<Call>& calls) {
      std::size_t n = 0;
      for (const Call& c : calls) n += c.kind == Call::kSetup;
      return n > index;
    }));
    std::vector<Call> setup;
    for (const Call& c : host.Calls())
      if (c.kind == Call::kSetup) setup.push_back(c);
    return setup.size() > index ? setup[index] : Call{};
  }

  RecordingHost host;
  recorder_sim::RecorderSim sim;
  CSetupSession session;
};

TEST(SetupSession, FetchesTheSettingsFileByteExact) {
  recorder_sim::Options o;
  // Far more than the 4,096 bytes of the receiver's work area, so the body needs many passes.
  o.setup.settings = Pattern(300'000, 1);
  o.faults.chunk = 7;  // headers and bodies split across many reads
  SetupRig rig(o);
  const char* path = "C:\\setup\\Tobrin.dat";
  ASSERT_EQ(rig.session.RequestSetupData(0, path), 1);
  Call c = rig.WaitForSetup();
  EXPECT_EQ(c.code, QST_SETUP_SETTINGS);
  EXPECT_EQ(std::string(c.data.begin(), c.data.end()), path);
  std::vector<BYTE> got;
  // No further wait is needed, because the host is called only after the finished file has its
  // final name.
  ASSERT_TRUE(ReadFileWhole(path, &got));
  EXPECT_EQ(got, o.setup.settings);
  EXPECT_EQ(GetFileAttributes("C:\\setup\\Tobrin.dat.part"), INVALID_FILE_ATTRIBUTES);
}

// Both rounds use the same path, so the second answer has to replace the file left by the first.
TEST(SetupSession, UsersFileCodeTellsTheChannelCount) {
  for (bool users32 : {false, true}) {
    recorder_sim::Options o;
    o.setup.users = Pattern(5000, 2);
    o.setup.users32 = users32;
    SetupRig rig(o);
    ASSERT_EQ(rig.session.RequestSetupData(1, "C:\\setup\\users.dat"), 1);
    EXPECT_EQ(rig.WaitForSetup().code, users32 ? QST_SETUP_USERS32 : QST_SETUP_USERS16);
    std::vector<BYTE> got;
    ASSERT_TRUE(ReadFileWhole("C:\\setup\\users.dat", &got));
    EXPECT_EQ(got, o.setup.users);
  }
}

TEST(SetupSession, AnswerThatCannotBeWrittenGives98AndLeavesNothing) {
  recorder_sim::Options o;
  o.setup.settings = Pattern(10'000, 3);
  SetupRig rig(o);
  // The result is still 1, since it only says that the request went out; the missing folder is
  // noticed when the answer's head arrives.
  ASSERT_EQ(rig.session.RequestSetupData(0, "C:\\no-such-folder\\Tobrin.dat"), 1);
  Call c = rig.WaitForSetup();
  EXPECT_EQ(c.code, QST_DECODE_FAILED);
  EXPECT_FALSE(c.has_data);
  EXPECT_EQ(GetFileAttributes("C:\\no-such-folder\\Tobrin.dat"), INVALID_FILE_ATTRIBUTES);
  // The stream stays in step: the next answer is written.
  ASSERT_EQ(rig.session.RequestSetupData(0, "C:\\setup\\Tobrin.dat"), 1);
  // Index 1, because the refused answer was the first setup call.
  EXPECT_EQ(rig.WaitForSetup(1).code, QST_SETUP_SETTINGS);
}

TEST(SetupSession, OversizeAnnouncementIsRefused) {
  SetupRig rig;
  // This fetch leaves an empty big.dat and also sets the path that the unrequested answer below
  // would be written to. The refusal comes before any file is opened, so big.dat must stay empty.
  ASSERT_EQ(rig.session.RequestSetupData(0, "C:\\setup\\big.dat"), 1);
  EXPECT_EQ(rig.WaitForSetup(0).code, QST_SETUP_SETTINGS);  // the simulator's empty settings
  // 100,000,000 bytes announced: more than 64 MiB.
  rig.sim.SendRaw(Port::kSetup, {'A', 'A', '0', '1', '0', '0', '0', '0', '0', '0', '0', '0', 1, 2, 3});
  Call refused = rig.WaitForSetup(1);
  EXPECT_EQ(refused.code, QST_DECODE_FAILED);
  std::vector<BYTE> kept;
  ASSERT_TRUE(ReadFileWhole("C:\\setup\\big.dat", &kept));
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(GetFileAttributes("C:\\setup\\big.dat.part"), INVALID_FILE_ATTRIBUTES);
}

// The sizes cover several pieces, a short last piece and no body: 70,000 bytes go out as 34 pieces
// of 2,048 and one of 368, and 3,000 as 2,048 and 952.
TEST(SetupSession, SendsFilesBackByteExact) {
  SetupRig rig;
  std::vector<BYTE> settings = Pattern(70'000, 4), users = Pattern(3'000, 5);
  WriteFileWhole("C:\\setup\\Tobrin.dat", settings);
  WriteFileWhole("C:\\setup\\users.dat", users);
  WriteFileWhole("C:\\setup\\empty.dat", {});
  ASSERT_EQ(rig.session.RequestSetupData(2, "C:\\setup\\Tobrin.dat"), 1);
  ASSERT_EQ(rig.session.RequestSetupData(3, "C:\\setup\\users.dat"), 1);
  ASSERT_EQ(rig.session.RequestSetupData(2, "C:\\setup\\empty.dat"), 1);
  recorder_sim::Received aa, ee, empty;
  ASSERT_TRUE(rig.sim.WaitForMessage(Port::kSetup, "AA", std::chrono::seconds(10), &aa));
  ASSERT_TRUE(rig.sim.WaitForMessage(Port::kSetup, "EE", std::chrono::seconds(10), &ee));
  // The settings and the empty file both go out as AA, so the empty one is the second such
  // message.
  ASSERT_TRUE(rig.sim.WaitForMessages(Port::kSetup, "AA", 2, std::chrono::seconds(10), &empty));
  EXPECT_EQ(aa.body, settings);
  EXPECT_EQ(ee.body, users);
  EXPECT_EQ(empty.header, (std::vector<BYTE>{0, 0, 0, 0}));
  EXPECT_TRUE(empty.body.empty());
}

TEST(SetupSession, MissingFileSendsNothing) {
  SetupRig rig;
  EXPECT_EQ(rig.session.RequestSetupData(2, "C:\\setup\\missing.dat"), 0);
  // Kind 4 is out of range and is refused before the path is looked at.
  EXPECT_EQ(rig.session.RequestSetupData(4, "C:\\setup\\missing.dat"), 0);
  EXPECT_EQ(GetFileAttributes("C:\\setup\\missing.dat"), INVALID_FILE_ATTRIBUTES);
  // A marker request shows what reached the recorder so far.
  ASSERT_EQ(rig.session.RequestSetupData(0, "C:\\setup\\marker.dat"), 1);
  ASSERT_TRUE(rig.sim.WaitForMessage(Port::kSetup, "CC", std::chrono::seconds(10)));
  for (const auto& m : rig.sim.Messages()) EXPECT_NE(m.code, "AA");
}

}  // namespace
