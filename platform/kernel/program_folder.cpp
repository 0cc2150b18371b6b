/*
 * Turns Windows program names into host files and back. Names are first brought to one form with
 * backslashes, then split into folder and file; the folder must be the program folder or, for
 * ResolveProgram, one directly below it. The file is then looked up on disk without regard to
 * case, since host file names may differ in case from what Windows code writes. Failures come back
 * as an empty optional, with no last error set here.
 */
#include "platform/kernel/program_folder.h"

#include <strings.h>
#include <unistd.h>

#include <system_error>

#include "platform/files/system_root.h"

namespace dvr {
namespace {

// "C:/Program Files/DVR/" becomes "C:\Program Files\DVR". A lone backslash is kept, so a root does
// not turn into an empty name.
std::string Normalised(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  while (out.size() > 1 && out.back() == '\\') out.pop_back();
  return out;
}

// The lengths are compared first, as the views need not end in NUL and strncasecmp must stay
// within both.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

bool EndsWithNoCase(std::string_view name, std::string_view suffix) {
  // The length test comes first because the subtraction would wrap around for a name shorter than
  // the suffix.
  return name.size() >= suffix.size() && EqualNoCase(name.substr(name.size() - suffix.size()), suffix);
}

std::optional<std::string> ProgramFolderFileName(std::string_view windowsName) {
  std::string name = Normalised(windowsName);
  auto slash = name.rfind('\\');
  if (slash == std::string::npos) {
    // "." and ".." name folders and could lead out of the program folder, so they are no file
    // names here.
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
  }
  std::string folder = name.substr(0, slash);
  std::string file = name.substr(slash + 1);
  if (file.empty() || file == "." || file == "..") return std::nullopt;
  // The Windows form matches in any case, the host form only exactly. The host path is normalised
  // too, because the name's slashes have already become backslashes.
  if (EqualNoCase(folder, kProgramFolderWindows) || folder == Normalised(ProgramFolderHost().string())) return file;
  return std::nullopt;
}

std::optional<std::filesystem::path> FindInProgramFolder(std::initializer_list<std::string> candidates) {
  std::filesystem::path folder = ProgramFolderHost();
  std::error_code ec;
  for (const auto& candidate : candidates) {
    if (candidate.empty()) continue;
    // The exact spelling wins over other cases of the same name, and each candidate is tried in
    // full before the next.
    if (std::filesystem::is_regular_file(folder / candidate, ec)) return folder / candidate;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (EqualNoCase(entry.path().filename().string(), candidate) && entry.is_regular_file(ec)) return entry.path();
    }
  }
  return std::nullopt;
}

namespace {

// The entry of `folder` named `name` without regard to case.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder, const std::string& name,
                                                bool wantFolder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!EqualNoCase(entry.path().filename().string(), name)) continue;
    if (wantFolder ? entry.is_directory(ec) : entry.is_regular_file(ec)) return entry.path();
  }
  return std::nullopt;
}

// "<program folder>\<sub>\<file>": the file of a folder directly below the
// program folder.
std::optional<std::filesystem::path> ResolveInSubfolder(std::string_view windowsName) {
  const std::string name = Normalised(windowsName);
  const auto slash = name.rfind('\\');
  if (slash == std::string::npos) return std::nullopt;
  const std::string folder = name.substr(0, slash);
  const auto above = folder.rfind('\\');
  // Without this, "Setup_ka\Welkir_ka.exe" would pass, since ProgramFolderFileName accepts the
  // bare folder name "Setup_ka".
  if (above == std::string::npos) return std::nullopt;
  // The folder part is itself treated as a name in the program folder: "C:\Program
  // Files\DVR\Setup_ka" gives "Setup_ka", and a deeper folder gives nothing.
  auto sub = ProgramFolderFileName(folder);
  if (!sub) return std::nullopt;
  auto subFolder = FindNoCase(ProgramFolderHost(), *sub, true);
  if (!subFolder) return std::nullopt;
  std::string bare = name.substr(slash + 1);
  if (EndsWithNoCase(bare, ".exe")) bare.resize(bare.size() - 4);
  if (bare.empty()) return std::nullopt;
  auto found = FindNoCase(*subFolder, bare, false);
  return found ? found : FindNoCase(*subFolder, bare + ".exe", false);
}

}  // namespace

std::optional<std::filesystem::path> ResolveProgram(std::string_view windowsName) {
  std::optional<std::filesystem::path> found;
  if (auto file = ProgramFolderFileName(windowsName)) {
    std::string bare = *file;
    if (EndsWithNoCase(bare, ".exe")) bare.resize(bare.size() - 4);
    // "Corvane.exe" and "Corvane" both look for "Corvane" first and "Corvane.exe" second.
    found = FindInProgramFolder({bare, bare + ".exe"});
  } else {
    found = ResolveInSubfolder(windowsName);
  }
  // A file that is found but may not be executed gives nothing; no further candidate is tried.
  if (!found || access(found->c_str(), X_OK) != 0) return std::nullopt;
  return found;
}

std::string WindowsProgramPath(const std::string& fileName, bool asExe) {
  std::string path = std::string(kProgramFolderWindows) + "\\" + fileName;
  if (asExe && !EndsWithNoCase(fileName, ".exe")) path += ".exe";
  return path;
}

}  // namespace dvr
