// Registers the templates of the main window's five control panels.
// Registering again is harmless.
#pragma once

void RegisterPanelResources();
