// Life cycle of the settings model and the whole-file load.
#include "setup/core/settings/config_data.h"

#include <cstring>

#include "platform/files/file_api.h"
#include "platform/registry/registry.h"
#include "setup/core/users/user_record.h"

namespace {

// "KEYCODE" followed by 32 hexadecimal digits, in the recorder's own order.
constexpr char kKeyText[] = "DTARZZD2C16Z25J0J3gL9r5602E0L8S0I35Q9G8";
static_assert(sizeof(kKeyText) - 1 == 39);

}  // namespace

CConfigData::CConfigData() : m_nOverlayCache(-1), m_nRelayRoom(0), m_hUserRoot(nullptr), m_szKeyText{} {
  // sizeof counts the terminator, so 40 bytes are copied and m_szKeyText is a valid C string.
  std::memcpy(m_szKeyText, kKeyText, sizeof(kKeyText));
}

CConfigData::~CConfigData() = default;

void CConfigData::SystemRecordDelete::operator()(SYSTEMREC* record) const {
  // The parts go before the record because their pointers live in it. Parts that were not loaded
  // are null, which FreeEventAction and delete[] accept.
  FreeEventAction(record->pDateWarningAction);
  FreeEventAction(record->pDiskWarningAction);
  FreeEventAction(record->pStartupAction);
  delete[] record->pCmsServers;
  delete record;
}

void CConfigData::CameraTableDelete::operator()(CAMERAREC* table) const {
  // Walks the whole table, not just the channels in use; cameras that were not loaded hold null
  // pointers from the zero-filled allocation.
  for (int i = 0; i < kMaxChannels; ++i) {
    CAMERAREC& c = table[i];
    FreeEventAction(c.pMotionAction);
    FreeEventAction(c.pLossAction);
    FreeEventAction(c.pCameraMoveAction);
    FreeEventAction(c.pIvaAction);
    delete c.pCameraEx;
    delete[] c.pHolidays;
  }
  delete[] table;
}

void CConfigData::SensorTableDelete::operator()(SENSORREC* table) const {
  for (int i = 0; i < kMaxChannels; ++i) FreeEventAction(table[i].pAction);
  delete[] table;
}

void CConfigData::Init(const char* fileName, BOOL useLocalMachine) {
  m_hUserRoot = useLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  char windows[MAX_PATH + 1] = {};
  GetWindowsDirectory(windows, MAX_PATH);
  m_strPath = std::string(windows) + "\\" + (fileName ? fileName : "");
}

void CConfigData::LoadAll() {
  // Must come first: GetChannelCount then answers from the record, and the camera loop
  // dereferences m_pSystem without a check.
  LoadSystem();
  const int channels = GetChannelCount();
  LoadSound(channels);
  for (int i = 0; i < channels; ++i) LoadCamera(i, m_pSystem->BD_OVERLAY, m_pSystem->VideoSort);
  // All 32 sensors are loaded whatever the channel count, which here only bounds their camera
  // lists.
  for (int i = 0; i < kMaxChannels; ++i) LoadSensor(channels, i);
}
