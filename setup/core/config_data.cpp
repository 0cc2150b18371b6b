// Life cycle of the settings model and the whole-file load.
#include "setup/core/config_data.h"

#include <cstring>

#include "platform/files/file_api.h"
#include "platform/registry/registry.h"

namespace {

// "KEYCODE" followed by 32 hexadecimal digits, in the recorder's own order.
constexpr char kKeyText[] = "DTARZZD2C16Z25J0J3gL9r5602E0L8S0I35Q9G8";
static_assert(sizeof(kKeyText) - 1 == 39);

}  // namespace

CConfigData::CConfigData()
    : m_nOverlayCache(-1),
      m_pSystem(nullptr),
      m_pCameras(nullptr),
      m_pSensors(nullptr),
      m_pPtz(nullptr),
      m_pSound(nullptr),
      m_pUsers(nullptr),
      m_pCurrentUser(nullptr),
      m_pBackup(nullptr),
      m_pStartup(nullptr),
      m_pRelays(nullptr),
      m_pNetTable(nullptr),
      m_hUserRoot(nullptr),
      m_szKeyText{} {
  std::memcpy(m_szKeyText, kKeyText, sizeof(kKeyText));
}

CConfigData::~CConfigData() {
  if (m_pSystem) {
    FreeEventAction(m_pSystem->pDateWarningAction);
    FreeEventAction(m_pSystem->pDiskWarningAction);
    FreeEventAction(m_pSystem->pStartupAction);
    delete[] m_pSystem->pCmsServers;
    delete m_pSystem;
  }
  FreeUsers();
  // The camera, sensor, PTZ, sound, backup, start-up, relay and
  // network-table records have no loader in this library yet, so their
  // pointers are always null here; their loaders bring their release.
}

void CConfigData::Init(const char* fileName, BOOL useLocalMachine) {
  m_hUserRoot = useLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  char windows[MAX_PATH + 1] = {};
  GetWindowsDirectory(windows, MAX_PATH);
  m_strPath = std::string(windows) + "\\" + (fileName ? fileName : "");
}

void CConfigData::LoadAll() {
  LoadSystem();
  // Sound, the cameras (0 .. GetChannelCount() - 1, with the overlay and
  // video sort just loaded) and the 32 sensors follow here, in that order,
  // once their records are part of the model.
}
