// Internal: what the SDL back end does with X protocol errors.
//
// Xlib hands every protocol error to one handler per process; its default
// (and SDL's own, which calls it) prints the error and ends the process.
// Some errors only say that a window went away before a request naming it
// reached the server: SDL wakes its waiting display thread by sending an
// event to one of its windows from whichever thread posted, and that
// window may be destroyed in the meantime, most often while windows close
// at shutdown. Such an error harms nothing, so the process must not end.
#pragma once

namespace dvr::display {

// Installs, once per process, a handler that writes errors naming a window
// or drawable that no longer exists (BadWindow, BadDrawable) to standard
// error and passes over them; every other error goes to the handler that
// was installed before (SDL's, which ends the process as Xlib's does).
// Call on the display thread after SDL's video part has started under X11,
// since SDL installs its own handler as it starts. Thread-safe afterwards:
// the handler runs on whichever thread Xlib reads the error on.
void PassOverErrorsForVanishedWindows();

// How many X errors were passed over since the process started.
unsigned long PassedOverXErrors();

}  // namespace dvr::display
