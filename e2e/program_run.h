// A program of the suite run as an operator runs it: from its program
// folder, in the test's system root, on a given display. The run's process
// is stopped by its id when the object goes (asked, then killed after a
// bounded wait), also when the test fails half-way.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"

namespace dvr::e2e {

class ProgramRun {
 public:
  // Starts `exe` with `args`; `env` is the whole environment. Standard
  // output and error go to files in the system root named after the program.
  ProgramRun(const std::filesystem::path& exe, const std::vector<std::string>& args,
             const std::vector<std::string>& env);

  pid_t Pid() const { return program_.Pid(); }
  bool Started() const { return program_.Started(); }
  // The exit status once it ended by itself within `seconds` (128 + signal
  // for a signal), -1 when it still runs.
  int WaitExit(int seconds) { return program_.WaitExit(seconds); }
  bool Running() { return program_.Running(); }
  std::string Output() const;
  std::string Errors() const;

 private:
  std::string name_;
  std::filesystem::path output_, errors_;
  dvr::testing::ChildProgram program_;
};

// The recorder simulator with live cameras on ports of this test process's
// own, ready once its streams flow. Each camera's stream is a loop of
// `loopFrames` coded pictures (a key picture every 30), sent over and over.
class Simulator {
 public:
  explicit Simulator(const std::vector<std::string>& env, int cameras = 16, int frameRate = 30,
                     int loopFrames = 90);
  // A recorder that sends nothing unasked: each live request gets one
  // picture of the camera asked for, JPEG pictures of `loopFrames` in a
  // loop; ready once it listens.
  struct AnswerEachRequest {};
  Simulator(AnswerEachRequest, const std::vector<std::string>& env, int cameras, int loopFrames);
  bool Ready() const { return ready_; }
  int Port(const std::string& name) const;  // live, live2, tools, sound, setup
  std::string Errors() const { return run_.Errors(); }
  // The live pictures of each camera the simulator has written whole to
  // its clients so far (asked by SIGUSR1); empty when it did not answer.
  std::vector<long long> LiveSent();

 private:
  // Waits for the port lines, and for the line that begins with `ready`
  // when one is given.
  bool WaitReady(const std::string& ready);
  ProgramRun run_;
  int asked_ = 0;
  std::map<std::string, int> ports_;
  bool ready_ = false;
};

// Where the build put the programs and their folders.
std::filesystem::path ViewerProgram();
std::filesystem::path SetupProgram();
std::filesystem::path SimulatorProgram();

// The environment of the programs: the display's, with the test's system
// root, the SDL display and the folder their windows' pictures go to when
// they close.
std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& display,
                                            const std::filesystem::path& snapshots);

std::string ReadText(const std::filesystem::path& path);

}  // namespace dvr::e2e

namespace dvr::e2e {

// Copies a built program with what an installation puts beside it (its
// skin folder, pictures and the shared objects it loads by name) into a
// program folder of the test's system root, so runs at once never share
// the files a program writes beside itself. The copy's path.
std::filesystem::path InstallProgram(const std::filesystem::path& built);

struct SkinBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  int X() const { return (left + right) / 2; }
  int Y() const { return (top + bottom) / 2; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
};

// "Rect=l,t,r,b" of element `element` of set 1 in the program folder's
// skin file `ini`; empty when absent.
SkinBox SkinRect(const std::filesystem::path& program, const std::string& ini, int element);

}  // namespace dvr::e2e
