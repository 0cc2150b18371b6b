/*
 * Copies settings from the configuration into the application object, and reports the setup's
 * progress to the window that started it. The notices depend on ParseCommandLine having run first,
 * since it sets the caller window and the mode they test.
 */
#include "setup/core/app/corvane_app.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/ui/queue/message_queue.h"
#include "setup/core/settings/config_data.h"

namespace {

constexpr int kMaxSensors = 32;

LPARAM AsLParam(HWND hwnd) { return static_cast<LPARAM>(static_cast<std::uint32_t>(hwnd)); }

}  // namespace

CCorvaneApp::CCorvaneApp() = default;
CCorvaneApp::~CCorvaneApp() = default;

void CCorvaneApp::CopySettings(CConfigData* config) {
  if (!config) return;
  // The clamps bound whatever the file holds: a sensor count of 40 becomes 32, a negative one 0.
  m_strConfigPath = config->GetPath().c_str();
  m_nVideoSort = config->GetVideoSort();
  m_nChannelCount = std::clamp(config->GetChannelCount(), 0, kMaxChannels);
  m_nBoardType = config->GetBoardType();
  m_nSensorCount = std::clamp(config->GetSensorCount(), 0, kMaxSensors);
  m_nRelayCount = std::clamp(config->GetRelayCount(0), 0, kMaxRelays);
  m_nAllUser = config->GetAllUser();
  m_nUseCms = config->GetUseCms();
  const std::string version = config->GetVersionText();
  std::memset(m_szVersionType, 0, sizeof m_szVersionType);
  // Copies at most 47 bytes, so the last zero from memset still ends a longer text.
  std::memcpy(m_szVersionType, version.data(), std::min(version.size(), sizeof m_szVersionType - 1));
  m_nOverlayUpdate = config->GetOverlayInterUpdate();
}

BOOL CCorvaneApp::NotifyCallerAlreadyOpen() {
  if (!m_hCallerWnd) return FALSE;
  // SendMessage returns the receiver's own answer, so only the last error tells a failed delivery;
  // an older error left standing would read as one.
  SetLastError(ERROR_SUCCESS);
  ::SendMessage(m_hCallerWnd, kCallerMsgSetupOpen, 0, 0);
  return GetLastError() == ERROR_SUCCESS;
}

BOOL CCorvaneApp::NotifyCallerMainWindow(HWND mainWindow) {
  if (!m_hCallerWnd || (m_nProgramMode != kModeRemoteSetup && m_nProgramMode != kModeCalledSetup)) return FALSE;
  BOOL delivered = TRUE;
  if (m_nProgramMode == kModeCalledSetup) {
    SetLastError(ERROR_SUCCESS);
    ::SendMessage(m_hCallerWnd, kCallerMsgSetupOpen, 1, 0);
    delivered = GetLastError() == ERROR_SUCCESS;
  }
  // The post comes first in the condition so that it happens even when the send above failed.
  return ::PostMessage(m_hCallerWnd, kCallerMsgMainWindow, 0, AsLParam(mainWindow)) && delivered;
}

BOOL CCorvaneApp::NotifyCallerSettingsSent() {
  if (!m_hCallerWnd || m_nProgramMode != kModeRemoteSetup) return FALSE;
  return ::PostMessage(m_hCallerWnd, kCallerMsgSettingsSent, 0, 0);
}

BOOL CCorvaneApp::NotifyCallerClosing() {
  if (!m_hCallerWnd || m_nProgramMode != kModeCalledSetup) return FALSE;
  // Both flags set give 3.
  const WPARAM changes = (m_bSettingsChanged ? 1 : 0) + (m_bUsersChanged ? 2 : 0);
  return ::PostMessage(m_hCallerWnd, kCallerMsgSetupClosed, changes, 0);
}
