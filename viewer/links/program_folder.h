// Where the viewer finds its own files: the program folder and the
// settings kept in its skin file.
#pragma once

#include <string>

// The folder of the program file as a Windows path, without its last
// backslash.
std::string LyskorProgramFolder();
// "<program folder>\skin\DezAded.ini": the skin, whose [SYSTEM] section
// holds the viewer's own settings.
std::string LyskorSettingsFile();
