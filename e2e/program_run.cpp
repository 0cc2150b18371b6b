/*
 * Starts the programs under test as child processes and learns what they are doing from the text
 * files their output goes to. An environment is built first, a run is started with it, and the
 * simulator wrapper then reads its run's output file again and again: for the port lines at start,
 * and for picture counts after each signal. Ports and the number of requests made are kept between
 * calls. The last two functions prepare a private program folder and look up element rectangles in
 * its skin files.
 */
#include "e2e/program_run.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"

namespace dvr::e2e {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers can poll before the program
// has written anything.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path ViewerProgram() { return DVR_BINARY_DIR "/viewer/program/Lyskor"; }
fs::path SetupProgram() { return DVR_BINARY_DIR "/setup/core/Corvane"; }
fs::path SimulatorProgram() { return DVR_BINARY_DIR "/tools/recorder-sim/recorder-sim"; }

std::vector<std::string> ProgramEnvironment(const std::vector<std::string>& display, const fs::path& snapshots) {
  std::vector<std::string> env;
  // Inherited DVR_ entries are dropped, so the ones added below are the only ones the program
  // sees.
  for (const std::string& entry : display)
    if (entry.rfind("DVR_", 0) != 0) env.push_back(entry);
  env.push_back("DVR_ROOT=" + dvr::SystemRoot().string());
  env.push_back("DVR_DISPLAY=sdl");
  if (!snapshots.empty()) env.push_back("DVR_SNAPSHOT_DIR=" + snapshots.string());
  return env;
}

namespace {

dvr::testing::ChildProgram::Start ProgramStart(const fs::path& exe, const std::vector<std::string>& args,
                                               const std::vector<std::string>& env, const fs::path& output,
                                               const fs::path& errors) {
  dvr::testing::ChildProgram::Start start;
  start.argv = {exe.string()};
  start.argv.insert(start.argv.end(), args.begin(), args.end());
  start.env = env;
  // The program folder is the working folder, as when an operator starts it there.
  start.folder = exe.parent_path();
  start.input = "/dev/null";
  start.output = output;
  start.errors = errors;
  return start;
}

// The counter gives each run in this test process its own output files: a first run of Lyskor is
// "Lyskor-1", the next program started gets "-2".
std::string RunName(const fs::path& exe) {
  static int runs = 0;
  return exe.filename().string() + "-" + std::to_string(++runs);
}

}  // namespace

// The initialisers rely on the members' declaration order: the name first, then the two paths made
// from it, then the program that writes to them.
ProgramRun::ProgramRun(const fs::path& exe, const std::vector<std::string>& args, const std::vector<std::string>& env)
    : name_(RunName(exe)),
      output_(dvr::SystemRoot() / (name_ + ".out")),
      errors_(dvr::SystemRoot() / (name_ + ".err")),
      program_(ProgramStart(exe, args, env, output_, errors_)) {}

std::string ProgramRun::Output() const { return ReadText(output_); }
std::string ProgramRun::Errors() const { return ReadText(errors_); }

Simulator::Simulator(const std::vector<std::string>& env, int cameras, int frameRate, int loopFrames)
    : run_(SimulatorProgram(),
           {"--security", "0", "--live-cameras", std::to_string(cameras), "--live-loop", "--live-frames",
            std::to_string(loopFrames),
            "--live-fps", std::to_string(frameRate)},
           env) {
  // One "name port" line per listener, then "loop <cameras>" once the
  // encoded streams flow (encoding takes a while under the sanitizers).
  ready_ = WaitReady("loop");
}

Simulator::Simulator(AnswerEachRequest, const std::vector<std::string>& env, int cameras, int loopFrames)
    : run_(SimulatorProgram(),
           {"--security", "0", "--live-cameras", std::to_string(cameras), "--live-answer", "--live-jpeg",
            "--live-frames", std::to_string(loopFrames)},
           env) {
  // The pictures are encoded before the ports are printed.
  ready_ = WaitReady("");
}

// The wait also ends when the program dies, which saves the full 120 seconds; the checks after it
// turn that case into false.
bool Simulator::WaitReady(const std::string& ready) {
  return dvr::testing::Eventually(
             [&] {
               std::istringstream lines(run_.Output());
               for (std::string line; std::getline(lines, line);) {
                 std::istringstream words(line);
                 std::string name;
                 int value = 0;
                 words >> name >> value;
                 if (!ready.empty() && name == ready) return true;
                 if (name != "stream" && name != ready) ports_[name] = value;
                 // Without a ready word the "register" line ends the reading, so "live" and
                 // "setup" must have been printed before it for the result to be true.
                 if (ready.empty() && ports_.count("register")) return true;
               }
               std::this_thread::sleep_for(std::chrono::milliseconds(50));
               return !run_.Running();
             },
             120) &&
         run_.Running() && ports_.count("live") && ports_.count("setup");
}

// Requests are numbered from 1 and matched with the number on the "live-sent-end" line. On the
// third call, the lines between "live-sent-end 2" and "live-sent-end 3" count: "live-sent 0 41"
// and "live-sent 1 39" give {41, 39}. Without an answer in 20 seconds the result is empty.
std::vector<long long> Simulator::LiveSent() {
  if (!run_.Running()) return {};
  const int asked = ++asked_;
  ::kill(run_.Pid(), SIGUSR1);
  std::vector<long long> sent;
  dvr::testing::Eventually(
      [&] {
        // The lines after the answer before this one, up to this one's end.
        std::istringstream lines(run_.Output());
        std::vector<long long> now;
        int answer = 0;
        for (std::string line; std::getline(lines, line);) {
          std::istringstream words(line);
          std::string name;
          long long a = 0, b = 0;
          words >> name >> a >> b;
          if (name == "live-sent-end") {
            answer = static_cast<int>(a);
            if (answer == asked) {
              sent = now;
              return true;
            }
            now.clear();
          } else if (name == "live-sent" && answer == asked - 1) {
            // Grows to the highest camera number seen and never shrinks, so lines may come in any
            // order; a camera without a line reads 0.
            now.resize(std::max<std::size_t>(now.size(), static_cast<std::size_t>(a) + 1));
            now[static_cast<std::size_t>(a)] = b;
          }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return false;
      },
      20);
  return sent;
}

// An unknown name gives 0 and adds nothing to the map.
int Simulator::Port(const std::string& name) const {
  auto it = ports_.find(name);
  return it == ports_.end() ? 0 : it->second;
}

}  // namespace dvr::e2e

namespace dvr::e2e {

fs::path InstallProgram(const fs::path& built) {
  const fs::path folder = dvr::SystemRoot() / ("program-" + built.filename().string());
  const fs::path from = built.parent_path();
  fs::create_directories(folder);
  fs::copy_file(built, folder / built.filename(), fs::copy_options::overwrite_existing);
  for (const auto& entry : fs::directory_iterator(from)) {
    const std::string extension = entry.path().extension().string();
    // Only the last extension counts: "a.so" is copied, "a.so.1" is not.
    if (entry.is_regular_file() && (extension == ".bmp" || extension == ".so" || extension == ".wav"))
      fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
  fs::copy(from / "skin", folder / "skin", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  return folder / built.filename();
}

SkinBox SkinRect(const fs::path& program, const std::string& ini, int element) {
  std::istringstream text(ReadText(program.parent_path() / "skin" / ini));
  const std::string section = "[Set1." + std::to_string(element) + "]";
  SkinBox box;
  bool in = false;
  for (std::string line; std::getline(text, line);) {
    // With a carriage return left on, the section line would never equal the name sought.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') in = line == section;
    if (in && std::sscanf(line.c_str(), "Rect=%d,%d,%d,%d", &box.left, &box.top, &box.right, &box.bottom) == 4)
      return box;
  }
  // A fresh box, since a malformed Rect line may have filled part of the other one.
  return {};
}

}  // namespace dvr::e2e
