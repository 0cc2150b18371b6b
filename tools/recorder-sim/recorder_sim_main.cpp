// recorder-sim: a simulated recorder for manual runs of the clients.
// Prints one line per listener ("live 41234") as soon as it listens and runs
// until it is terminated.
//
// With --live-h264 it also prints "stream <frames> <bytes>" once the stream
// is encoded, and each "push" line read from its input sends the stream to
// every live connection at the rate asked for, then prints "sent <i> <ns>"
// per frame (steady-clock send time) and "pushed <frames> <cpu>", cpu being
// the microseconds of CPU time the simulator spent meanwhile.
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/recorder-sim/live_push.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace {

void Usage(FILE* to) {
  std::fputs(
      "usage: recorder-sim [--user NAME --password TEXT] [--security N] [--cameras N]\n"
      "                    [--version N] [--split BYTES] [--port-base N] [--help]\n"
      "  --user, --password  the account that may log in (default admin/admin, every right)\n"
      "  --security N        security number the login must carry (default 8153)\n"
      "  --cameras N         cameras reported in the status reply, 0 to 32 (default 16)\n"
      "  --version N         network version reported in the status reply (default 1011)\n"
      "  --split BYTES       write every reply in pieces of BYTES (1: one byte at a time)\n"
      "  --port-base N       listen on N, N+1, ... (live, live2, tools, sound, setup, register)\n"
      "                      instead of ephemeral ports\n"
      "  --live-h264 WxH     encode a WxH H.264 test stream (camera 0, \"IR\" frames) and push it\n"
      "                      to every live connection each time a \"push\" line is read\n"
      "  --live-frames N     frames of that stream (default 300)\n"
      "  --live-fps N        frames per second of the push (default 30)\n"
      "  --live-gop N        a key frame every N frames (default 30)\n",
      to);
}

bool Number(const char* text, long min, long max, long* out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
  *out = v;
  return true;
}

// "704x480": both even, 16 to 4096.
bool Size(const char* text, int* width, int* height) {
  int w = 0, h = 0;
  char tail = 0;
  if (std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2) return false;
  if (w < 16 || h < 16 || w > 4096 || h > 4096 || w % 2 || h % 2) return false;
  *width = w;
  *height = h;
  return true;
}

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
  recorder_sim::Options options;
  recorder_sim::Account account = options.accounts.front();
  recorder_sim::LiveStream stream;
  bool push = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") {
      Usage(stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "recorder-sim: %s needs a value\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    const char* value = argv[++i];
    long n = 0;
    bool ok = true;
    if (arg == "--user") {
      account.user = value;
    } else if (arg == "--password") {
      account.password = value;
    } else if (arg == "--security") {
      ok = Number(value, 0, 65535, &n), account.security = static_cast<int>(n);
    } else if (arg == "--cameras") {
      ok = Number(value, 0, 32, &n), options.cameras = static_cast<int>(n);
    } else if (arg == "--version") {
      ok = Number(value, 0, 9999, &n), options.network_version = static_cast<int>(n);
    } else if (arg == "--split") {
      ok = Number(value, 0, 1 << 20, &n), options.faults.chunk = static_cast<std::size_t>(n);
    } else if (arg == "--port-base") {
      ok = Number(value, 1, 65535 - recorder_sim::kPortCount, &n), options.port_base = static_cast<int>(n);
    } else if (arg == "--live-h264") {
      ok = Size(value, &stream.width, &stream.height), push = true;
    } else if (arg == "--live-frames") {
      ok = Number(value, 1, 100000, &n), stream.frames = static_cast<int>(n);
    } else if (arg == "--live-fps") {
      ok = Number(value, 1, 1000, &n), stream.fps = static_cast<int>(n);
    } else if (arg == "--live-gop") {
      ok = Number(value, 1, 100000, &n), stream.gop = static_cast<int>(n);
    } else {
      std::fprintf(stderr, "recorder-sim: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "recorder-sim: bad value for %s: %s\n", arg.c_str(), value);
      return 2;
    }
  }
  options.accounts = {account};

  // Block the ending signals before the serving thread starts, so that only
  // sigwait below receives them.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGINT);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);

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
  if (push) {
    std::vector<std::vector<BYTE>> pictures = recorder_sim::LiveStreamPictures(stream);
    if (pictures.empty()) {
      std::fprintf(stderr, "recorder-sim: no H.264 encoder\n");
      return 1;
    }
    std::size_t bytes = 0;
    for (const auto& p : pictures) bytes += p.size();
    std::printf("stream %zu %zu\n", pictures.size(), bytes);
    std::fflush(stdout);
    // The reader may be blocked on its input when a signal ends the program.
    std::thread(ServePushes, std::ref(sim), stream, recorder_sim::LiveStreamFrames(stream, pictures)).detach();
  }
  int signal_number = 0;
  sigwait(&ending, &signal_number);
  // The push reader may be inside a push: end without destroying what it uses.
  if (push) std::_Exit(0);
  return 0;
}
