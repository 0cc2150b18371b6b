// Registers the templates of the login, new-profile, site choice and drop
// list dialogs. Registering again is harmless.
#pragma once

void RegisterLoginResources();
