// Compiled, never run: the umbrella headers must stay includable together.
#include "platform/mfc.h"
