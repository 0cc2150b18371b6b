// Live and search sessions against the recorder simulator over loopback.
#include <gtest/gtest.h>

#include <memory>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/session/live_session.h"
#include "netclient/session/session_test_support.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace {

using namespace std::chrono_literals;
using quorvel::testing::Call;
using quorvel::testing::RecordingHost;
using quorvel::testing::RecordingSink;
using quorvel::testing::TestOwner;
using recorder_sim::Port;
using recorder_sim::Received;

constexpr auto kWait = 10s;

// Holds the window, host and sink that the sessions point to. Tests keep their sessions as locals,
// so these are destroyed before the fixture members they use.
class Sessions : public ::testing::Test {
 protected:
  // May be called repeatedly in one test: the new simulator replaces the old one, so its message
  // log and ports start afresh.
  void StartSim(recorder_sim::Options options = {}) {
    sim_ = std::make_unique<recorder_sim::RecorderSim>(std::move(options));
    ASSERT_TRUE(sim_->Start());
  }
  // Puts the window and the host in front of the caller's constructor arguments. It checks with
  // EXPECT because the fatal ASSERT macros need a function that returns void.
  template <class T = CLiveSession, class... Args>
  std::unique_ptr<T> Open(Args... args) {
    auto s = std::make_unique<T>(owner_.hwnd(), &host_, args...);
    EXPECT_TRUE(s->Open("127.0.0.1", sim_->port(Port::kLive), TRUE));
    return s;
  }
  std::unique_ptr<CLiveSession> OpenLive() { return Open<CLiveSession>(&sink_, kSessionLive, 0); }
  std::unique_ptr<CSearchSession> OpenSearch() { return Open<CSearchSession>(&sink_, 0); }
  // Waits for the simulator while the sessions' notices are dispatched.
  bool SimGot(Port port, const char* code, int count = 1, Received* out = nullptr) {
    // The zero wait makes the inner call a plain poll, leaving the waiting to WaitPumping, which
    // can dispatch window messages between polls. Blocking in the simulator would hold up a worker
    // that sends a message to this thread.
    return quorvel::testing::WaitPumping([&] { return sim_->WaitForMessages(port, code, count, 0ms, out); }, kWait);
  }

  TestOwner owner_;
  RecordingHost host_;
  RecordingSink sink_;
  std::unique_ptr<recorder_sim::RecorderSim> sim_;
};

// Runs three logins: accepted with "OK", accepted with "OO", which marks a second login, and
// refused for a wrong password.
TEST_F(Sessions, LoginAcceptedOrRefused) {
  struct Case {
    const char* verdict;
    const char* password;
    bool accepted, second_login;
  } cases[] = {{"OK", "admin", true, false}, {"OO", "admin", true, true}, {"OK", "wrong", false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.verdict + std::string(" ") + k.password);
    recorder_sim::Options o;
    // The digits "1100100" become the rights by position: the first is 1, so rights[0] is set, and
    // the seventh is 0, so rights[6] is not.
    o.accounts = {{"admin", "admin", "1100100", quorvel::kDefaultSecurity, k.verdict}};
    o.titles = {"Gate", "Yard"};
    StartSim(o);
    // A host and an owner of its own for each case let the call and notice counts start at zero;
    // the shared fixture objects would carry them over.
    RecordingHost host;
    TestOwner owner;
    host.password = k.password;
    CLiveSession s(owner.hwnd(), &host, &sink_, kSessionLive, 0);
    ASSERT_TRUE(s.Open("127.0.0.1", sim_->port(Port::kLive), TRUE));
    if (k.accepted) {
      ASSERT_TRUE(host.WaitForCall("general", QST_LOGIN_ACCEPTED));
      EXPECT_EQ(host.LastLogin().second_login, k.second_login);
      EXPECT_TRUE(host.LastLogin().rights[0]);
      EXPECT_FALSE(host.LastLogin().rights[6]);
      ASSERT_TRUE(host.WaitFor([&] { return host.Title(1) == "Yard"; }));
      EXPECT_EQ(host.Title(0), "Gate");
      // Two titles are set, so the third camera shows a numbered default, counted from one.
      EXPECT_EQ(host.Title(2), "Camera 3");
      EXPECT_EQ(host.CountCalls("general", QST_LOGIN_REFUSED), 0);
    } else {
      ASSERT_TRUE(host.WaitForCall("general", QST_LOGIN_REFUSED));
      EXPECT_FALSE(quorvel::testing::WaitPumping([&] { return sim_->WaitForMessage(Port::kLive, "DA", 0ms); }, 100ms));  // no stream request after a refusal
    }
    // The connect notice comes in the refused case too, as it reports the connection and not the
    // login.
    EXPECT_EQ(owner.Count(WM_NET_CONNECT, 1), 1);
    s.Stop();
  }
}

// The network version of the status reply picks the request forms.
TEST_F(Sessions, StatusVersionBranches) {
  // Each row pins the request codes for one version. The picture request changes at 1001, the
  // image request at 1001 and again at 1002, and the second move is "TC" in the rows from 1004 to
  // 1007 and "MD" at 1011.
  struct Case {
    int version;
    const char* picture;       // next-picture request
    const char* search_image;  // RequestSearchImage(1, 0)
    const char* move_second;   // RequestMoveSecond ("" nothing)
  } cases[] = {{1000, "DB", "ED", ""},   {1001, "DG", "EG", ""},   {1002, "DG", "EH", ""},
               {1004, "DG", "EH", "TC"}, {1005, "DG", "EH", "TC"}, {1007, "DG", "EH", "TC"},
               {1011, "DG", "EH", "MD"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    recorder_sim::Options o;
    o.network_version = k.version;
    StartSim(o);
    host_.StartCamera(0);
    auto live = OpenLive();
    ASSERT_TRUE(SimGot(Port::kLive, k.picture));
    EXPECT_EQ(live->Receiver()->NetworkVersion(), k.version);
    EXPECT_EQ(host_.Version(), k.version);
    live->Stop();

    auto search = OpenSearch();
    // Asks the search receiver itself, because host_ still holds the version recorded by the live
    // session. The pointer is tested first, as the receiver may not exist yet.
    ASSERT_TRUE(host_.WaitFor([&] { return search->Receiver() && search->Receiver()->NetworkVersion() == k.version; }));
    EXPECT_EQ(search->RequestSearchImage(1, 0), 1);
    EXPECT_TRUE(SimGot(Port::kLive, k.search_image));
    // Where the version has no such request, the call must return 0, and the simulator is not
    // searched for a code.
    EXPECT_EQ(search->RequestMoveSecond(2024, 5, 17, 12, 0, 30, 15), *k.move_second ? 1 : 0);
    if (*k.move_second) {
      EXPECT_TRUE(SimGot(Port::kLive, k.move_second));
    }
    search->Stop();
  }
}

TEST_F(Sessions, KeyPictureGateHoldsAgainAfterReconnect) {
  recorder_sim::Options o;
  // Resolution code '1' stands for 352 x 288, which is where the width checked below comes from.
  // The body bytes 0x50 and 0x49 tell the two pictures apart in the sink.
  recorder_sim::ScriptFrame p{'H', 'P', '1', {0x50}}, i{'H', 'I', '1', {0x49}};
  o.pictures[0] = {p, i, p};
  StartSim(o);
  host_.StartCamera(0);
  auto s = OpenLive();
  ASSERT_TRUE(SimGot(Port::kLive, "DG", 4));  // three answered, the fourth finds none
  // Of the three pictures sent, the first is dropped because no key picture came before it, so two
  // callbacks are expected.
  ASSERT_TRUE(host_.WaitForCall("general", QST_PICTURE, 2));
  sim_->DropConnections(Port::kLive);
  // The count runs on over the reconnect: two pictures from the first connection and two from the
  // second.
  ASSERT_TRUE(host_.WaitForCall("general", QST_PICTURE, 4));
  auto jobs = sink_.Jobs();
  ASSERT_EQ(jobs.size(), 4u);
  // Jobs 0 and 2 are the key pictures that open each connection, and jobs 1 and 3 the ones that
  // follow them. A gate left open by the drop would put a 0x50 picture at index 2.
  for (int n : {0, 2}) {
    EXPECT_TRUE(jobs[n].key);
    EXPECT_EQ(jobs[n].body[0], 0x49);
    EXPECT_FALSE(jobs[n + 1].key);
    EXPECT_EQ(jobs[n].width, 352);
    EXPECT_EQ(jobs[n].codec, 1);
  }
  // Taken before Stop, so the one close notice belongs to the dropped connection.
  EXPECT_EQ(owner_.Count(WM_NET_CLOSE), 1);
  EXPECT_EQ(owner_.Count(WM_NET_CONNECT, 1), 2);
  // The first request of each connection asks with the stream mark "SS".
  int ss = 0;
  for (const auto& m : sim_->Messages())
    if (m.code == "DG" && m.header[2] == 'S') ++ss;
  EXPECT_EQ(ss, 2);
  s->Stop();
}

TEST_F(Sessions, CameraNoticesAndAvailability) {
  StartSim();
  host_.StartCamera(0);
  auto s = OpenLive();
  ASSERT_TRUE(host_.WaitForCall("general", QST_LOGIN_ACCEPTED));
  ASSERT_TRUE(host_.Available(0));
  ASSERT_TRUE(SimGot(Port::kLive, "DG", 1));
  sim_->SendRaw(Port::kLive, recorder_sim::CameraNotice(40, 11));  // out of range: ignored
  sim_->SendRaw(Port::kLive, recorder_sim::CameraNotice(0, 11));
  sim_->SendRaw(Port::kLive, recorder_sim::CameraNotice(1, 22));
  sim_->SendRaw(Port::kLive, recorder_sim::CameraNotice(2, 33));
  ASSERT_TRUE(host_.WaitForCall("general", QST_DECODE_FAILED));
  // The refused notice for camera 40 carries the same 11 as the one for camera 0, so a count of 1
  // shows that it made no call.
  EXPECT_EQ(host_.CountCalls("general", QST_STREAM_STOPPED), 1);
  EXPECT_EQ(host_.CountCalls("general", QST_CAMERA_NO_PICTURE), 1);
  EXPECT_FALSE(host_.Available(0));
  // Each notice asks for the next picture.
  EXPECT_TRUE(SimGot(Port::kLive, "DG", 4));

  // Camera numbers beyond the 32 the site has are refused before any use.
  sim_->SendRaw(Port::kLive, recorder_sim::TextPictureFrame("DG", 40, {}));
  // The entry for camera 40 stands before the one for camera 3, so the arrival of "Door" shows
  // that a refused entry does not end the list. The digits 18 in the header must follow the length
  // of this text.
  std::string titles = "40Far away|03Door|";  // 18 bytes
  std::vector<BYTE> titles_header = {'9', '9', '0', '0', '0', '0', '1', '8'};
  sim_->SendRaw(Port::kLive, recorder_sim::ReplyFrame("DE", titles_header, {titles.begin(), titles.end()}));
  ASSERT_TRUE(host_.WaitFor([&] { return host_.Title(3) == "Door"; }));
  // The picture for camera 40 was sent ahead of the titles on the same connection, so it has been
  // dealt with by now and the zero means it was dropped.
  EXPECT_EQ(host_.pictures(), 0);

  // A later status that lists fewer cameras reports the ones that went.
  sim_->SendRaw(Port::kLive, recorder_sim::StatusFrame(1011, 4, 0b0101));
  ASSERT_TRUE(host_.WaitFor([&] { return !host_.Available(1) && !host_.Available(5); }));
  EXPECT_TRUE(host_.Available(2));
  s->Stop();
}

// Every search table is taken only with its exact body size.
TEST_F(Sessions, SearchTablesTakeOnlyTheirExactSize) {
  StartSim();
  auto s = OpenSearch();
  ASSERT_TRUE(host_.WaitForCall("search", QST_LOGIN_ACCEPTED));
  struct Case {
    const char* code;
    int size;
    int callback;
  } cases[] = {{"EF", 31, QST_DAY_TABLE}, {"EA", 384, QST_HOUR_TABLE}, {"EZ", 768, QST_HOUR_TABLE},
               {"EB", 60, QST_MINUTE_TABLE}, {"TS", 60, QST_POS_RECORD}};
  int hour_tables = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    // Bodies one byte short and one byte long go out before the right one. As they arrive in
    // order, the exact count after the wait shows that both were dropped.
    sim_->SendRaw(Port::kLive, recorder_sim::TableFrame(k.code, std::vector<BYTE>(k.size - 1, 7)));
    sim_->SendRaw(Port::kLive, recorder_sim::TableFrame(k.code, std::vector<BYTE>(k.size + 1, 7)));
    std::vector<BYTE> body(k.size);
    for (int n = 0; n < k.size; ++n) body[n] = static_cast<BYTE>(n);
    sim_->SendRaw(Port::kLive, recorder_sim::TableFrame(k.code, body));
    // "EA" and "EZ" share one callback code, so the second of them expects a count of 2.
    int expected = k.callback == QST_HOUR_TABLE ? ++hour_tables : 1;
    ASSERT_TRUE(host_.WaitForCall("search", k.callback, expected));
    EXPECT_EQ(host_.CountCalls("search", k.callback), expected);
    if (k.callback == QST_HOUR_TABLE) {
      Call c = host_.Calls().back();
      ASSERT_EQ(c.data.size(), 772u);
      EXPECT_EQ(c.data[0], 24);
      int row = k.size / 24;
      // Offset 36 skips the 4-byte count and row 0. Body bytes equal their own index here, so row
      // 1 begins with 16 for "EA" and 32 for "EZ".
      EXPECT_EQ(c.data[4 + 32 + 0], row);  // row 1 starts with byte `row` of the body
      // The last byte of row 1 is padding for "EA"; for "EZ" it is body byte 32 + 31 = 63.
      EXPECT_EQ(c.data[4 + 32 + 31], row == 16 ? 0 : 63);
    }
  }
  // And the simulator answers the table requests themselves.
  EXPECT_EQ(s->RequestDateTable(2024, 5), 1);
  // The count is 2 because the hand-sent "EF" table above already made one call.
  EXPECT_TRUE(host_.WaitForCall("search", QST_DAY_TABLE, 2));
  s->Stop();
}

TEST_F(Sessions, PlaybackPicturesStatusAndAnswers) {
  recorder_sim::Options o;
  // Resolution code 'c' is in the table both lookups share and gives the 720 x 576 checked below.
  o.search.playback = {'H', 'I', 'c', {0x33, 0x34}};
  StartSim(o);
  auto s = OpenSearch();
  ASSERT_TRUE(host_.WaitForCall("search", QST_LOGIN_ACCEPTED));
  // Leaves its date and hour in the session, and the image request below is built from them, so
  // this call has to come first.
  s->RequestSecondTable(2024, 5, 17, 12, 34, 3);
  ASSERT_TRUE(host_.WaitForCall("search", QST_POS_RECORD));
  EXPECT_EQ(s->RequestSearchImage(1, 0), 1);  // 1011: "EH" with sound
  ASSERT_TRUE(host_.WaitForCall("search", QST_PICTURE));
  Call c = host_.Calls().back();
  EXPECT_EQ(std::string(c.data.begin(), c.data.end()), "20240517123456");
  EXPECT_EQ(c.width, 720);
  EXPECT_EQ(c.height, 576);
  EXPECT_EQ(c.data3.size(), 32u);  // the sound block, decoded
  // A G.721 block above 4 KiB decodes whole (four bytes of every byte).
  sim_->SendRaw(Port::kLive, recorder_sim::SoundPictureFrame(0, o.search.playback, 8, std::vector<BYTE>(5000, 7)));
  ASSERT_TRUE(host_.WaitForCall("search", QST_PICTURE, 2));
  // 5,000 coded bytes times four give 20,000, and the content is compared as well as the size.
  EXPECT_EQ(host_.Calls().back().data3, std::vector<BYTE>(20000, 7));
  Received req;
  ASSERT_TRUE(SimGot(Port::kLive, "EH", 1, &req));
  EXPECT_EQ(std::string(req.header.begin(), req.header.begin() + 12), "202405171200");  // the kept date and hour; the sixth value is still 0

  // The first element names std::pair so that the list has a type to deduce; the bare braces after
  // it convert to that type. State 2 has no code of its own and arrives as QST_DECODE_FAILED.
  for (auto [state, code] : {std::pair{0, QST_PLAYBACK_STATE_0}, {1, QST_PLAYBACK_STATE_1},
                             {2, QST_DECODE_FAILED}, {3, QST_PLAYBACK_STATE_3}}) {
    sim_->SendRaw(Port::kLive, recorder_sim::PlaybackStatus(state));
    EXPECT_TRUE(host_.WaitForCall("search", code)) << state;
  }
  // SYSTEMTIME puts the day of the week before the day, so the second 5 is Friday and 17 is the
  // date. The range runs from 12:00 to 13:00.
  SYSTEMTIME from{2024, 5, 5, 17, 12, 0, 0, 0}, to{2024, 5, 5, 17, 13, 0, 0, 0};
  const BYTE text[] = "receipt";
  // The length 7 counts the letters of "receipt" without the terminator.
  EXPECT_EQ(s->RequestSearchText(from, to, 1, 2, 3, text, 7), 1);
  ASSERT_TRUE(host_.WaitForCall("search", QST_TEXT_RESULT));
  int position = 0;
  char pos_text[64];
  // Reads what the "ET" answer stored. OnTextResult stores it before its callback, so having
  // waited for QST_TEXT_RESULT is enough.
  s->RequestGetCurrentPosPointer(&position, pos_text, sizeof pos_text);
  EXPECT_EQ(position, 1234);
  EXPECT_STREQ(pos_text, "POS TEXT");
  int area[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(s->RequestMotionSearch(from, to, 0, 0, 0, area), 1);
  ASSERT_TRUE(host_.WaitForCall("search", QST_MOTION_RESULT));
  EXPECT_EQ(host_.Calls().back().camera, 3);
  EXPECT_EQ(s->RequestPosEventList(), 1);
  EXPECT_TRUE(host_.WaitForCall("search", QST_TEXT_LIST));
  // A first byte of 'X' turns the same "EL" reply from a list into the end of the list.
  sim_->SendRaw(Port::kLive, recorder_sim::BodyFrame("EL", {'X'}));
  EXPECT_TRUE(host_.WaitForCall("search", QST_TEXT_LIST_END));
  s->Stop();
}

TEST_F(Sessions, BackupAnswersReachTheBackupCallback) {
  StartSim();
  auto s = std::make_unique<CBackupSession>(owner_.hwnd(), &host_, 0);
  ASSERT_TRUE(s->Open("127.0.0.1", sim_->port(Port::kLive), FALSE));
  // A backup session reports its login through the backup callback, where the search session uses
  // the search callback.
  ASSERT_TRUE(host_.WaitForCall("backup", QST_LOGIN_ACCEPTED));
  EXPECT_EQ(s->RequestBackupTable(1), 1);
  ASSERT_TRUE(host_.WaitForCall("backup", QST_BACKUP_TABLE));
  std::vector<BYTE> data(2500, 'd');
  EXPECT_EQ(s->RequestBackupData(1, 2, data.data(), static_cast<int>(data.size())), 1);
  ASSERT_TRUE(host_.WaitForCall("backup", QST_BACKUP_HEAD));
  sim_->SendRaw(Port::kLive, recorder_sim::BodyFrame("BL", {'L'}));
  ASSERT_TRUE(host_.WaitForCall("backup", QST_BACKUP_DATA));
  Call c = host_.Calls().back();
  EXPECT_EQ(c.data, std::vector<BYTE>{'L'});
  s->Stop();
  // Looks at the last notice, so it must come after Stop.
  EXPECT_EQ(owner_.notices().back().lParam, 0x10000);
}

TEST_F(Sessions, SecondLivePicturesGoToFrameAssembly) {
  recorder_sim::Options o;
  o.pictures[2] = {{'H', 'I', '1', {9, 9}}};
  StartSim(o);
  auto s = std::make_unique<CLiveSession>(owner_.hwnd(), &host_, &sink_, kSessionLive2, 0);
  ASSERT_TRUE(s->Open("127.0.0.1", sim_->port(Port::kLive2), TRUE));
  ASSERT_TRUE(host_.WaitFor([&] { return s->Receiver() != nullptr; }));
  // Repeats the request until it returns 1. The mask 1u << 2 picks camera 2, the one the simulator
  // has a picture for.
  ASSERT_TRUE(host_.WaitFor([&] { return s->RequestSecondLive(1u << 2, 1, 2) == 1; }));
  Received r;
  ASSERT_TRUE(quorvel::testing::WaitPumping([&] { return sim_->WaitForMessage(Port::kLive2, "IR", 0ms, &r); }));
  quorvel::IrRequest ir = quorvel::ReadIrRequestBody(r.header.data());
  EXPECT_EQ(ir.request_id, 100u);
  EXPECT_EQ(ir.bandwidth, 3);
  EXPECT_EQ(ir.net_option2, 8);
  // These pictures are looked for in the sink's Frames, whereas the first live session's arrive in
  // Jobs.
  ASSERT_TRUE(host_.WaitFor([&] { return !sink_.Frames().empty(); }));
  EXPECT_EQ(sink_.Frames()[0].header.camera, 2);
  EXPECT_EQ(sim_->Messages()[0].code, "IR");  // the second live session sends no login
  s->Stop();
}

}  // namespace
