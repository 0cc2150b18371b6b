// recorder-sim: a simulated recorder for manual runs of the clients.
// Prints one line per listener ("live 41234") as soon as it listens and runs
// until it is terminated.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
      "                      instead of ephemeral ports\n",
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

}  // namespace

int main(int argc, char** argv) {
  recorder_sim::Options options;
  recorder_sim::Account account = options.accounts.front();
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
  int signal_number = 0;
  sigwait(&ending, &signal_number);
  return 0;
}
