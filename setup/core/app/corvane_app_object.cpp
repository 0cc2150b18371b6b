#include "setup/core/app/corvane_app.h"

// The one application object. It lives in a file of its own so that a
// program or test that never names `theApp` does not get it.
CCorvaneApp theApp;
