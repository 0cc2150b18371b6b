// CDlgEventAction: what the recorder does when one event occurs, in six
// tabs: alarm reactions, relay outputs, e-mail, PTZ presets, phone and
// sound, FTP upload. Every page that owns an event opens it on that
// event's EVENTACTION record; the event kind decides which tabs and
// controls are usable.
//
// Use: create it (no parent), SetChannelCount (relay outputs, extra
// outputs), SetEventKind (1 to 8), SetActionData, and as the caller needs
// SetUseEmail, SetUseFtp, SetRelayOption, SetSubKind; DoModal; delete.
//
// The dialog edits a deep copy of the record (CopyEventAction): the
// toggles create and free parts of the copy, the phone edits write into
// it, and only OK commits it into the caller's record
// (CommitEventAction), whose address stays. Close leaves the record byte
// for byte as it was. Nothing is written to the settings file; the caller
// saves the record with its own keys. Enter and Escape do nothing.
//
// Combos show stored values only where an entry equals them: a stored
// dwell, play time, dial interval, send interval, PTZ camera or preset
// without an entry shows no selection, and OK keeps the stored value
// unless the operator picks one. The relay count is taken as at most 16,
// the extra outputs as at most 4 (their boxes numbered after the relay
// boxes), the cameras as at most 32.
//
// The PTZ table and the relay-tab switch come from the stored settings
// file (the dialog's own settings holder), not from the opener's unsaved
// edits. The sound test plays the chosen file once through the embedded
// wave device; OK, Close and Play stay disabled until it ends.
//
// Skin (Corvane's set): 9500's single value is the background colour;
// the controls 9501 to 9588 exist where the skin defines them (OK and
// Close always); tab buttons use the images of control kind 13.
//
// Threads: the GUI thread; the wave device's end notification arrives
// there too.
#pragma once

#include <string>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/windows/skin_popup.h"
#include "setup/system/wave_device.h"

inline constexpr int kMaxEventRelays = 16;
inline constexpr int kMaxEventExtras = 4;
inline constexpr int kMaxPtzCameras = 32;
inline constexpr int kPresetRows = 5;
inline constexpr int kEventTabs = 6;

// Runs the dialog, as the disk warning popups do, on `pAction` (their copy
// of a warning event's record) as kind 1 with the application's relay
// outputs; the e-mail switch is handed on only when it is 0 or 1. Nothing
// happens without a record.
void RunWarningEventActions(EVENTACTION* pAction, int nUseEmail);

class CDlgEventAction : public CSkinPopup {
 public:
  explicit CDlgEventAction(CWnd* pParent = nullptr);
  ~CDlgEventAction() override;

  void SetChannelCount(int nRelayCount, int nExtraCount);
  void SetEventKind(int nKind) { m_nEventKind = nKind; }
  void SetActionData(EVENTACTION* pAction) { m_pRecord = pAction; }
  void SetUseEmail(int nUseEmail) { m_nUseEmail = nUseEmail; }
  void SetUseFtp(int nUseFtp) { m_nUseFtp = nUseFtp; }
  void SetRelayOption(int nOption) { m_nRelayOption = nOption; }
  void SetSubKind(int nSubKind) { m_nSubKind = nSubKind; }

  void CreateControls() override;

  // For tests (GetControl: relay and extra boxes from 9564 on): the tab
  // shown; the copy being edited.
  int GetCurrentTab() const { return m_nCurrentTab; }
  const EVENTACTION* GetEditedCopy() const { return m_pEdit; }
  CWaveDevice& GetWaveDevice() { return m_WaveDevice; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  DECLARE_MESSAGE_MAP()

 private:
  struct PtzEntry {
    int protocol = -1;
    std::string name;
  };

  // Building (dlg_event_action.cpp).
  // The table's kHook rows, by their own kind.
  CWnd* MakeControl(const corvane::controls::ControlSpec& row);
  void BuildRelayBoxes();
  void ShowByTab(CWnd* control, int tab);
  void OnTab(int nTab);
  void OnSave();

  // Lists, rules, loading, toggles (dlg_event_action_rules.cpp).
  void FillListsAndApplyKindRules();
  void BuildPtzTable();
  void LoadControls();
  void LoadAlarm();
  // The alarm reaction bits whose boxes load from the record.
  int LoadedAlarmBits() const;
  void LoadRelays();
  void LoadMail();
  void LoadPhone();
  void LoadPresets();
  void LoadFtpTab();
  void FillPresetList(int nRow);
  void OnAlarmBit0();
  void OnDwellCheck();
  void OnPopupCheck();
  void OnRelayToggle();
  void OnMailToggle();
  void OnPhoneToggle();
  void OnPresetToggle();
  void OnFtpToggle();
  void OnCameraChange(int nRow);
  void OnPhoneEdit(int nIndex);
  void OnLimitedEdit(UINT nId, int nLimit);
  void OnChooseWave();
  void OnPlayWave();
  void EnableSoundButtons(BOOL bEnable);
  void ShowRelayDelay(int nSeconds);
  void SaveAlarm();
  void SaveRelays();
  void SaveMail();
  void SavePhone();
  void SavePresets();

  // Control helpers: each skips a control that was not built.
  CSkinButton* Button(UINT nId) const;
  CSkinCombo* Combo(UINT nId) const;
  void Enable(UINT nId, BOOL bEnable) const;
  void Tick(UINT nId, BOOL bTick) const;
  BOOL Ticked(UINT nId) const;
  void Select(UINT nId, int nIndex) const;
  int Selected(UINT nId) const;
  void SetText(UINT nId, const char* text) const;
  CString Text(UINT nId) const;
  bool Remote() const;
  bool Kind(std::initializer_list<int> kinds) const;
  int CameraCount() const;

  CSkinButton* m_pRelayBoxes[kMaxEventRelays] = {};
  CSkinButton* m_pExtraBoxes[kMaxEventExtras] = {};
  PtzEntry m_PtzTable[kMaxPtzCameras];
  CWaveDevice m_WaveDevice;
  EVENTACTION* m_pRecord = nullptr;
  EVENTACTION* m_pEdit = nullptr;
  int m_nRowCount = 0;
  int m_nRelayCount = 0;
  int m_nExtraCount = 0;
  int m_nCurrentTab = 0;
  int m_nUseEmail = -1;
  int m_nUseFtp = 0;
  int m_nEventKind = 1;
  int m_nSubKind = 0;
  int m_nRelayOption = 0;
  // Alarm reaction bits set in the record that the boxes did not load
  // (their box is not offered for this kind and relay option); OK keeps them.
  int m_nUnshownAlarmBits = 0;
  BOOL m_bPlaying = FALSE;
  // The operator moved the relay delay slider: only then does OK store its
  // position, so that a stored delay the slider cannot show stays as it was.
  BOOL m_bDelayMoved = FALSE;
};
