// CDlgSystem's links beyond its own controls: the popups it opens on its
// records, the automatic start in the Run key, the Tarvisk window and the
// map setup program.
#include <string>

#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/popup_registry.h"
#include "setup/system/dlg_config_backup.h"
#include "setup/system/dlg_disk_date_warning.h"
#include "setup/system/dlg_disk_event_option.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/dlg_logon_account.h"
#include "setup/system/dlg_relay_schedule.h"
#include "setup/system/dlg_shutdown_times.h"
#include "setup/system/dlg_sound.h"
#include "setup/system/dlg_system.h"
#include "setup/system/run_value.h"
#include "setup/system/sibling_programs.h"
#include "setup/system/system_ids.h"
#include "setup/system/tarvisk_command.h"

using namespace corvane::system;

namespace {

constexpr char kAutoStartValue[] = "DVR_AutoStart";
constexpr char kMapSetupProgram[] = "Briscan.exe";
constexpr char kTarviskArguments[] = "/s";
constexpr int kStartupEventKind = 5;

// The e-mail switch a popup is given only when it holds a known value.
template <class Popup>
void HandUseEmail(Popup* popup, int nUseEmail) {
  if (nUseEmail == 0 || nUseEmail == 1) popup->SetUseEmail(nUseEmail);
}

// The two disk popups edit the same system record the same way.
template <class Popup>
void RunDiskPopup(SYSTEMREC* pSystem) {
  auto* popup = new Popup;
  HandUseEmail(popup, pSystem->UseEmail);
  popup->SetWarningData(pSystem);
  popup->DoModal();
  delete popup;
}

}  // namespace

void CDlgSystem::OnRemoteNotify() {
  if (!m_pSystem) return;
  PopupRecords records;
  records.pSystem = m_pSystem;
  records.pNetTable = m_pNetTable;
  OpenPopup(PopupName::kRemoteNotify, records);
}

void CDlgSystem::OnDiskWarning() {
  if (!m_pSystem) return;
  RunDiskPopup<CDlgDiskDateWarning>(m_pSystem);
}

void CDlgSystem::OnEmail() {
  if (!m_pSystem) return;
  PopupRecords records;
  records.pSystem = m_pSystem;
  OpenPopup(PopupName::kMail, records);
}

void CDlgSystem::OnSound() {
  if (!m_pSound) return;
  auto* popup = new CDlgSound;
  popup->SetSoundData(m_pSound);
  popup->SetAudioInput(&m_nAudioInput[0], &m_nAudioInput[1], &m_nAudioInput[2]);
  popup->DoModal();
  delete popup;
}

void CDlgSystem::OnShutdownTimes() {
  if (!m_pSystem) return;
  auto* popup = new CDlgShutdownTimes;
  popup->SetShutdownTable(&m_pSystem->AutoShutDown_Time[0][0]);
  popup->DoModal();
  delete popup;
}

void CDlgSystem::OnDbConnect() { OpenDbConnect(); }

void CDlgSystem::OpenDbConnect() {
  if (!m_pSystem) return;
  // The log size has two editors, this page's edit and the popup's. The
  // popup starts from the size the page shows, and after its OK the page
  // shows the size the popup confirmed, so the page's save writes the size
  // the operator confirmed last. A Cancel leaves both as they were.
  const int32_t stored = m_pSystem->LOGSIZE;
  const int typed = TypedLogSizeMb();
  if (typed >= 0) StoreLogSize(typed);
  PopupRecords records;
  records.pSystem = m_pSystem;
  const INT_PTR result = OpenPopup(PopupName::kDbConnect, records);
  if (result == IDOK) {
    ShowLogSize();
  } else {
    m_pSystem->LOGSIZE = stored;
  }
}

void CDlgSystem::OnStartupEvent() {
  if (!m_pSystem) return;
  auto* popup = new CDlgEventAction;
  popup->SetChannelCount(theApp.m_nRelayCount, 0);
  popup->SetUseEmail(m_pSystem->UseEmail == 1 ? 1 : 0);
  popup->SetActionData(m_pSystem->pStartupAction);
  popup->SetEventKind(kStartupEventKind);
  popup->DoModal();
  delete popup;
}

void CDlgSystem::OnDiskError() {
  if (!m_pSystem) return;
  RunDiskPopup<CDlgDiskEventOption>(m_pSystem);
}

void CDlgSystem::OnConfigBackup() {
  auto* popup = new CDlgConfigBackup;
  const INT_PTR result = popup->DoModal();
  delete popup;
  if (result != IDOK) return;
  // The restore replaced the file under the page's records: the page ends
  // without saving them and without a change record.
  EndDialog(IDCANCEL);
  AfxMessageBox(SkinText(kTextSettingsRestored));
}

void CDlgSystem::OnAccount() {
  if (!m_pSystem) return;
  CDlgLogonAccount popup;
  popup.SetSystemData(m_pSystem);
  if (popup.DoModal() == IDOK) m_bAccountChanged = TRUE;
}

void CDlgSystem::OnRelaySchedule() {
  if (!m_pSystem) return;
  auto* popup = new CDlgRelaySchedule;
  popup->SetSystemData(m_pSystem);
  popup->DoModal();
  delete popup;
}

void CDlgSystem::OnFtp() {
  if (!m_pSystem) return;
  PopupRecords records;
  records.pSystem = m_pSystem;
  OpenPopup(PopupName::kFtp, records);
}

// ---- Automatic start ----

void CDlgSystem::SetAutoStart(BOOL bOn) {
  // Failures are silent: the Run value is simply left as it was.
  SetRunValue(kAutoStartValue, RunCommandText(SiblingProgramPath(kTarviskProgram).c_str(), "").c_str(), bOn);
}

void CDlgSystem::ApplyAutoStart() {
  SYSTEMREC& s = *m_pSystem;
  const BOOL ticked = m_Controls.IsChecked(kSysAutoStartId);
  auto switchOff = [&] {
    SetAutoStart(FALSE);
    s.Service_Logon = 0;
    SendServiceLogon(FALSE);
  };
  if (theApp.m_nAllUser == 0) {
    if (ticked) {
      SetAutoStart(TRUE);
      SendServiceLogon(s.Service_Logon != 0);
    } else {
      switchOff();
    }
  } else if (s.Service_Use != 0) {
    // The recorder runs as a service: no start at log-on, whatever the box.
    SendServiceLogon(FALSE);
    SetAutoStart(FALSE);
  } else {
    SendServiceLogon(s.Service_Logon != 0);
    if (ticked) {
      SetAutoStart(TRUE);
    } else {
      switchOff();
    }
  }
}

// ---- Tarvisk ----

void CDlgSystem::SendServiceLogon(BOOL bOn) {
  if (bOn && m_pSystem) {
    SendTarviskCommand(1, m_pSystem->Service_ID, m_pSystem->Service_PW);
  } else {
    SendTarviskCommand(0, nullptr, nullptr);
  }
}

void CDlgSystem::SendTarviskCommand(BYTE nCommand, const char* pszId, const char* pszPassword) {
  if (!m_hTarvisk) return;
  TARVISKCMD block = MakeTarviskCommand(nCommand, pszId, pszPassword);
  COPYDATASTRUCT copy{kTarviskCommandNumber, sizeof block, &block};
  ::SendMessage(m_hTarvisk, WM_COPYDATA, static_cast<WPARAM>(m_hWnd.value), reinterpret_cast<LPARAM>(&copy));
}

void CDlgSystem::SendTarviskClose() {
  if (!m_hTarvisk) return;
  COPYDATASTRUCT copy{kTarviskCloseNumber, 0, nullptr};
  ::SendMessage(m_hTarvisk, WM_COPYDATA, static_cast<WPARAM>(m_hWnd.value), reinterpret_cast<LPARAM>(&copy));
}

HWND CDlgSystem::StartTarvisk() {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.lpVerb = "open";
  info.lpFile = kTarviskProgram;
  info.lpParameters = kTarviskArguments;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info)) return HWND();
  return FindTarviskWindow();
}

// ---- Map setup ----

void CDlgSystem::RunMapSetup() {
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectory(sizeof folder, folder);
  const std::string path = std::string(folder) + "\\" + kMapSetupProgram;
  m_Controls.Enable(1204, FALSE);
  // A second click would start a second program inside this wait.
  m_Controls.Enable(kSysMapButtonId, FALSE);
  // The wait dispatches messages: Cancel, OK or the setup frame opening
  // another section may destroy this page meanwhile.
  const std::shared_ptr<bool> alive = m_pAlive;
  RunAndWait(path.c_str(), "", [alive] { return *alive; });
  if (!*alive) return;
  m_Controls.Enable(kSysMapButtonId, TRUE);
  m_Controls.Enable(1204, TRUE);
}

void CDlgSystem::OnMapSetup() { RunMapSetup(); }

void CDlgSystem::KillMapSetup() { EndProcessesWithModule(kMapSetupProgram); }
