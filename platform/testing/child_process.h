// Second processes for tests. A test binary registers named child bodies;
// SpawnChild starts the same binary again, which runs only that body (in the
// parent's system root, with the given arguments) and exits with its result.
//
//   DVR_TEST_CHILD(WriteKeys) { ...; return 0; }      // argc/argv available
//   pid_t pid = dvr::testing::SpawnChild("WriteKeys", {"A", "1000"});
//   EXPECT_EQ(dvr::testing::WaitChild(pid), 0);
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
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

// An environment for a child: `own`, then this process's entries that start
// with none of `dropped` (a variable's name with its "=", or a prefix such as
// "DVR_", so that no variable of the test's reaches the child by mistake).
std::vector<std::string> EnvironmentWith(std::vector<std::string> own,
                                         std::initializer_list<std::string_view> dropped);

// A program or script the test starts as an operator would: the whole
// argument list and environment given, from a working folder of its own,
// its standard streams in files. It is stopped by its id when the object
// goes (asked with SIGTERM, killed when it has not ended within ten
// seconds), also when the test fails half-way.
class ChildProgram {
 public:
  struct Start {
    std::vector<std::string> argv;  // argv[0]: the program's path
    std::vector<std::string> env;   // the whole environment
    bool searchPath = false;        // argv[0] is looked up in PATH
    std::filesystem::path folder;   // working folder; empty: this process's
    // Standard input, output and error (opened for reading, and written
    // anew); empty: this process's.
    std::filesystem::path input, output, errors;
  };

  explicit ChildProgram(const Start& start);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  pid_t Pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // The exit status once it ended by itself within `seconds` (128 + signal
  // for a signal), -1 while it still runs (or never started). `meanwhile`
  // runs between looks, such as handling the test thread's messages.
  int WaitExit(int seconds, const std::function<void()>& meanwhile = {});
  // WaitExit; a program that has not ended by then is stopped, and -1 told.
  // Before it is stopped, the stacks of its threads and of every program
  // below it go to the error output (through gdb, where installed); those
  // programs are killed after it.
  int WaitOrStop(int seconds, const std::function<void()>& meanwhile = {});
  bool Running();
  // Asks it to end, kills it when it has not within `seconds`; its status.
  int Stop(int seconds = 10);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// The stacks of every thread of `root` and of each program below it (shells
// and their waits left out) to the error output, through gdb where it is
// installed: where a program or a test that did not end in time is stuck.
void ShowStacksOfTree(pid_t root);

// Called by the test main: when this process was started as a child, runs
// the body, stores its result and returns true.
bool RunChildIfAsked(int* exitCode);

}  // namespace dvr::testing

#define DVR_TEST_CHILD(name)                                                                  \
  static int DvrChild_##name(const std::vector<std::string>& args);                          \
  [[maybe_unused]] static const bool dvrChildRegistered_##name =                              \
      ::dvr::testing::RegisterChild(#name, &DvrChild_##name);                                 \
  static int DvrChild_##name([[maybe_unused]] const std::vector<std::string>& args)
