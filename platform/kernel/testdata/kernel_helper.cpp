// A program for the kernel tests to start. It writes its arguments, one per
// line, to <DVR_ROOT>/helper-args.txt (which also shows that it sees the
// parent's system root), then sleeps for --sleep=<ms> and exits with
// --exit=<code>.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

int main(int argc, char** argv) {
  const char* root = std::getenv("DVR_ROOT");
  if (!root) return 90;
  std::string path = std::string(root) + "/helper-args.txt";
  std::string temp = path + ".tmp";
  FILE* out = std::fopen(temp.c_str(), "w");
  if (!out) return 91;
  int code = 0;
  long sleepMs = 0;
  for (int i = 1; i < argc; ++i) {
    std::fprintf(out, "%s\n", argv[i]);
    if (std::strncmp(argv[i], "--exit=", 7) == 0) code = std::atoi(argv[i] + 7);
    if (std::strncmp(argv[i], "--sleep=", 8) == 0) sleepMs = std::atol(argv[i] + 8);
  }
  std::fclose(out);
  std::rename(temp.c_str(), path.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
  return code;
}
