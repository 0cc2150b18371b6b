// The Media SDK runtime installed beside libTamrix.so.
//
// The dispatcher looks for its runtime by file name in the program's
// library search path only, never in the folder of the library that uses
// it. A runtime installed beside libTamrix.so (the software runtime, on
// machines without a graphics processor) is therefore loaded here first:
// the dispatcher's later lookup by name then finds the one already loaded.
// Without such a file nothing happens and the dispatcher searches as usual.
//
// Thread-safe; the runtime stays loaded for the life of the process.
#pragma once

#include <mfxsession.h>

namespace tamrix {

void LoadRuntimeBesideLibrary();

// A session of API 1.0 on `implementation`, after loading the runtime beside
// the library; `*session` is null when none opens.
mfxStatus OpenRuntimeSession(mfxIMPL implementation, mfxSession* session);

}  // namespace tamrix
