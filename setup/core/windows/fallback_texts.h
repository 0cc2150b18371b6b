// Messages Corvane may have to show before any skin (and so before its
// string table) is loaded: the skin's text when a skin has it, else a
// built-in English text.
#pragma once

#include "setup/core/skin_ids.h"

// "Only an administrator ..." for a Windows user without that privilege.
const char* NotAdministratorText();
