/*
 * Starts helper processes for tests, waits for them with or without a bound, and reports what
 * hangs. A registered body is run by starting this same binary with the body's name and arguments
 * in environment variables, which RunChildIfAsked reads back in the new process. ChildProgram runs
 * any program instead and remembers its exit status, since a process can be reaped only once. When
 * its time runs out, WaitOrStop shows the stacks, lists the process tree, stops the program and
 * then kills what was below it, in that order.
 */
#include "platform/testing/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <thread>

#include "platform/testing/eventually.h"

extern char** environ;

namespace dvr::testing {
namespace {

constexpr const char* kChildVar = "DVR_TEST_CHILD";
constexpr const char* kArgsVar = "DVR_TEST_CHILD_ARGS";
// Ends each argument instead of standing between two, so empty arguments survive: "A" and "" are
// joined as A and two separators, and read back as two arguments. An argument must not contain it.
constexpr char kSeparator = '\x1f';

// A local static, because DVR_TEST_CHILD registers during static initialisation, when a map at
// namespace scope in this file might not be constructed yet.
std::map<std::string, ChildBody>& Registry() {
  static std::map<std::string, ChildBody> registry;
  return registry;
}

// The process and every process below it, parents first.
std::vector<pid_t> ProcessTree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only the entries of /proc whose names are all digits are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process can end between the listing and this read; it is then left out.
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2)
      children.emplace(parent, static_cast<pid_t>(std::stoi(name)));
  }
  std::vector<pid_t> tree{root};
  // The list grows while it is walked, which puts parents before their children and calls for an
  // index, since push_back can invalidate iterators. The root is in the list even when /proc could
  // not be read.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const auto [first, last] = children.equal_range(tree[i]);
    for (auto it = first; it != last; ++it) tree.push_back(it->second);
  }
  return tree;
}

}  // namespace

// A hang that shows only now and then on a busy machine says where it is
// only then, so the stacks are taken before the program is stopped.
void ShowStacksOfTree(pid_t root) {
  if (std::system("command -v gdb >/dev/null 2>&1") != 0) return;
  static const std::set<std::string, std::less<>> kWaiting = {"bash", "sh", "dash", "sleep", "timeout", "env"};
  for (const pid_t pid : ProcessTree(root)) {
    std::ifstream commFile("/proc/" + std::to_string(pid) + "/comm");
    std::string comm;
    std::getline(commFile, comm);
    // An empty name means that the process ended in the meantime.
    if (comm.empty() || kWaiting.count(comm)) continue;
    std::fprintf(stderr, "stacks of %d (%s), which had not ended:\n", static_cast<int>(pid), comm.c_str());
    // The timeout bounds each gdb run, so a debugger that hangs cannot hang the test as well.
    // gdb's own errors are kept in the output, and -nx keeps a user's init files out of it.
    const std::string command = "timeout 60 gdb -nx -batch -p " + std::to_string(pid) +
                                " -ex 'thread apply all bt' 2>&1 | grep -v '^\\[New LWP\\|^warning:'";
    if (FILE* out = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) std::fwrite(buffer, 1, n, stderr);
      ::pclose(out);
    }
  }
  std::fflush(stderr);
}

// The result is there for DVR_TEST_CHILD, which initialises a static bool with it and so registers
// the body before main. A second body under the same name replaces the first.
bool RegisterChild(const char* name, ChildBody body) {
  Registry()[name] = body;
  return true;
}

pid_t SpawnChild(const std::string& name, const std::vector<std::string>& args) {
  std::string joined;
  for (const auto& a : args) {
    joined += a;
    joined += kSeparator;
  }
  // The dropped prefix matches both variables, so a child that spawns another child does not pass
  // on its own name and arguments next to the new ones.
  std::vector<std::string> env = EnvironmentWith(
      {std::string(kChildVar) + "=" + name, std::string(kArgsVar) + "=" + joined}, {"DVR_TEST_CHILD"});
  std::vector<char*> envp;
  // These pointers lead into the strings of env, which must stay unchanged until the spawn.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  pid_t pid = -1;
  // The link is resolved in the new process before it loads a program, when it still names the
  // parent's binary. posix_spawn returns an error number, not -1.
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
}

// Entries are matched by prefix: "DVR_TEST_CHILD" also drops DVR_TEST_CHILD_ARGS, while
// "DVR_TEST_CHILD=" drops only the one variable. A variable in own that is inherited too appears
// twice unless it is dropped.
std::vector<std::string> EnvironmentWith(std::vector<std::string> own,
                                         std::initializer_list<std::string_view> dropped) {
  std::vector<std::string> env = std::move(own);
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    bool keep = true;
    for (std::string_view prefix : dropped) keep = keep && !entry.starts_with(prefix);
    if (keep) env.emplace_back(entry);
  }
  return env;
}

ChildProgram::ChildProgram(const Start& start) {
  // Copied because the spawn call wants pointers to mutable characters and start is const.
  std::vector<std::string> argv = start.argv, env = start.env;
  std::vector<char*> argp, envp;
  for (auto& a : argv) argp.push_back(a.data());
  for (auto& e : env) envp.push_back(e.data());
  argp.push_back(nullptr);
  envp.push_back(nullptr);
  // Without a program, pid_ stays -1 and Started() is false. This return comes before the file
  // actions are set up, so there is nothing to destroy.
  if (argv.empty()) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order they are added, so relative paths for the three streams are
  // resolved in the new folder.
  if (!start.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, start.folder.c_str());
  if (!start.input.empty()) posix_spawn_file_actions_addopen(&actions, 0, start.input.c_str(), O_RDONLY, 0);
  const int written = O_WRONLY | O_CREAT | O_TRUNC;
  if (!start.output.empty()) posix_spawn_file_actions_addopen(&actions, 1, start.output.c_str(), written, 0644);
  if (!start.errors.empty()) posix_spawn_file_actions_addopen(&actions, 2, start.errors.c_str(), written, 0644);
  const auto spawn = start.searchPath ? ::posix_spawnp : ::posix_spawn;
  // The id is unspecified after a failed spawn, hence the reset to -1.
  if (spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram() { Stop(); }

int ChildProgram::WaitExit(int seconds, const std::function<void()>& meanwhile) {
  if (pid_ <= 0) return -1;
  // waitpid reports an ended process only once, so later calls answer from the stored status.
  if (status_ >= 0) return status_;
  int status = 0;
  pid_t looked = 0;
  const bool ended = Eventually(
      [&] {
        // Zero means that it still runs. An error also ends the polling and is told apart below by
        // its negative value.
        if ((looked = ::waitpid(pid_, &status, WNOHANG)) != 0) return true;
        if (meanwhile) meanwhile();
        return false;
      },
      seconds);
  if (!ended) return -1;
  if (looked < 0) {
    // Not ours to wait for (any more): never signal that id again.
    pid_ = -1;
    return -1;
  }
  // An exit code of 3 stays 3; an end by SIGKILL, signal 9, becomes 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

int ChildProgram::WaitOrStop(int seconds, const std::function<void()>& meanwhile) {
  const int status = WaitExit(seconds, meanwhile);
  // A negative status alone does not mean a hang: pid_ is also checked, because a program that
  // never started or is not ours to wait for gives -1 too.
  if (status < 0 && pid_ > 0) {
    std::fprintf(stderr, "program %d has not ended within %d s\n", static_cast<int>(pid_), seconds);
    ShowStacksOfTree(pid_);
    // Taken before the stop: once the program is gone, the programs it
    // started belong to no tree of ours, and a stuck one (a viewer and its
    // X server under a script) would run on through the tests after.
    const std::vector<pid_t> tree = ProcessTree(pid_);
    Stop();
    // Begins at 1 because entry 0 is the program itself, which Stop has dealt with.
    for (std::size_t i = 1; i < tree.size(); ++i) ::kill(tree[i], SIGKILL);
  }
  return status;
}

// The look also reaps a program that has ended and stores its status; Pid() still gives its old id
// afterwards.
bool ChildProgram::Running() { return pid_ > 0 && WaitExit(0) < 0; }

int ChildProgram::Stop(int seconds) {
  // Once the program was reaped, its id may belong to another process, so no signal is sent.
  if (pid_ <= 0 || status_ >= 0) return status_;
  ::kill(pid_, SIGTERM);
  if (WaitExit(seconds) < 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return status_;
}

// Waits without a bound and reaps the child, so a second call for the same pid gives -1.
int WaitChild(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int WaitChildFor(pid_t pid, int seconds) {
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    // The look comes before the time check, so a child that has already ended gives its exit code
    // even when seconds is 0.
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0) return -1;
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      // Reaps the killed child, which would otherwise stay behind as a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

ChildFaultsUnhandledBySanitizer::ChildFaultsUnhandledBySanitizer() {
  for (Saved& saved : saved_) {
    const char* options = std::getenv(saved.variable);
    // Kept apart from the value so that the destructor can tell a variable that was unset from one
    // that was set but empty.
    saved.had = options != nullptr;
    saved.value = options ? options : "";
    // Appended, because a later option overrides an earlier one of the same name: "verbosity=1"
    // becomes "verbosity=1:handle_segv=0:..." and keeps its own setting. This process read its
    // options at its start, so the change reaches only children.
    const std::string changed = saved.value + (saved.value.empty() ? "" : ":") +
                                "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:use_sigaltstack=0";
    setenv(saved.variable, changed.c_str(), 1);
  }
}

ChildFaultsUnhandledBySanitizer::~ChildFaultsUnhandledBySanitizer() {
  for (const Saved& saved : saved_) {
    if (saved.had)
      setenv(saved.variable, saved.value.c_str(), 1);
    else
      unsetenv(saved.variable);
  }
}

bool RunChildIfAsked(int* exitCode) {
  const char* name = std::getenv(kChildVar);
  // An ordinary test run: *exitCode is left untouched and the caller goes on with the tests.
  if (!name) return false;
  std::vector<std::string> args;
  if (const char* joined = std::getenv(kArgsVar)) {
    std::string current;
    for (const char* p = joined; *p; ++p) {
      if (*p == kSeparator) {
        args.push_back(current);
        current.clear();
      } else {
        current += *p;
      }
    }
  }
  // A name nobody registered gives 127, the code a shell uses for a command it cannot find.
  auto it = Registry().find(name);
  *exitCode = it == Registry().end() ? 127 : it->second(args);
  return true;
}

}  // namespace dvr::testing
