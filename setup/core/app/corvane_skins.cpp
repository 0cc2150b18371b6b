// CCorvaneApp's two skins and the login between them.
#include <string>

#include "outside/vizedod/ordinals.h"
#include "platform/files/file_api.h"
#include "platform/kernel/module.h"
#include "platform/mfc.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/dlg_login.h"
#include "setup/core/skin_ids.h"

namespace {

constexpr int kLoginRight = 4;
constexpr int kLoginChannelCount = 32;

// "<drive><folder of the program>skin\<name>.ini".
std::string SkinPath(const char* name) {
  char program[MAX_PATH] = {};
  GetModuleFileName(nullptr, program, MAX_PATH);
  char drive[_MAX_DRIVE] = {};
  char folder[_MAX_DIR] = {};
  _splitpath(program, drive, folder, nullptr, nullptr);
  return std::string(drive) + folder + "skin\\" + name + ".ini";
}

// A skin that could not be loaded is told as the skin's error only while
// the skin library answers that a launcher skin is loaded; otherwise the
// string table's check decides, and a skin without its string table is told
// as the strings' error.
BOOL LoadSkin(const char* name, const char* skinError, const char* stringError) {
  if (Vizedod_1(SkinPath(name).c_str(), nullptr, kSkinSet) < 1 && Vizedod_41() != 0) {
    AfxMessageBox(skinError, MB_ICONEXCLAMATION);
    return FALSE;
  }
  if (!Vizedod_32(nullptr, kSkinSet)) {
    AfxMessageBox(stringError, MB_ICONEXCLAMATION);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CCorvaneApp::LoadLoginSkin() {
  return LoadSkin("LoginMSkin", "Resource Error - LoginSkin", "Resource Error - LoginString");
}

BOOL CCorvaneApp::LoadMainSkin() { return LoadSkin("Corvane", "Resource Error - 1", "Resource Error - 2"); }

int CCorvaneApp::RunLogin() {
  if (m_nProgramMode != kModeLoginSetup) return 1;
  CConfigData config;
  config.Init("Tobrin.dat", FALSE);
  config.LoadAll();
  CDlgLogin login;
  login.m_nAllUser = config.GetAllUser() == 1 ? 1 : 0;
  if (login.DoModal() != IDOK) return m_bLoggedIn;
  config.SetCurrentUser(TRUE, login.GetUserRecord(), kLoginChannelCount);
  if (!config.HasRights(kLoginRight, FALSE)) {
    m_bLoggedIn = 0;
    AfxMessageBox(Vizedod_54(kTextNoLoginRight, kSkinSet));
    return m_bLoggedIn;
  }
  m_bLoggedIn = 1;
  m_strUserId = login.GetUserId();
  return m_bLoggedIn;
}
