// The kinds a recorded frame is filed under: the codec kind from the
// frame's codec value and the resolution kind from its size.
#pragma once

// 'E' 5, 'U' 6, 'D' 7, 'L' 8; the values 5 to 10 stay; anything else 0.
int CodecKindOf(int codecValue);
// From the absolute width and height, the codec kind and the board type
// given (the caller decides which board type stands for the site); 255 for
// a size without a kind of its own.
int ResolutionKindOf(int width, int height, int codecKind, int boardType);

inline constexpr int kResolutionOther = 255;
inline constexpr int kCodecH264 = 10;
