// Stands in, in the tests, for the programs the POS page talks to by window
// title: the text capture program Ulvane and the recorder's main window
// "DVR", neither part of this suite. It shows one top-level window titled
// by its first argument (default: the name it was started under) and
// appends to <DVR_ROOT>/<title>.log the line "open <pid>" as the window
// comes up, then one line "<message> <wParam> <lParam>" for each WM_CLOSE and
// each message from WM_USER up that the window receives. It ends on
// WM_CLOSE, unless started with the argument "ignore-close".
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/testing/stand_in_window.h"
#include "platform/ui/ui.h"

namespace {

std::string g_log;
bool g_ignoreClose = false;

void Append(const std::string& line) {
  const int fd = ::open(g_log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  // One write per line, so lines of instances that overlap do not mix.
  [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
  ::close(fd);
}

LRESULT PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE || message >= WM_USER) {
    Append(std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam) + "\n");
    if (message == WM_CLOSE && g_ignoreClose) return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  const char* root = std::getenv("DVR_ROOT");
  if (!root || argc < 1) return 90;
  std::string title = argv[0];
  if (auto slash = title.find_last_of('/'); slash != std::string::npos) title.erase(0, slash + 1);
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "ignore-close") {
      g_ignoreClose = true;
    } else {
      title = argv[i];
    }
  }
  g_log = std::string(root) + "/" + title + ".log";

  // Logged before the window shows, so whoever sees the window finds the line.
  Append("open " + std::to_string(::getpid()) + "\n");
  const int failed = dvr::testing::RunStandInWindow("DvrWindowPeer", title.c_str(), 100, PeerProc);
  return failed ? 90 + failed : 0;
}
