// CCorvaneApp::RunMainWindow: the window the main skin starts with.
#include <memory>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/create_process.h"
#include "platform/mfc.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/skin_ids.h"

namespace {

constexpr int kStartEntry = -1;

bool StartsAsPage(int type) { return type >= kPageTypeDisk && type <= kPageTypeUser; }

// A skin without the launcher names one start entry: a program to run
// (nothing opens then; `started` tells whether it started) or a page that
// is the whole setup.
std::unique_ptr<CDialog> StartEntryWindow(BOOL* started) {
  if (Vizedod_45(kStartEntry, kSkinSet) == 1) {
    char command[vizedod::kCommandBufferSize] = {};
    *started = Vizedod_47(kStartEntry, command, kSkinSet) && ::WinExec(command, SW_SHOWNORMAL) > 31;
    return nullptr;
  }
  const int module = Vizedod_49(kStartEntry, kSkinSet);
  if (Vizedod_48(module, kSkinSet) < 1) {
    AfxMessageBox(Vizedod_54(kTextStartPageRefused, kSkinSet), MB_ICONEXCLAMATION);
    return nullptr;
  }
  const int type = Vizedod_46(kStartEntry, kSkinSet);
  std::unique_ptr<CDlgPage> page(StartsAsPage(type) ? CreatePage(type) : nullptr);
  if (page) page->SetModuleId(module);
  return page;
}

}  // namespace

BOOL CCorvaneApp::RunMainWindow() {
  std::unique_ptr<CDialog> window;
  BOOL started = FALSE;
  if (Vizedod_41() == 1) {
    if (m_nStartSection) {
      window = std::make_unique<CDlgSetupMain>();
    } else {
      window = std::make_unique<CDlgLauncher>();
    }
  } else {
    window = StartEntryWindow(&started);
  }
  if (!window) return started;
  m_pMainWnd = window.get();
  window->DoModal();
  m_pMainWnd = nullptr;
  return TRUE;
}
