// Reading the values of a skin file: whole-text numbers (decimal, or hex
// with 0x), comma lists, rectangles and fonts. Each answers nothing when
// the text is not exactly what it asks for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi_types.h"

namespace vizedod {

std::string Trim(const std::string& text);
std::optional<int> ParseInt(const std::string& text);
std::optional<std::vector<int>> ParseIntList(const std::string& text);  // "" gives an empty list
std::optional<RECT> ParseRect(const std::string& text);                 // left,top,right,bottom
// face,height[,weight[,italic]]; height as LOGFONT's lfHeight.
std::optional<LOGFONT> ParseFont(const std::string& text);

}  // namespace vizedod
