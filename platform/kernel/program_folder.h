// Finding programs and libraries that Windows code names by their Windows
// names. The program folder (dvr::ProgramFolderHost) is what Windows code
// sees as "C:\Program Files\DVR" (dvr::kProgramFolderWindows).
//
// A Windows name resolves when it is a bare file name ("Corvane.exe",
// "corvane") or a path into the program folder in its Windows form
// ("C:\Program Files\DVR\Corvane.exe", either slash, any case) or its host
// form. The file itself is found without regard to case. Other folders are
// not searched, but for ResolveProgram's folders directly below.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dvr {

// The file name part of a Windows name that lies in the program folder, or
// nothing when the name points at another folder (or is empty).
std::optional<std::string> ProgramFolderFileName(std::string_view windowsName);

// The host file in the program folder whose name equals one of
// `candidates` without regard to case (candidates tried in order).
std::optional<std::filesystem::path> FindInProgramFolder(std::initializer_list<std::string> candidates);

// The executable for "Name.exe", "Name" or a Windows path to it: the file
// `Name` (or `Name.exe`) in the program folder that may be executed, or in
// a folder directly below it when the path names one ("C:\Program
// Files\DVR\Setup_ka\Welkir_ka.exe": programs of their own kept apart).
std::optional<std::filesystem::path> ResolveProgram(std::string_view windowsName);

// The Windows name of a host file of the program folder:
// "C:\Program Files\DVR\<name>" with ".exe" appended when `asExe` and the
// name has no ".exe".
std::string WindowsProgramPath(const std::string& fileName, bool asExe);

// True when `name` ends with `suffix`, without regard to case.
bool EndsWithNoCase(std::string_view name, std::string_view suffix);

}  // namespace dvr
