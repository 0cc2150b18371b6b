// The system root: the folder that stands for the Windows machine.
// $DVR_ROOT when set, else $XDG_DATA_HOME/dvr-suite, else
// ~/.local/share/dvr-suite. Read on every call, so a test (or a child it
// starts) can point the whole platform at a fresh root.
#pragma once

#include <filesystem>
#include <string>

namespace dvr {

std::filesystem::path SystemRoot();
// The same as text, for hot paths that only compare or key by it.
std::string SystemRootText();

// <root>/run: locks and window endpoints. Created on demand with mode 0700
// (an existing one of this user is set to it): through the endpoints a
// process's windows take messages that may carry secrets, so no other
// user may reach into the folder.
std::filesystem::path RunDirectory();

// The program folder is the host folder of the running executable. Windows
// code sees it as this folder on drive C:, so that module paths look as a
// Windows program expects ("C:\Program Files\DVR\Corvane.exe") and code that
// cuts them at the last backslash finds the folder.
inline constexpr const char* kProgramFolderWindows = "C:\\Program Files\\DVR";
std::filesystem::path ProgramFolderHost();

}  // namespace dvr
