/*
 * Tests the notification path at two levels. The parser tests hand datagrams built by the recorder
 * simulator straight to ParseNotifyDatagram and check the records that come out. The fixture tests
 * start a CNotifySocket on a free loopback port and send it real datagrams; its host passes the
 * records to DispatchEvent, whose callbacks append to the process-wide g_events. That list is
 * filled on the receive thread, so a test waits for the expected number of calls before it reads
 * them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "netclient/notify/event_dispatch.h"
#include "netclient/notify/notify_socket.h"
#include "netclient/testing/call_record.h"
#include "tools/recorder-sim/recorder_sound.h"

namespace {

using quorvel::NotifyRecord;
using recorder_sim::NotifyRecordFrame;
using recorder_sim::NotifyText;

std::vector<NotifyRecord> Parse(const std::vector<BYTE>& datagram) {
  std::vector<NotifyRecord> out;
  quorvel::ParseNotifyDatagram(datagram.data(), datagram.size(), [&](const NotifyRecord& r) { out.push_back(r); });
  return out;
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> d;
  for (const auto& p : parts) d.insert(d.end(), p.begin(), p.end());
  return d;
}

// A malformed record ends the datagram: the good record before it is kept,
// the one after it is not.
TEST(NotifyParser, StopsAtTheFirstMalformedRecord) {
  // Kind 1, state 1, camera 3, with a text of number 4 and name "Shop". The malformed records
  // below use other cameras and numbers, so the field checks can tell which record was kept.
  const std::vector<BYTE> good = NotifyRecordFrame(1, 1, 3, NotifyText(4, "Shop"));
  std::vector<BYTE> run_past = NotifyRecordFrame(9, 0, 1, NotifyText(1, "Shop"));
  run_past.resize(run_past.size() - 1);  // its date is one byte short
  std::vector<BYTE> text_past = NotifyRecordFrame(2, 0, 1, std::string(40, 'x'));
  // Keeps the 28-byte head and 10 of the 40 text bytes, so 30 bytes of the text are missing.
  text_past.resize(28 + 10);
  struct Case {
    const char* what;
    std::vector<BYTE> bad;
    bool truncated = false;  // the record runs past the end: the datagram ends with it
  } cases[] = {
      {"camera 32", NotifyRecordFrame(1, 0, 32, NotifyText(1, "Shop"))},
      {"kind 12", NotifyRecordFrame(12, 0, 1, NotifyText(1, "Shop"))},
      {"kind 10", NotifyRecordFrame(10, 0, 1, NotifyText(1, "Shop"))},
      {"state 256", NotifyRecordFrame(1, 256, 1, NotifyText(1, "Shop"))},
      {"text 256", NotifyRecordFrame(1, 0, 1, std::string(256, 'x'))},
      {"date past the end", run_past, true},
      {"text past the end", text_past, true},
  };
  for (const Case& c : cases) {
    // A truncated record has to stand last: a good record behind it would supply the missing
    // bytes, and it would no longer run past the end.
    std::vector<BYTE> d = c.truncated ? Join({good, c.bad}) : Join({good, c.bad, good});
    auto records = Parse(d);
    // Both good records are identical, so it is the count that shows parsing stopped at the bad
    // one.
    ASSERT_EQ(records.size(), 1u) << c.what;
    EXPECT_EQ(records[0].camera, 3) << c.what;
    EXPECT_EQ(records[0].number, 4) << c.what;
    EXPECT_EQ(records[0].name, "Shop") << c.what;
  }
}

// Each record's head follows its own kind: a kind-0 record after a kind-9
// one keeps its 28-byte head.
TEST(NotifyParser, HeadSizeFollowsEachRecordsKind) {
  recorder_sim::NotifyDate d1{2023, 1, 0, 2, 3, 4, 5, 6};
  auto records = Parse(Join({NotifyRecordFrame(9, 1, 7, NotifyText(2, "A"), d1),
                             NotifyRecordFrame(0, 0, 8, NotifyText(3, "B")), NotifyRecordFrame(9, 0, 9, "")}));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(records[0].has_time);
  EXPECT_EQ(records[0].year, 2023);
  EXPECT_EQ(records[0].second, 5);
  EXPECT_EQ(records[1].camera, 8);
  EXPECT_EQ(records[1].name, "B");
  // The record before this one had a date, so this also shows that has_time does not carry over
  // from one record to the next.
  EXPECT_FALSE(records[1].has_time);
  EXPECT_EQ(records[2].camera, 9);  // an empty text is fine
  EXPECT_EQ(records[2].name, "");
  EXPECT_EQ(records[2].number, 0);
}

// In these cases state 0 gives 50 and state 1 gives 51, except that kind 11 with state 1 also
// looks at the sub-state: 1 gives 52, 2 gives 51.
TEST(NotifyParser, EventTypes) {
  struct Case {
    int kind, state, sub_state, want;
  } cases[] = {{0, 0, 0, 50}, {3, 1, 0, 51}, {9, 0, 0, 50}, {9, 1, 0, 51},
               {11, 0, 1, 50}, {11, 1, 1, 52}, {11, 1, 2, 51}};
  for (const Case& c : cases) {
    auto r = Parse(NotifyRecordFrame(c.kind, c.state, 1, NotifyText(1, "S"), {}, c.sub_state, 77, 88));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].event_type, c.want) << c.kind << "/" << c.state << "/" << c.sub_state;
    if (c.kind == 11) {
      EXPECT_EQ(r[0].value1, 77);
      EXPECT_EQ(r[0].value2, 88);
    }
  }
}

// A fixed site list. The two lookups give different numbers, 1 by name and 4 by address, so a test
// can tell from the site which lookup decided; -1 means no such site.
class Sites : public quorvel::EventSites {
 public:
  int FindSiteByName(const std::string& name) const override { return name == "Shop" ? 1 : -1; }
  int FindSiteByAddress(const std::string& address) const override { return address == "127.0.0.1" ? 4 : -1; }
};

// One callback call: proc says which of the three functions ran, and values holds the arguments
// after the code in their order.
struct Event {
  int proc;
  unsigned site;
  int code;
  std::vector<int> values;
};

// The event callbacks are plain function pointers: one record per process.
quorvel::testing::CallRecord<Event> g_events;

void Add(Event e) { g_events.Add(std::move(e)); }
void Proc1(CWnd*, unsigned site, int code, int value) { Add({1, site, code, {value}}); }
void Proc2(CWnd*, unsigned site, int code, int a, int b, int c, int d, int e, int f, int g) {
  Add({2, site, code, {a, b, c, d, e, f, g}});
}
void Proc3(CWnd*, unsigned site, int code, int a, int b, int c, int d, int e, int f, int g, unsigned h, int i) {
  Add({3, site, code, {a, b, c, d, e, f, g, static_cast<int>(h), i}});
}

class DispatchHost : public quorvel::NotifyHost {
 public:
  // Runs on the listener's receive thread, and so do the callbacks it leads to.
  void Event(const char* sender, const NotifyRecord& r) override {
    quorvel::DispatchEvent(m_sites, {nullptr, Proc1, Proc2, Proc3}, sender, r);
  }

 private:
  Sites m_sites;
};

struct ListenerFixture : ::testing::Test {
  void SetUp() override {
    // The list outlives the fixture, so calls left by an earlier test must go before the listener
    // can add new ones.
    g_events.Clear();
    ASSERT_EQ(listener.Start(&host, 0, "127.0.0.1"), 1);
  }
  bool WaitForEvents(std::size_t n) { return g_events.WaitForSize(n, std::chrono::seconds(10)); }
  std::vector<Event> Events() { return g_events.Calls(); }
  bool Send(const std::vector<BYTE>& d) {
    // Start was given port 0, so the port to send to is known only from the listener.
    return recorder_sim::SendNotifyDatagram(static_cast<std::uint16_t>(listener.Port()), d);
  }
  // Must stay declared before the listener: members are destroyed in reverse order, and the
  // listener keeps a pointer to the host.
  DispatchHost host;
  CNotifySocket listener;
};

TEST_F(ListenerFixture, TwoDatedRecordsGiveTwoCallbacksWithTheirDates) {
  recorder_sim::NotifyDate d1{2024, 5, 5, 17, 12, 34, 56, 0}, d2{2025, 6, 1, 2, 3, 4, 5, 0};
  ASSERT_TRUE(Send(Join({NotifyRecordFrame(9, 1, 3, NotifyText(1, "Shop"), d1),
                         NotifyRecordFrame(9, 0, 4, NotifyText(1, "Shop"), d2)})));
  // A dated record gives two calls, first the plain callback and then the one with the date, so
  // two records give four.
  ASSERT_TRUE(WaitForEvents(4));
  auto e = Events();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].proc, 1);
  EXPECT_EQ(e[0].site, 1u);
  EXPECT_EQ(e[0].code, 51);
  EXPECT_EQ(e[0].values, (std::vector<int>{3}));
  EXPECT_EQ(e[1].proc, 2);
  // Camera first, then year, month, day, hour, minute and second. The third member of d1, 5, is
  // not passed on: the 5 here is the month and 17 the day.
  EXPECT_EQ(e[1].values, (std::vector<int>{3, 2024, 5, 17, 12, 34, 56}));
  EXPECT_EQ(e[3].code, 50);
  EXPECT_EQ(e[3].values, (std::vector<int>{4, 2025, 6, 2, 3, 4, 5}));
}

TEST_F(ListenerFixture, EmptyTextFindsTheSiteBySenderAndKind11GoesToTheThirdCallback) {
  ASSERT_TRUE(Send(NotifyRecordFrame(2, 1, 6, "")));
  // Waiting for both calls of the first record before sending the next puts the kind-11 call at
  // index 2.
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_EQ(Events()[0].site, 4u);
  ASSERT_TRUE(Send(NotifyRecordFrame(11, 1, 7, NotifyText(1, "Nowhere"), {2024, 1, 0, 2, 3, 4, 5, 0}, 1, 9, 10)));
  ASSERT_TRUE(WaitForEvents(3));
  Event e = Events()[2];
  EXPECT_EQ(e.proc, 3);
  EXPECT_EQ(e.site, 4u);  // no site of that name: the sender's address decides
  EXPECT_EQ(e.code, 52);
  // The last two values are the record's own 9 and 10, which follow the date.
  EXPECT_EQ(e.values, (std::vector<int>{7, 2024, 1, 2, 3, 4, 5, 9, 10}));
}

// Datagrams of 5,000 bytes or more are dropped whole; the listener goes on.
TEST_F(ListenerFixture, OversizedDatagramIsDropped) {
  std::vector<BYTE> big = NotifyRecordFrame(1, 0, 1, NotifyText(1, "Shop"));
  // Exactly the smallest size that is dropped. The bytes still begin with a valid record for
  // camera 1, so a listener that parsed them would report it.
  big.resize(5000, 0);
  ASSERT_TRUE(Send(big));
  // Serves as the marker: its calls show that the listener has gone past the large datagram,
  // without a timed wait for nothing to happen.
  ASSERT_TRUE(Send(NotifyRecordFrame(1, 1, 5, NotifyText(1, "Shop"))));
  ASSERT_TRUE(WaitForEvents(2));
  auto e = Events();
  EXPECT_EQ(e[0].values[0], 5);  // the first event is the small datagram's
}

TEST(NotifyListener, StartFailsOnABusyPortAndStopsCleanly) {
  DispatchHost host;
  CNotifySocket a, b;
  ASSERT_EQ(a.Start(&host, 0, "127.0.0.1"), 1);
  EXPECT_EQ(b.Start(&host, a.Port(), "127.0.0.1"), 0);
  EXPECT_EQ(a.Start(&host, 0, "127.0.0.1"), 0);  // already running
  a.Stop();
  // The same kind of start was refused while a held the port; Stop closes the socket before it
  // returns, so b can now listen.
  EXPECT_EQ(b.Start(&host, a.Port(), "127.0.0.1"), 1);
}

}  // namespace
