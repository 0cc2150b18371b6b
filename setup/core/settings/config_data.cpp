// Life cycle of the settings model and the whole-file load.
#include "setup/core/settings/config_data.h"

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
      m_nRelayRoom(0),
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
  FreeCameras();
  FreeSensors();
  delete[] m_pPtz;
  delete m_pSound;
  delete[] m_pBackup;
  delete m_pStartup;
  delete[] m_pRelays;
  delete m_pNetTable;
  FreeUsers();
}

void CConfigData::FreeCameras() {
  if (!m_pCameras) return;
  for (int i = 0; i < kMaxChannels; ++i) {
    CAMERAREC& c = m_pCameras[i];
    FreeEventAction(c.pMotionAction);
    FreeEventAction(c.pLossAction);
    FreeEventAction(c.pCameraMoveAction);
    FreeEventAction(c.pIvaAction);
    delete c.pCameraEx;
    delete[] c.pHolidays;
  }
  delete[] m_pCameras;
  m_pCameras = nullptr;
}

void CConfigData::FreeSensors() {
  if (!m_pSensors) return;
  for (int i = 0; i < kMaxChannels; ++i) FreeEventAction(m_pSensors[i].pAction);
  delete[] m_pSensors;
  m_pSensors = nullptr;
}

void CConfigData::Init(const char* fileName, BOOL useLocalMachine) {
  m_hUserRoot = useLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  char windows[MAX_PATH + 1] = {};
  GetWindowsDirectory(windows, MAX_PATH);
  m_strPath = std::string(windows) + "\\" + (fileName ? fileName : "");
}

void CConfigData::LoadAll() {
  LoadSystem();
  const int channels = GetChannelCount();
  LoadSound(channels);
  for (int i = 0; i < channels; ++i) LoadCamera(i, m_pSystem->BD_OVERLAY, m_pSystem->VideoSort);
  for (int i = 0; i < kMaxChannels; ++i) LoadSensor(channels, i);
}
