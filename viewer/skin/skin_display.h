// CSkinDisplay: a small read-out over a skin element: the element's image,
// or a BMP file's picture stretched over it, with the window text drawn in
// the element's text style. Window thread.
#pragma once

#include <memory>

#include "platform/mfc.h"

class CSkinDisplay : public CWnd {
 public:
  CSkinDisplay();
  ~CSkinDisplay() override;

  // A visible child of `parent` over element skinId (control id skinId).
  BOOL Create(CWnd* parent, int skinId, CToolTipCtrl* tooltip, int tipTextId, int keepPlace);
  // Create, then the picture of a 24- or 32-bit BMP file in place of the
  // skin image. A file that cannot be read keeps the skin image.
  BOOL CreateFromFile(CWnd* parent, int skinId, const char* bitmapPath, CToolTipCtrl* tooltip, int tipTextId,
                      int keepPlace);
  // Shows (show > 0, repainted at once) or hides; a new skin id moves the
  // tool; a nonzero tipTextId replaces the tip.
  void Update(int show, int skinId, int tipTextId);
  void SetTipText(const char* text);
  // A zero or the held id changes nothing; otherwise as the button's.
  void SetSkinId(int skinId);
  void SetText(const char* text);
  void SetNumber(int value);
  // Invalidates the element's rectangle in the parent.
  void InvalidateInParent();

  bool HasPicture() const { return m_pixels != nullptr; }
  int SkinId() const { return m_nSkinId; }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nSkinId = 0;
  int m_nTipTextId = 0;
  CRect m_rect{0, 0, 0, 0};
  CWnd* m_pParent = nullptr;
  int m_nImageState = 1;
  CToolTipCtrl* m_pTooltip = nullptr;
  std::unique_ptr<BYTE[]> m_pixels;
  BITMAPINFOHEADER m_bitmapHeader{};
  int m_bKeepPlace = 0;
};
