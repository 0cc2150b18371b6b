// Second processes for tests. A test binary registers named child bodies;
// SpawnChild starts the same binary again, which runs only that body (in the
// parent's system root, with the given arguments) and exits with its result.
//
//   DVR_TEST_CHILD(WriteKeys) { ...; return 0; }      // argc/argv available
//   pid_t pid = dvr::testing::SpawnChild("WriteKeys", {"A", "1000"});
//   EXPECT_EQ(dvr::testing::WaitChild(pid), 0);
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace dvr::testing {

using ChildBody = int (*)(const std::vector<std::string>& args);

bool RegisterChild(const char* name, ChildBody body);

// Starts the running test binary as child `name`. Returns its pid, or -1.
pid_t SpawnChild(const std::string& name, const std::vector<std::string>& args = {});

// Waits for the child; its exit code, or 128 + signal when a signal ended it.
int WaitChild(pid_t pid);

// WaitChild with a bound: the exit code as WaitChild gives it, or -1 when
// the child had not ended after `seconds` (it is then killed).
int WaitChildFor(pid_t pid, int seconds);

// While one lives, children spawned meet their own fault handlers: the
// sanitizers' handling of SIGSEGV, SIGBUS, SIGFPE and SIGILL is switched off
// in them, and so are the alternate signal stacks the sanitizers give every
// thread, so that a thread has only the one the program gives it (through
// ASAN_OPTIONS and TSAN_OPTIONS, put back afterwards). One test thread at a
// time.
class ChildFaultsUnhandledBySanitizer {
 public:
  ChildFaultsUnhandledBySanitizer();
  ~ChildFaultsUnhandledBySanitizer();
  ChildFaultsUnhandledBySanitizer(const ChildFaultsUnhandledBySanitizer&) = delete;
  ChildFaultsUnhandledBySanitizer& operator=(const ChildFaultsUnhandledBySanitizer&) = delete;

 private:
  struct Saved {
    const char* variable;
    std::string value;
    bool had = false;
  };
  Saved saved_[2] = {{"ASAN_OPTIONS", {}, false}, {"TSAN_OPTIONS", {}, false}};
};

// Called by the test main: when this process was started as a child, runs
// the body, stores its result and returns true.
bool RunChildIfAsked(int* exitCode);

}  // namespace dvr::testing

#define DVR_TEST_CHILD(name)                                                                  \
  static int DvrChild_##name(const std::vector<std::string>& args);                          \
  [[maybe_unused]] static const bool dvrChildRegistered_##name =                              \
      ::dvr::testing::RegisterChild(#name, &DvrChild_##name);                                 \
  static int DvrChild_##name([[maybe_unused]] const std::vector<std::string>& args)
