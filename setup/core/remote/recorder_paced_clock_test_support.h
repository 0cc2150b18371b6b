// Virtual time for remote setup against the recorder simulator, paced by
// the recorder: the remote-setup worker's fixed waits (3 s at the start, a
// poll every 1.5 s or 2 s, 3 s after a users file, 8 s after a settings
// file) pass as soon as the recorder has answered, so a case costs the time
// its work takes instead of those waits on the wall clock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "platform/base/clock.h"
#include "setup/core/remote/remote_setup_client.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace corvane::core::testing {

// Virtual time paced by the recorder. The pass asks the recorder something
// (a setup start, a file) and then waits a fixed time for the answer; here
// the clock stands still while any question is open and jumps to the next
// deadline (of the pass, the window's timers or the library's) once none
// is: every start and receive has been answered through the setup
// callback, and every file sent has reached the simulator. So each poll
// sees what a poll sees in real time once the recorder has answered, and a
// case takes the time its work takes. Waits of more than a minute (the
// tests' own bounds) never pass by themselves.
class RecorderPacedClock {
 public:
  // `filesArrived`: how many files the simulator has taken (any thread).
  explicit RecorderPacedClock(std::function<int()> filesArrived)
      : filesArrived_(std::move(filesArrived)), thread_([this] { Run(); }) {
    saved_ = SetRemoteSetupClientMaker([this] { return std::make_unique<WatchedClient>(*this); });
  }
  ~RecorderPacedClock() {
    SetRemoteSetupClientMaker(saved_);
    stop_ = true;
    thread_.join();
    dvr::clock::UseRealTime();
  }
  RecorderPacedClock(const RecorderPacedClock&) = delete;
  RecorderPacedClock& operator=(const RecorderPacedClock&) = delete;

 private:
  // The library's client as the pass uses it, with every question and
  // answer counted on the way through.
  class WatchedClient : public CRemoteSetupClient {
   public:
    explicit WatchedClient(RecorderPacedClock& clock) : clock_(clock), library_(MakeLibraryRemoteSetupClient()) {}
    void Initialize(CWnd* owner) override { library_->Initialize(owner); }
    void Uninitialize() override { library_->Uninitialize(); }
    int AddSiteInfo(const char* name, const char* address, const char* user, const char* password, int connectType,
                    unsigned port1, unsigned port2, unsigned port3, unsigned port4) override {
      return library_->AddSiteInfo(name, address, user, password, connectType, port1, port2, port3, port4);
    }
    void SetSetupProc(SETUPPROC proc) override {
      s_passProc = proc;
      s_clock = &clock_;
      library_->SetSetupProc(&Reported);
    }
    int StartSetup(unsigned site, const char* user, const char* password) override {
      return clock_.Ask([&] { return library_->StartSetup(site, user, password); });
    }
    void StopSetup(unsigned site) override { library_->StopSetup(site); }
    int CheckSetupLogin(unsigned site, const char* user, const char* password) override {
      return clock_.Ask([&] { return library_->CheckSetupLogin(site, user, password); });
    }
    int RequestSetupData(unsigned site, int kind, const char* path) override {
      // Kinds 0 and 1 receive a file (answered by a report), 2 and 3 send one.
      if (kind >= 2) return clock_.Send([&] { return library_->RequestSetupData(site, kind, path); });
      return clock_.Ask([&] { return library_->RequestSetupData(site, kind, path); });
    }

   private:
    // The pass's callback first, so that its state holds the report before
    // the clock may move on to the poll that reads it.
    static void Reported(CWnd* owner, unsigned site, int code, unsigned char* data, unsigned long length) {
      s_passProc(owner, site, code, data, length);
      s_clock->awaiting_ = false;
    }
    static inline SETUPPROC s_passProc = nullptr;
    static inline RecorderPacedClock* s_clock = nullptr;
    RecorderPacedClock& clock_;
    std::unique_ptr<CRemoteSetupClient> library_;
  };

  // Open before the call, so that no answer can come before it is awaited;
  // a call that fails leaves nothing to answer.
  template <class Call>
  int Ask(Call call) {
    awaiting_ = true;
    const int result = call();
    if (!result) awaiting_ = false;
    return result;
  }
  template <class Call>
  int Send(Call call) {
    ++filesSent_;
    const int result = call();
    if (!result) --filesSent_;
    return result;
  }
  // The simulator is asked only once a file went out (it is made before
  // the pass that sends starts).
  bool Answered() const {
    if (awaiting_) return false;
    const int sent = filesSent_;
    return sent == 0 || sent <= filesArrived_();
  }

  void Run() {
    using Clock = std::chrono::steady_clock;
    // An answer that never comes (a fault) does not hang the case: after
    // this long the clock moves on, as the recorder's silence would let it.
    constexpr auto kAnswerBound = std::chrono::seconds(30);
    auto openSince = Clock::now();
    while (!stop_) {
      const std::uint64_t next = dvr::clock::NextDeadline();
      const std::uint64_t now = dvr::clock::MonotonicMs();
      if (next != dvr::clock::kNever && next > now && next - now <= 60000) {
        if (Answered() || Clock::now() - openSince > kAnswerBound) {
          dvr::clock::Advance(next - now);
          openSince = Clock::now();
        }
      } else {
        openSince = Clock::now();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  std::function<int()> filesArrived_;
  std::atomic<bool> awaiting_{false};
  std::atomic<int> filesSent_{0};
  RemoteSetupClientMaker saved_;
  bool started_ = (dvr::clock::UseVirtualTime(1'600'000'000'000'000), true);
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// How many files the simulator has taken (users "EE", settings "AA"); 0
// before it runs.
inline int SetupFilesTaken(const recorder_sim::RecorderSim* sim) {
  if (!sim) return 0;
  int n = 0;
  for (const auto& m : sim->Messages())
    n += m.port == recorder_sim::Port::kSetup && (m.code == "AA" || m.code == "EE") ? 1 : 0;
  return n;
}

}  // namespace corvane::core::testing
