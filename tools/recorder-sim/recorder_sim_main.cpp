// recorder-sim: a simulated recorder for manual runs of the clients.
// Prints one line per listener ("live 41234") as soon as it listens and runs
// until it is terminated.
//
// With --live-answer it encodes the pictures it answers with first.
// With --live-h264 or --live-loop it also prints "stream <frames> <bytes>"
// once the streams are encoded (frames of one camera, bytes of all), and
// with --live-loop "loop <cameras>" when the loop starts. With --live-h264
// each "push" line read from its input sends the streams to every live
// connection at the rate asked for, then prints "sent <i> <ns>" per step
// (steady-clock send time) and "pushed <steps> <cpu>", cpu being the
// microseconds of CPU time the simulator spent meanwhile. SIGUSR1 prints
// "live-sent <camera> <pictures>" per looped camera (the pictures written
// whole so far) and "live-sent-end <n>", n counting the signals answered.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tools/recorder-sim/command_line.h"
#include "tools/recorder-sim/live_push.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace {

// The simulator's CPU time so far (every thread, user and system).
double CpuMicroseconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// Reads "push" lines and answers each with the send times of one push.
void ServePushes(recorder_sim::RecorderSim& sim, const recorder_sim::LiveStream& stream,
                 std::vector<std::vector<BYTE>> frames) {
  char line[64];
  while (std::fgets(line, sizeof line, stdin)) {
    if (std::strncmp(line, "push", 4) != 0) continue;
    double start = CpuMicroseconds();
    std::vector<std::int64_t> sent = recorder_sim::PushLiveStream(sim, frames, stream.fps);
    double cpu = CpuMicroseconds() - start;
    for (std::size_t i = 0; i < sent.size(); ++i) std::printf("sent %zu %lld\n", i, static_cast<long long>(sent[i]));
    std::printf("pushed %zu %.0f\n", sent.size(), cpu);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  recorder_sim::CommandLine line;
  std::string error;
  switch (recorder_sim::ParseCommandLine(argc, argv, &line, &error)) {
    case recorder_sim::ParseResult::kHelp:
      recorder_sim::PrintUsage(stdout);
      return 0;
    case recorder_sim::ParseResult::kError:
      std::fprintf(stderr, "recorder-sim: %s\n", error.c_str());
      recorder_sim::PrintUsage(stderr);
      return 2;
    case recorder_sim::ParseResult::kRun: break;
  }
  if (line.live_answer) {
    // The answers are the simulator's options: encoded before it listens,
    // so that the first request is answered.
    if (!recorder_sim::EncodeAnswers(&line)) {
      std::fprintf(stderr, "recorder-sim: no H.264 encoder\n");
      return 1;
    }
  }
  const recorder_sim::Options& options = line.options;
  const recorder_sim::LiveStream& stream = line.stream;
  const bool push = line.push;
  // Block the ending signals before the serving thread starts, so that only
  // sigwait below receives them.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  sigset_t waited = ending;
  sigaddset(&waited, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &waited, nullptr);

  recorder_sim::RecorderSim sim(options);
  if (!sim.Start()) {
    std::fprintf(stderr, "recorder-sim: cannot listen on 127.0.0.1: %s\n", std::strerror(errno));
    return 1;
  }
  for (int p = 0; p < recorder_sim::kPortCount; ++p) {
    auto port = static_cast<recorder_sim::Port>(p);
    std::printf("%s %u\n", recorder_sim::PortName(port), static_cast<unsigned>(sim.port(port)));
    std::fflush(stdout);
  }
  if (push || line.live_loop) {
    // Encoded after the ports are printed: a caller waiting for them need
    // not wait for the encoder too.
    std::map<int, std::vector<std::vector<BYTE>>> cameras;
    std::size_t bytes = 0;
    if (line.live_cameras > 0) {
      cameras = recorder_sim::LiveCameraFrames(stream, line.live_cameras);
      for (const auto& [camera, frames] : cameras)
        for (const auto& f : frames) bytes += f.size();
    } else {
      std::vector<std::vector<BYTE>> pictures = recorder_sim::LiveStreamPictures(stream);
      for (const auto& p : pictures) bytes += p.size();
      if (!pictures.empty()) cameras[0] = recorder_sim::LiveStreamFrames(stream, pictures);
    }
    if (cameras.empty()) {
      std::fprintf(stderr, "recorder-sim: no H.264 encoder\n");
      return 1;
    }
    std::printf("stream %zu %zu\n", cameras.begin()->second.size(), bytes);
    std::fflush(stdout);
    if (line.live_loop) {
      sim.SetLiveLoop({cameras, stream.fps});
      std::printf("loop %zu\n", cameras.size());
      std::fflush(stdout);
    }
    // A push step sends picture i of every camera at once.
    if (push) {
      std::vector<std::vector<BYTE>> steps = std::move(cameras.begin()->second);
      for (auto it = std::next(cameras.begin()); it != cameras.end(); ++it)
        for (std::size_t i = 0; i < steps.size() && i < it->second.size(); ++i)
          steps[i].insert(steps[i].end(), it->second[i].begin(), it->second[i].end());
      // The reader may be blocked on its input when a signal ends the program.
      std::thread(ServePushes, std::ref(sim), stream, std::move(steps)).detach();
    }
  }
  int signal_number = 0;
  for (int answered = 1; sigwait(&waited, &signal_number) == 0 && signal_number == SIGUSR1; ++answered) {
    for (int camera = 0; camera < std::max(line.live_cameras, 1); ++camera)
      std::printf("live-sent %d %llu\n", camera, static_cast<unsigned long long>(sim.LiveFramesSent(camera)));
    std::printf("live-sent-end %d\n", answered);
    std::fflush(stdout);
  }
  // The push reader may be inside a push: end without destroying what it uses.
  if (push) std::_Exit(0);
  return 0;
}
