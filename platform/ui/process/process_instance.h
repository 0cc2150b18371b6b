// Internal: this process's presence among the processes of a system root.
//
// An instance is named "<pid>-<random>" and holds an exclusive lock on
// <root>/run/ui/proc/<name> while the process lives; the system drops the
// lock when the process ends, however it ends. Another process that can take
// the lock knows the instance is gone, and a new process with the same pid
// has another name, so pid reuse never makes a dead instance look alive.
//
// The instance is made on first use for the current system root (tests
// switch roots between cases; each root gets its own instance).
//
// Other units keep records per instance (window entries, handle blocks) or
// serve one (the endpoint, endpoint.h). They hook in here, once when the
// library loads, so that the instance, which they all stand on, names none
// of them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace dvr::ui {

struct ProcessInstance {
  std::filesystem::path root;
  std::string name;
  int lockFd = -1;
  int listenFd = -1;
};

// This process's instance in the current system root; started on first use.
std::shared_ptr<ProcessInstance> CurrentInstance();

// Whether the instance `name` of the current root is alive. A dead one is
// cleaned away: its lock, endpoint, window entries and handle ranges.
bool InstanceAlive(const std::string& name);

// The socket path of an instance's endpoint.
std::filesystem::path EndpointPath(const std::string& name);

// `start` runs for each instance this process makes, before CurrentInstance
// hands it out.
void WhenInstanceStarts(void (*start)(const std::shared_ptr<ProcessInstance>& instance));
// `clean` runs for each instance found gone, to drop what it left behind.
void WhenInstanceGone(void (*clean)(const std::string& name));

}  // namespace dvr::ui
