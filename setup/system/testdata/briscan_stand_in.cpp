// Stands in, in the tests, for Briscan, the map setup program that is not
// part of this suite. It notes that it started (<DVR_ROOT>/briscan_started)
// and runs until it is ended, the file <DVR_ROOT>/briscan_end appears or
// the test's root is gone.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

int main() {
  const char* root = std::getenv("DVR_ROOT");
  if (!root) return 90;
  const int fd = ::open((std::string(root) + "/briscan_started").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd >= 0) ::close(fd);
  const std::filesystem::path end = std::string(root) + "/briscan_end";
  while (!std::filesystem::exists(end) && std::filesystem::exists(root)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}
