/*
 * Gives this process a named instance in the current system root and judges whether other
 * instances still live. CurrentInstance makes the name, takes the file lock, sweeps dead instances
 * and then runs the start hooks, with its mutex held throughout. InstanceAlive probes another
 * instance's lock through AliveOther, which hands a dead one to Clean and so to the gone hooks.
 * Those hooks can run inside the sweep, so neither they nor the start hooks may call
 * CurrentInstance: its mutex is not recursive.
 */
#include "platform/ui/process/process_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <system_error>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/ui/process/run_files.h"

namespace dvr::ui {
namespace {

// Filled while the library loads, read afterwards.
std::vector<void (*)(const std::shared_ptr<ProcessInstance>&)>& StartHooks() {
  // Built on the first call and never destroyed, so other files can register during static
  // initialisation in whatever order they load.
  static auto* hooks = new std::vector<void (*)(const std::shared_ptr<ProcessInstance>&)>;
  return *hooks;
}

std::vector<void (*)(const std::string&)>& GoneHooks() {
  static auto* hooks = new std::vector<void (*)(const std::string&)>;
  return *hooks;
}

std::string NewName() {
  std::random_device random;
  char suffix[16];
  // Pid 4120 with the random value 0x2a gives "4120-0000002a".
  std::snprintf(suffix, sizeof suffix, "%08x", random());
  return std::to_string(getpid()) + "-" + suffix;
}

// Takes the lock on a temporary name, then renames it into place, so that
// the instance is never visible unlocked.
int CreateLockedFile(const std::string& name) {
  auto dir = UiRunDir("proc");
  auto tmp = dir / ("." + name);
  int fd = open(tmp.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX) != 0 || rename(tmp.c_str(), (dir / name).c_str()) != 0) {
    close(fd);
    unlink(tmp.c_str());
    return -1;
  }
  return fd;
}

void Clean(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(EndpointPath(name), ec);
  for (auto clean : GoneHooks()) clean(name);
  // The lock file goes last: if cleaning is cut short, it is still there for a later sweep to
  // find.
  std::filesystem::remove(UiRunDir("proc") / name, ec);
}

bool AliveOther(const std::string& name) {
  // Names also come out of record files, so one that is empty, holds a slash or starts with a dot
  // is turned away before a path is built from it.
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return false;
  int fd = open((UiRunDir("proc") / name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Clean(name);
    return false;
  }
  // A living owner's exclusive lock makes this fail with EWOULDBLOCK. Asking for a shared lock
  // keeps two probes from taking each other for an owner.
  bool alive = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  if (!alive) Clean(name);
  return alive;
}

// Cleans instances left by processes that ended, so the run folder does not
// grow with every program start.
void SweepDead(const std::string& self) {
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(UiRunDir("proc"), ec)) {
    std::string name = entry.path().filename().string();
    if (name != self && !name.empty() && name[0] != '.') AliveOther(name);
  }
}

}  // namespace

std::filesystem::path EndpointPath(const std::string& name) { return UiRunDir("sock") / name; }

void WhenInstanceStarts(void (*start)(const std::shared_ptr<ProcessInstance>& instance)) {
  StartHooks().push_back(start);
}

void WhenInstanceGone(void (*clean)(const std::string& name)) { GoneHooks().push_back(clean); }

std::shared_ptr<ProcessInstance> CurrentInstance() {
  static std::mutex mutex;
  static std::shared_ptr<ProcessInstance>* current = new std::shared_ptr<ProcessInstance>;
  std::lock_guard lock(mutex);
  auto root = SystemRoot();
  if (*current && (*current)->root == root) return *current;
  auto instance = std::make_shared<ProcessInstance>();
  instance->root = root;
  instance->name = NewName();
  instance->lockFd = CreateLockedFile(instance->name);
  // The previous root's instance keeps its lock: its windows may still live.
  *current = instance;
  SweepDead(instance->name);
  for (auto start : StartHooks()) start(instance);
  return instance;
}

bool InstanceAlive(const std::string& name) {
  auto self = CurrentInstance();
  return name == self->name || AliveOther(name);
}

}  // namespace dvr::ui
