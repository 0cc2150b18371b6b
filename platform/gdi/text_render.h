// The drawing core under TextOut, ExtTextOut and DrawText.
#pragma once

#include <string_view>

#include "platform/gdi/device_context.h"

namespace dvr {

// Draws one line with its cell's top-left corner at device (left, top), in
// the text colour, on the background colour when the DC's mode is OPAQUE,
// turned by the font's escapement around (left, top); cut to `clip` (device
// coordinates) when given. Underlines the characters of bytes
// [underlineFrom, underlineTo) when they differ.
void RenderTextLine(DeviceContext& dc, DeviceContext::Paint& paint, const FontObject& font, std::string_view text,
                    int left, int top, const RECT* clip, size_t underlineFrom = 0, size_t underlineTo = 0);

}  // namespace dvr
