// Stands in for Fennick, the network backup program, which is not part of
// this suite: it writes the arguments it was started with, one per line,
// to <DVR_ROOT>/fennick-args.txt and ends.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* root = std::getenv("DVR_ROOT");
  if (!root) return 90;
  const std::string path = std::string(root) + "/fennick-args.txt";
  const std::string temp = path + ".tmp";
  FILE* out = std::fopen(temp.c_str(), "w");
  if (!out) return 91;
  for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  return std::rename(temp.c_str(), path.c_str()) == 0 ? 0 : 92;
}
