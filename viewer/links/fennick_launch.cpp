/*
 * Builds the single command-line word and hands it to the shell. FennickParameters checks the
 * login and path and passes the joined switches through QuoteWord; its empty result is the refusal
 * that StartFennick tests before it looks at windows or the disk.
 */
#include "viewer/links/fennick_launch.h"

#include <cstring>

#include "platform/files/file_api.h"
#include "platform/kernel/shell_execute.h"
#include "platform/ui/window/find_window.h"

namespace {

constexpr char kFennickTitle[] = "Fennick";

bool Holds(const char* text, const char* characters) { return std::strpbrk(text, characters) != nullptr; }

}  // namespace

std::string QuoteWord(const std::string& word) {
  if (word.find_first_of(" \t") == std::string::npos) return word;
  std::size_t trailing = 0;
  while (trailing < word.size() && word[word.size() - 1 - trailing] == '\\') ++trailing;
  // A lone backslash before the closing quote would escape it: a word ending in one backslash gets
  // two there, and both are read back as one.
  return "\"" + word + std::string(trailing, '\\') + "\"";
}

std::string FennickParameters(const char* user, const char* password, int mode, const std::string& path) {
  if (!user || !password || !*user || !*password) return {};
  if (Holds(user, "/\"") || Holds(password, "/\"") || path.find('"') != std::string::npos) return {};
  return QuoteWord(std::string("/a") + user + "/b" + password + "/c" + std::to_string(mode) + "/d" + path);
}

FennickStart StartFennick(const std::string& programFolder, const char* user, const char* password, int mode,
                          const std::string& path) {
  const std::string parameters = FennickParameters(user, password, mode, path);
  // Comes before the file check, so an open Fennick window gives kRefused even when the program
  // file is absent.
  if (parameters.empty() || FindWindow(nullptr, kFennickTitle)) return FennickStart::kRefused;
  const std::string program = programFolder + "\\Fennick.exe";
  if (GetFileAttributes(program.c_str()) == INVALID_FILE_ATTRIBUTES) return FennickStart::kMissing;
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.lpVerb = "open";
  info.lpFile = program.c_str();
  info.lpParameters = parameters.c_str();
  info.nShow = SW_SHOW;
  return ShellExecuteEx(&info) ? FennickStart::kStarted : FennickStart::kRefused;
}
