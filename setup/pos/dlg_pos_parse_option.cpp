/*
 * Runs a modal popup that shows one device's options and writes them back on OK. The caller sets
 * the name buffer, the device library and the device index before opening it, since Init reads all
 * three while the dialog starts. On OK the options go to the device's file first, and only when
 * that succeeds is the name copied to the caller and the popup closed. A missing control or
 * library pointer is skipped, so the popup also opens with only a name.
 */
#include "setup/pos/dlg_pos_parse_option.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/profile/profile_session.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/pos_edit.h"

using corvane::controls::SkinKind;

using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;
using namespace corvane::pos;

namespace {

constexpr int kWidth = 330;
constexpr int kHeight = 285;
// Used twice: as the limit above which OnCountChange warns, and as the length StoreOptions cuts
// the count to.
constexpr std::size_t kCountDigits = 7;
// Painted where the skin gives the popup no background colour.
constexpr COLORREF kDefaultBackground = RGB(236, 233, 216);

corvane::controls::SkinSource& Skin() { return EngineSkin(kSkinSet); }

// The popup's own kind of control (a hook row's `own`): the POS edit, in
// the skin's font, else the parent's.
constexpr int kOwnEdit = 1;

// Called for the rows of type kHook. A row with another `own` value gets no control, and its
// member stays null.
CWnd* MakeEdit(const corvane::controls::ControlSpec& row, CWnd* parent) {
  if (row.own != kOwnEdit) return nullptr;
  SkinSequence skin(Skin());
  CSkinEdit* edit = nullptr;
  FillPosEdit(skin, edit, row.id, row.style, parent);
  return edit;
}

// A box that is missing or has no window counts as not ticked.
int Ticked(CSkinButton* box) {
  return box && box->GetSafeHwnd() && box->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
}

void Tick(CSkinButton* box, int value) {
  if (box && box->GetSafeHwnd()) box->SendMessage(BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED);
}

// The leading digits of a text as a number (0 without any).
unsigned int LeadingNumber(const std::string& text) {
  // "12a3" gives 12. Overflow is not checked here: the caller passes at most seven digits, so the
  // largest result is 9999999.
  unsigned int value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    value = value * 10 + static_cast<unsigned int>(c - '0');
  }
  return value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPosParseOption, CSkinPopup)
  ON_BN_CLICKED(kParseOkId, &CDlgPosParseOption::OnOkButton)
  ON_BN_CLICKED(kParseCloseId, &CDlgPosParseOption::OnCloseButton)
  ON_EN_CHANGE(kParseCountId, &CDlgPosParseOption::OnCountChange)
END_MESSAGE_MAP()

CDlgPosParseOption::CDlgPosParseOption(CWnd* pParent)
    : CSkinPopup(pParent, kDragsByBody | kIgnoresEndKeys), m_Gdi(&Skin()) {}

// The controls were built with m_Gdi. Destroying them in the destructor's body does it while that
// member still exists.
CDlgPosParseOption::~CDlgPosParseOption() { DestroyControls(); }

BOOL CDlgPosParseOption::OnInitDialog() {
  // Init writes into the controls, so it comes after the popup has been started.
  StartPopup(static_cast<int>(kParseBackgroundId), kSkinSet, kDefaultBackground, kWidth, kHeight);
  Init();
  return TRUE;
}

void CDlgPosParseOption::CreateControls() {
  using Type = corvane::controls::ControlType;
  const corvane::controls::ControlHook own = [this](const corvane::controls::ControlSpec& row) {
    return MakeEdit(row, this);
  };
  // Each row names the member that receives its control. ES_NUMBER on the count edit blocks typed
  // letters but not pasted ones, which is why the count is read with LeadingNumber.
  m_Controls.Build({{kParseOkId, Type::kButton, 350, {}, m_pOk},
                    {kParseCloseId, Type::kButton, 351, {}, m_pClose},
                    {kParseNameLabelId, Type::kStatic, 81, {}, m_pNameLabel},
                    {kParsePanelId, Type::kPanel, 0, {}, m_pPanel},
                    {kParseNameId, Type::kHook, 0, {}, m_pNameEdit, ES_AUTOHSCROLL | ES_AUTOVSCROLL, kOwnEdit},
                    {kParseTypeId, Type::kCheck, 714, SkinKind::kCheck, m_pParseType},
                    {kParseIgnoreRepeatId, Type::kCheck, 715, SkinKind::kCheck, m_pIgnoreRepeat},
                    {kParseRtrimId, Type::kCheck, 716, SkinKind::kCheck, m_pRtrim},
                    {kParseLtrimId, Type::kCheck, 717, SkinKind::kCheck, m_pLtrim},
                    {kParseXmlId, Type::kCheck, 718, SkinKind::kCheck, m_pXml},
                    {kParseCountLabelId, Type::kStatic, 719, {}, m_pCountLabel},
                    {kParseCountId, Type::kHook, 0, {}, m_pCount, ES_NUMBER | ES_AUTOHSCROLL, kOwnEdit}},
                   m_Gdi, this, own);
}

// The name needs only the caller's buffer and is shown even without a device library; the options
// and the count need the library.
void CDlgPosParseOption::Init() {
  if (m_pNameEdit && m_pName) m_pNameEdit->SetWindowText(m_pName);
  if (!m_pDevices) return;
  Tick(m_pParseType, m_pDevices->GetParsetype(m_nDevice));
  // The parse type is for display only: the box is disabled and StoreOptions does not write it.
  if (m_pParseType) m_pParseType->EnableWindow(FALSE);
  Tick(m_pIgnoreRepeat, m_pDevices->GetIgnoreRepeat(m_nDevice));
  Tick(m_pRtrim, m_pDevices->GetUseRtrim(m_nDevice));
  Tick(m_pLtrim, m_pDevices->GetUseLtrim(m_nDevice));
  Tick(m_pXml, m_pDevices->GetUseXML(m_nDevice));
  if (!m_pCount) return;
  // Without sub-devices the edit is empty and disabled, and OK then stores the count as 0.
  if (m_pDevices->GetEnableSubDevice(m_nDevice) != 0) {
    char count[16];
    std::snprintf(count, sizeof count, "%u", m_pDevices->GetSubDeviceCount(m_nDevice));
    m_pCount->SetWindowText(count);
    m_pCount->EnableWindow(TRUE);
  } else {
    m_pCount->SetWindowText("");
    m_pCount->EnableWindow(FALSE);
  }
}

void CDlgPosParseOption::OnCountChange() {
  if (!m_pCount) return;
  CString text;
  m_pCount->GetWindowText(text);
  // This only warns; the text stays as typed. If "12345678" is left in place, OK stores 1234567.
  if (static_cast<std::size_t>(text.GetLength()) > kCountDigits) {
    AfxMessageBox(FormatSkinText(SkinText(kTextDigitLimit), static_cast<int>(kCountDigits)).GetString(), MB_OK);
  }
}

void CDlgPosParseOption::OnOkButton() {
  // The options are saved before the name is touched, so a refused write leaves the caller's
  // buffer as it was.
  if (m_pDevices && !StoreOptions()) {
    // The device's file refused the write: the operator is told and the
    // popup keeps what was ticked and typed.
    AfxMessageBox(SkinText(kTextSettingsNotSaved), MB_OK);
    return;
  }
  if (m_pNameEdit && m_pName) {
    CString text;
    m_pNameEdit->GetWindowText(text);
    // An empty name would delete the device when the page saves its list;
    // a longer one would overrun the caller's buffer.
    if (!text.IsEmpty()) {
      const std::string name = CutPosDeviceName(text.GetString());
      // The cut name has at most kPosNameMax bytes, so with its terminating zero it fits the
      // caller's kPosNameMax + 1 bytes.
      std::memcpy(m_pName, name.c_str(), name.size() + 1);
    }
  }
  EndDialog(IDOK);
}

// The device library writes each option to the device's file on its own
// and says nothing of a refused write; here the options replace the file
// together, and the result is known.
BOOL CDlgPosParseOption::StoreOptions() {
  char folder[MAX_PATH + 1] = {};
  GetCurrentDirectory(MAX_PATH, folder);
  CString file;
  file.Format("%s\\DV\\devtype%d.ini", folder, m_nDevice);
  // The session has to be open before the first Set call and flushed after the last one, or the
  // options would not reach the file as one change. The path depends on the current directory at
  // this moment.
  dvr::ProfileWriteSession save(file.GetString());
  if (!save.active()) return FALSE;
  {
    m_pDevices->SetIgnoreRepeat(m_nDevice, Ticked(m_pIgnoreRepeat));
    m_pDevices->SetUseXML(m_nDevice, Ticked(m_pXml));
    m_pDevices->SetUseRtrim(m_nDevice, Ticked(m_pRtrim));
    m_pDevices->SetUseLtrim(m_nDevice, Ticked(m_pLtrim));
    if (m_pCount) {
      CString text;
      m_pCount->GetWindowText(text);
      std::string count = text.GetString();
      // Cut before conversion, so the first seven characters count, not the last seven.
      if (count.size() > kCountDigits) count.resize(kCountDigits);
      m_pDevices->SetSubDeviceCount(m_nDevice, LeadingNumber(count));
    }
  }
  return save.Flush();
}
