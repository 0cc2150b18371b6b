// Reads a skin INI file (format: skin/README.md) into SkinData through
// the private-profile layer. Pictures are not opened here.
#pragma once

#include <optional>
#include <string>

#include "outside/vizedod/skin_data.h"

namespace vizedod {

// The skin, or nothing with `error` telling which file, section and key
// are wrong. A missing file, a file without a [Skin] section and any value
// that does not read as its key demands all fail the load: a half-read
// skin would make windows with missing controls and no hint why.
std::optional<SkinData> ReadSkinFile(const std::string& iniPath, std::string* error);

}  // namespace vizedod
