#include "platform/testing/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

extern char** environ;

namespace dvr::testing {
namespace {

constexpr const char* kChildVar = "DVR_TEST_CHILD";
constexpr const char* kArgsVar = "DVR_TEST_CHILD_ARGS";
constexpr char kSeparator = '\x1f';

std::map<std::string, ChildBody>& Registry() {
  static std::map<std::string, ChildBody> registry;
  return registry;
}

}  // namespace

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
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "DVR_TEST_CHILD", 14) != 0) env.emplace_back(*e);
  }
  env.push_back(std::string(kChildVar) + "=" + name);
  env.push_back(std::string(kArgsVar) + "=" + joined);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  char self[] = "/proc/self/exe";
  char* argv[] = {self, nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return -1;
  return pid;
}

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
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0) return -1;
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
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
    saved.had = options != nullptr;
    saved.value = options ? options : "";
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
  auto it = Registry().find(name);
  *exitCode = it == Registry().end() ? 127 : it->second(args);
  return true;
}

}  // namespace dvr::testing
