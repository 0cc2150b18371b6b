/*
 * Opens a separate X connection on construction and closes it on destruction if it opened.
 */
#include "platform/display/x_server_hold.h"

#include <X11/Xlib.h>

namespace dvr::display {

XServerHold::XServerHold() : display_(XOpenDisplay(nullptr)) {}

XServerHold::~XServerHold() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

}  // namespace dvr::display
