// CDlgPosParseOption: the name and parse options of one text capture
// device (ignore repeated data, right and left trim, XML data, the number
// of sub-devices; the parse type is shown, never changed), opened by the
// POS page for the device chosen in its device list.
//
// The options live in the caller's CPyrrinExt: OK writes them there at
// once and copies the edited name into the caller's buffer; the close
// button changes neither. The caller's buffer holds kPosNameMax bytes and
// a terminating zero: a longer name is cut (where a character starts), an
// empty one leaves the old name. The sub-device count keeps at most seven
// digits; typing an eighth shows skin text 767 with 7.
//
// Skin: set 1, the kParse* ids, background colour kParseBackgroundId.
// Threads: the GUI thread.
#pragma once

#include <cstddef>
#include <string>

#include "outside/pyrrin/pyrrin.h"
#include "platform/mfc.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

// The longest device name the page and this popup pass around (bytes).
inline constexpr std::size_t kPosNameMax = 49;

// A device name cut to kPosNameMax bytes where a character starts.
inline std::string CutPosDeviceName(std::string name) {
  if (name.size() <= kPosNameMax) return name;
  std::size_t cut = kPosNameMax;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

class CDlgPosParseOption : public CSkinPopup {
 public:
  explicit CDlgPosParseOption(CWnd* pParent = nullptr);
  ~CDlgPosParseOption() override;

  void SetDeviceName(char* pName) { m_pName = pName; }
  void SetUtilsObject(CPyrrinExt* pDevices) { m_pDevices = pDevices; }
  void SetDeviceIndex(int nDevice) { m_nDevice = nDevice; }

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnOkButton();
  BOOL StoreOptions();
  afx_msg void OnCountChange();
  DECLARE_MESSAGE_MAP()

 private:
  void Init();

  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pClose = nullptr;
  CSkinStatic* m_pNameLabel = nullptr;
  CSkinPanel* m_pPanel = nullptr;
  CSkinEdit* m_pNameEdit = nullptr;
  CSkinEdit* m_pCount = nullptr;
  CSkinButton* m_pParseType = nullptr;
  CSkinButton* m_pIgnoreRepeat = nullptr;
  CSkinButton* m_pRtrim = nullptr;
  CSkinButton* m_pLtrim = nullptr;
  CSkinButton* m_pXml = nullptr;
  CSkinStatic* m_pCountLabel = nullptr;
  char* m_pName = nullptr;  // the caller's buffer, kPosNameMax + 1 bytes
  CPyrrinExt* m_pDevices = nullptr;
  int m_nDevice = 0;
  CGdiHolder m_Gdi;
};
