// The Lyskor program: the application object runs the whole start-up.
#include "platform/mfc.h"
#include "viewer/main/lyskor_app.h"
#include "viewer/main/shown_count.h"

extern CLyskorApp theApp;

int main(int argc, char** argv) {
  // Naming the object links it in; it made itself the application.
  if (AfxGetApp() != &theApp) return -1;
  if (!InstallShownCount()) return -1;
  return AfxWinMain(argc, argv);
}
