/*
 * Empties the temporary wrapper maps by asking each wrapper class to clear its own, and adds up
 * the drawing maps' entries; window wrappers are freed but not counted.
 */
#include "platform/mfc/temp_maps.h"

#include "platform/mfc/dc.h"
#include "platform/mfc/handle_map.h"
#include "platform/mfc/image_list.h"
#include "platform/mfc/wnd.h"

void AfxDeleteTempMaps() {
  CWnd::DeleteTempMap();
  CDC::DeleteTempMap();
  CGdiObject::DeleteTempMap();
  CImageList::DeleteTempMap();
}

size_t dvr::mfc::TemporaryDrawingWrappers() {
  return HandleMap<HDC, CDC, &CDC::ForgetHandle>::TemporaryCount() +
         HandleMap<HGDIOBJ, CGdiObject, &CGdiObject::ForgetHandle>::TemporaryCount() +
         HandleMap<HIMAGELIST, CImageList, &CImageList::ForgetHandle>::TemporaryCount();
}
