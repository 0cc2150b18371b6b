// CDC: ownership, the handle maps and object selection.
#include "platform/mfc/dc.h"

#include <memory>

#include "platform/mfc/handle_map.h"

// Ties device contexts to CDC objects through a process-wide handle map, and forwards selection
// and drawing-state calls to the drawing layer on m_hDC. The creating members make a raw DC and
// then bind it with Attach, while FromHandle looks a handle up and wraps an unbound one in a
// temporary. Typed SelectObject overloads funnel into the raw-handle one, then turn the previous
// handle back into a wrapper. A DC has to be attached or created before the forwarding members
// have anything to work on.
IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {
using DcMap = dvr::mfc::HandleMap<HDC, CDC, &CDC::ForgetHandle>;
}  // namespace

// Deletes the DC while m_hDC still names it, then drops the binding. An object whose handle was
// detached or forgotten holds null here and deletes nothing.
CDC::~CDC() {
  if (m_hDC) ::DeleteDC(m_hDC);
  Detach();
}

CDC* CDC::FromHandle(HDC hDC) {
  // The lambda fills both handle fields directly instead of calling Attach, because a temporary
  // borrows the DC and must not be bound as its owner.
  return DcMap::Instance().Wrapper(hDC, [hDC] {
    auto dc = std::make_unique<CDC>();
    dc->m_hDC = dc->m_hAttribDC = hDC;
    return dc;
  });
}

void CDC::DeleteTempMap() { DcMap::FreeTemporaries(); }

BOOL CDC::Attach(HDC hDC) {
  if (!DcMap::Instance().Attach(m_hDC, hDC, this)) return FALSE;
  // Set only after the map accepts the binding, so a refused Attach leaves m_hAttribDC as it was.
  m_hAttribDC = hDC;
  return TRUE;
}

HDC CDC::Detach() {
  m_hAttribDC = nullptr;
  return DcMap::Instance().Detach(m_hDC, this);
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach runs first, as the argument, so the object has let go of the handle before it is
  // deleted and the destructor cannot delete it again.
  return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
  if (m_hDC) return FALSE;
  HDC made = ::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr);
  // If binding fails no object owns the new DC, so it is deleted here. A null result skips this
  // and answers FALSE below.
  if (made && !Attach(made)) {
    ::DeleteDC(made);
    return FALSE;
  }
  return made != nullptr;
}

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
  if (m_hDC) return FALSE;
  HDC made = ::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData);
  if (made && !Attach(made)) {
    ::DeleteDC(made);
    return FALSE;
  }
  return made != nullptr;
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) { return hObject ? ::SelectObject(m_hDC, hObject) : nullptr; }

CPen* CDC::SelectObject(CPen* pPen) {
  return pPen ? CPen::FromHandle(static_cast<HPEN>(SelectObject(pPen->m_hObject))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  return pBrush ? CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(pBrush->m_hObject))) : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont) {
  return pFont ? CFont::FromHandle(static_cast<HFONT>(SelectObject(pFont->m_hObject))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
  return pBitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(pBitmap->m_hObject))) : nullptr;
}

int CDC::SelectObject(CRgn* pRgn) {
  if (!pRgn) return ERROR;
  HGDIOBJ kind = SelectObject(pRgn->m_hObject);
  // The region kind travels in the handle's bits: SIMPLEREGION comes back as pointer value 2 and
  // is answered as int 2. HGDI_ERROR, all bits set, is mapped to ERROR (0) instead of becoming -1.
  return kind == HGDI_ERROR ? ERROR : static_cast<int>(reinterpret_cast<std::intptr_t>(kind));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
  if (!pObject) return nullptr;
  // A region answers its kind rather than a handle: nothing to wrap.
  if (pObject->GetObjectType() == OBJ_REGION) {
    SelectObject(pObject->m_hObject);
    return nullptr;
  }
  return CGdiObject::FromHandle(SelectObject(pObject->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
  HGDIOBJ stock = ::GetStockObject(nIndex);
  // The answer wraps the object that was selected before, not the stock object, so the caller can
  // restore it.
  return stock ? CGdiObject::FromHandle(SelectObject(stock)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
int CDC::SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
int CDC::GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
int CDC::SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }

CPoint CDC::SetBrushOrg(int x, int y) {
  // Zeroed so that a call that fails without writing it answers (0, 0).
  POINT old{};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return old;
}

int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
