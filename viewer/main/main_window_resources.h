// The main window's resources: its template (102) with the 81 buttons,
// the status window (146) and the tray menu (131). Registering again is
// harmless: it registers once per process.
#pragma once

void RegisterMainWindowResources();
