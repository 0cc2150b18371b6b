// The dialog templates of the site setup pages (connection, site list)
// and of the site dialogs (property, ports, dial-up), registered by
// number (site_setup_ids.h). The pages and dialogs register them before
// they make their windows; registering again is harmless.
#pragma once

void RegisterSiteSetupResources();
