#include "viewer/main/lyskor_app.h"

// The one application object. It lives in a file of its own so that a test
// that never names `theApp` does not get it (and its crash handler).
CLyskorApp theApp;
