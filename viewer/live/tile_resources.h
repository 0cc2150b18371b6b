// The live view's own resources, registered by number when a tile or a
// snapshot window is made: the snapshot window's template, the tile's
// context menu and its switching marks (numbers in live_view_ids.h).
// Registering again is harmless.
#pragma once

void RegisterTileResources();
