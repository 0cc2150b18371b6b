// Stands in, in the tests, for the programs Corvane starts from its folder
// (the recorder's main program, the backup program, the authority tool, the
// viewers), which are not part of this suite. It appends one line to
// <DVR_ROOT>/started.txt: the name it was started under, then each
// argument in brackets. One write per line, so lines of programs started
// together do not mix.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* root = std::getenv("DVR_ROOT");
  if (!root || argc < 1) return 90;
  std::string name = argv[0];
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  std::string line = name;
  for (int i = 1; i < argc; ++i) line += " [" + std::string(argv[i]) + "]";
  line += "\n";
  const std::string path = std::string(root) + "/started.txt";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return 91;
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return written ? 0 : 92;
}
