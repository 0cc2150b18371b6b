// CGdiObject: ownership of the handle and the handle maps.
#include "platform/mfc/gdi_object.h"

#include <memory>

#include "platform/mfc/bitmap.h"
#include "platform/mfc/gdi_tools.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/rgn.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace {

using GdiMap = dvr::mfc::HandleMap<HGDIOBJ, CGdiObject, &CGdiObject::ForgetHandle>;

// A wrapper of the class that fits the handle's kind.
std::unique_ptr<CGdiObject> MakeWrapper(HGDIOBJ handle) {
  std::unique_ptr<CGdiObject> object;
  switch (::GetObjectType(handle)) {
    case OBJ_PEN: object = std::make_unique<CPen>(); break;
    case OBJ_BRUSH: object = std::make_unique<CBrush>(); break;
    case OBJ_FONT: object = std::make_unique<CFont>(); break;
    case OBJ_BITMAP: object = std::make_unique<CBitmap>(); break;
    case OBJ_REGION: object = std::make_unique<CRgn>(); break;
    default: object = std::make_unique<CGdiObject>(); break;
  }
  object->m_hObject = handle;
  return object;
}

}  // namespace

CGdiObject::~CGdiObject() {
  // Unbound even when the drawing layer keeps the handle (still selected
  // into a DC): the map must never point at a dead object.
  if (m_hObject) ::DeleteObject(m_hObject);
  Detach();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
  return GdiMap::Instance().Wrapper(hObject, [hObject] { return MakeWrapper(hObject); });
}

void CGdiObject::DeleteTempMap() { GdiMap::FreeTemporaries(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject) { return GdiMap::Instance().Attach(m_hObject, hObject, this); }

HGDIOBJ CGdiObject::Detach() { return GdiMap::Instance().Detach(m_hObject, this); }

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  if (!::DeleteObject(m_hObject)) return FALSE;
  Detach();
  return TRUE;
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
  HGDIOBJ stock = ::GetStockObject(nIndex);
  if (m_hObject || !stock) return FALSE;
  // Many objects may hold one stock object; the first binds it, and
  // deleting a stock object does nothing, so none of them owns it.
  m_hObject = stock;
  GdiMap::Instance().Bind(stock, this);
  return TRUE;
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }

UINT CGdiObject::GetObjectType() const { return m_hObject ? ::GetObjectType(m_hObject) : 0; }

BOOL CGdiObject::AttachNew(HGDIOBJ hObject) {
  if (!hObject) return FALSE;
  if (m_hObject || !Attach(hObject)) {
    ::DeleteObject(hObject);
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  return TRUE;
}
