// The automatic start of a sibling program at log-on: a string value under
// Software\Microsoft\Windows\CurrentVersion\Run, in HKEY_LOCAL_MACHINE when
// the application's all-users setting (CCorvaneApp::m_nAllUser) is 1, else
// in HKEY_CURRENT_USER. The backup page registers Backup this way and the
// system page the recorder.
//
// Threads: any; no state.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace corvane::system {

inline constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The command text Windows runs: the program's path, in double quotes
// when it holds a blank (else the part after the blank is taken for an
// argument and another program starts), then " " and `arguments` when
// they are not empty.
std::string RunCommandText(const char* programPath, const char* arguments);

// The path of `programName` in the folder of the running program.
std::string SiblingProgramPath(const char* programName);

// On: the value `name` becomes `command`; off: the value is deleted.
// FALSE when the Run key could not be opened or created (the value is
// then left as it was) or the write failed; deleting a value that is not
// there counts as success.
BOOL SetRunValue(const char* name, const char* command, BOOL on);

}  // namespace corvane::system
