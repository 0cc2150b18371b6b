// The viewer's own resources, registered by number at start-up: dialog
// templates (the skin sizes and draws the windows, so templates are nearly
// empty) and the program's strings. Registering again is harmless.
#pragma once

inline constexpr int kAboutTemplate = 100;  // the About box: name and version, OK
inline constexpr int kSnapshotTemplate = 155;  // the snapshot window
// The video tile's context menu (its first submenu) and its commands.
inline constexpr int kTileMenu = 130;
inline constexpr unsigned kCmdTileRecord = 32771;
inline constexpr unsigned kCmdTileSnapshot = 32772;
inline constexpr unsigned kCmdTileSwitching = 32773;
// The switching marks of a tile: switching on, switching off.
inline constexpr int kBitmapSwitchOn = 147;
inline constexpr int kBitmapSwitchOff = 148;
inline constexpr unsigned kStringAbout = 101;           // "&About Lyskor..."
inline constexpr unsigned kStringSocketsFailed = 103;   // "Windows sockets initialization failed."

void RegisterLyskorResources();
