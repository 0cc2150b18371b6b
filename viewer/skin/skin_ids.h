// Numbers the skinned controls share: the skin's texts of the buttons
// every dialog has (GetSkinText).
#pragma once

inline constexpr unsigned kTextOk = 1324;
inline constexpr unsigned kTextCancel = 1325;
