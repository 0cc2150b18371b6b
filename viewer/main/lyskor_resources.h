// The viewer's own resources, registered by number at start-up: dialog
// templates (the skin sizes and draws the windows, so templates are nearly
// empty) and the program's strings, with the tiles' own resources
// (tile_resources.h). Registering again is harmless.
#pragma once

inline constexpr int kAboutTemplate = 100;  // the About box: name and version, OK
inline constexpr unsigned kStringAbout = 101;           // "&About Lyskor..."
inline constexpr unsigned kStringSocketsFailed = 103;   // "Windows sockets initialization failed."

void RegisterLyskorResources();
