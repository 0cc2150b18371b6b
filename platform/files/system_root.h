// The system root: the folder that stands for the Windows machine.
// $DVR_ROOT when set, else $XDG_DATA_HOME/dvr-suite, else
// ~/.local/share/dvr-suite. Read on every call, so a test (or a child it
// starts) can point the whole platform at a fresh root.
#pragma once

#include <filesystem>

namespace dvr {

std::filesystem::path SystemRoot();

// <root>/run: locks and window endpoints. Created on demand.
std::filesystem::path RunDirectory();

}  // namespace dvr
