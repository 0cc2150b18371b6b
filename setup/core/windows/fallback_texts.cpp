/*
 * Asks skin set 1 first; a null or empty answer selects the built-in sentence.
 */
#include "setup/core/windows/fallback_texts.h"

#include "outside/vizedod/ordinals.h"

const char* NotAdministratorText() {
  const char* text = Vizedod_54(kTextNotAdministrator, 1);
  return text && *text ? text : "Only an administrator of this computer can run the setup.";
}
