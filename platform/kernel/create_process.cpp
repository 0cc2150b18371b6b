/*
 * Starts host executables from Windows-style calls. CreateProcess checks the request, maps the
 * current directory, finds the program and its arguments, spawns it and turns the pid into
 * handles. The order matters: nothing is spawned until the earlier steps have succeeded, so a
 * refused call leaves no child behind. WinExec runs on top of CreateProcess and gives up both
 * handles at once.
 */
#include "platform/kernel/create_process.h"

#include <spawn.h>

#include <cerrno>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/kernel/command_line.h"
#include "platform/kernel/process.h"
#include "platform/kernel/program_folder.h"
#include "platform/kernel/thread.h"

extern char** environ;

namespace dvr {
namespace {

// The block is a run of NUL-terminated strings closed by an empty one, so it must end in two NULs.
// "A=1\0B=2\0\0" gives "A=1", "B=2" and an added DVR_ROOT entry.
std::vector<std::string> EnvironmentFrom(const char* block) {
  std::vector<std::string> env;
  bool hasRoot = false;
  for (const char* p = block; *p; p += std::strlen(p) + 1) {
    env.emplace_back(p);
    // The nine compared characters include the '=', so a variable such as DVR_ROOTS does not count
    // as the root.
    hasRoot = hasRoot || std::strncmp(p, "DVR_ROOT=", 9) == 0;
  }
  if (!hasRoot) env.push_back("DVR_ROOT=" + SystemRoot().string());
  return env;
}

struct Located {
  std::filesystem::path program;
  std::vector<std::string> args;
};

// The program and its arguments from CreateProcess's two strings.
bool Locate(LPCSTR applicationName, LPCSTR commandLine, Located* out) {
  // With an application name, the first word of the command line is dropped unread: "Whatever.exe
  // --exit=7 z" yields the arguments "--exit=7" and "z".
  if (applicationName && *applicationName) {
    auto program = ResolveProgram(applicationName);
    if (!program) return false;
    out->program = *program;
    if (commandLine) {
      auto words = SplitCommandLine(commandLine);
      // Without the check, begin() + 1 on an empty list would be undefined.
      if (!words.empty()) out->args.assign(words.begin() + 1, words.end());
    }
    return true;
  }
  // Relies on CreateProcess having refused a null or blank command line; words[0] needs at least
  // one word.
  std::string_view line = commandLine;
  auto words = SplitCommandLine(line);
  if (auto program = ResolveProgram(words[0])) {
    out->program = *program;
    out->args.assign(words.begin() + 1, words.end());
    return true;
  }
  // An unquoted name with blanks: try each longer prefix, as Windows does.
  std::size_t start = line.find_first_not_of(" \t");
  // A quoted name marks its own end, so no other split is tried.
  if (line[start] == '"') return false;
  // Prefixes grow from the left and the first that resolves wins. For "C:\Program
  // Files\DVR\KernelHelper.exe --exit=7", "C:\Program" fails, then the text up to the second blank
  // resolves and the rest becomes the arguments.
  for (std::size_t blank = line.find(' ', start); blank != std::string_view::npos;
       blank = line.find(' ', blank + 1)) {
    if (auto program = ResolveProgram(line.substr(start, blank - start))) {
      out->program = *program;
      out->args = SplitArguments(line.substr(blank));
      return true;
    }
  }
  // The last candidate is the whole line, which leaves no arguments.
  if (auto program = ResolveProgram(line.substr(start))) {
    out->program = *program;
    return true;
  }
  return false;
}

}  // namespace

bool HostDirectoryFor(LPCSTR windowsDirectory, std::string* host) {
  // An empty result together with true means that the child keeps this process's directory;
  // StartProgram skips the change for it.
  host->clear();
  if (!windowsDirectory || !*windowsDirectory) return true;
  std::string dir(windowsDirectory);
  for (char& c : dir) {
    if (c == '/') c = '\\';
  }
  while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  const std::size_t length = std::strlen(kProgramFolderWindows);
  // With equal lengths, the suffix comparison covers the whole string and so tests equality
  // without case.
  if (dir.size() == length && EndsWithNoCase(dir, kProgramFolderWindows)) {
    *host = ProgramFolderHost().string();
    return true;
  }
  // A folder below the program folder, where programs of their own live.
  std::filesystem::path below;
  std::error_code ec;
  // The backslash right after the prefix keeps out siblings such as "C:\Program Files\DVRx". The
  // error_code overload makes a failed lookup count as false instead of throwing.
  if (dir.size() > length + 1 && dir[length] == '\\' && EndsWithNoCase(dir.substr(0, length), kProgramFolderWindows) &&
      HostPath(dir.c_str(), &below) && std::filesystem::is_directory(below, ec)) {
    *host = below.string();
    return true;
  }
  SetLastError(ERROR_PATH_NOT_FOUND);
  return false;
}

pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const char* directory, const char* environmentBlock) {
  // Owns the bytes that argv points into. The pointers are taken once the vector is complete,
  // since growth could move the strings.
  std::vector<std::string> argvStore{program.string()};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argvStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  std::vector<char*> envp;
  if (environmentBlock) {
    envStore = EnvironmentFrom(environmentBlock);
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The change of directory happens in the child, so this process stays where it is.
  if (directory && *directory) posix_spawn_file_actions_addchdir_np(&actions, directory);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so errno is not consulted.
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                       environmentBlock ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : rc == EACCES ? ERROR_ACCESS_DENIED : ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  return pid;
}

}  // namespace dvr

BOOL CreateProcess(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                   DWORD creationFlags, LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFO,
                   LPPROCESS_INFORMATION processInformation) {
  using namespace dvr;
  bool noApp = !applicationName || !*applicationName;
  // A line of blanks splits into no words and is refused here, before Locate indexes the first
  // one.
  if (noApp && (!commandLine || SplitCommandLine(commandLine).empty())) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (creationFlags & CREATE_SUSPENDED) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::string directory;
  if (!HostDirectoryFor(currentDirectory, &directory)) return FALSE;
  Located located;
  if (!Locate(applicationName, commandLine, &located)) {
    // Locate reports failure by its result alone, so the error is set here.
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  pid_t pid = StartProgram(located.program, located.args, directory.c_str(), static_cast<const char*>(environment));
  if (pid < 0) return FALSE;
  HANDLE process = RegisterChildProcess(pid);
  if (processInformation) {
    processInformation->hProcess = process;
    // A handle of its own, so that the caller can close the two independently.
    processInformation->hThread = DuplicateHandleOf(process);
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
  } else {
    // Gives up the handle only; the child runs on.
    CloseHandle(process);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

UINT WinExec(LPCSTR commandLine, UINT) {
  if (!commandLine) return 0;
  // CreateProcess takes a writable string, hence the copy.
  std::string line(commandLine);
  PROCESS_INFORMATION info{};
  if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info)) {
    DWORD error = GetLastError();
    // These two codes double as return values below 32; other failures become 0.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? error : 0;
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return 33;
}
