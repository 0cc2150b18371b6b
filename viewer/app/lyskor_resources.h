// The viewer's own resources, registered by number at start-up: dialog
// templates (the skin sizes and draws the windows, so templates are nearly
// empty) and the program's strings. Registering again is harmless.
#pragma once

inline constexpr int kAboutTemplate = 100;  // the About box: name and version, OK
inline constexpr int kSnapshotTemplate = 155;  // the snapshot window
inline constexpr unsigned kStringAbout = 101;           // "&About Lyskor..."
inline constexpr unsigned kStringSocketsFailed = 103;   // "Windows sockets initialization failed."

void RegisterLyskorResources();
