// OLE data transfer as the class library offers it: initialisation, a data
// source that a program fills and hands to the clipboard or to a drag, and
// a data object that reads the clipboard or the data of a drag.
//
// Data is kept as bytes by clipboard format (CF_TEXT and registered
// formats, platform/ui/clipboard/clipboard.h); a source renders every
// format at once, so nothing waits on the source afterwards.
//
// COleDataSource: CacheGlobalData takes the block (the source frees it).
// SetClipboard puts the formats on the clipboard of the system root and
// hands the source itself to the clipboard of this process, as the class
// library does: the source must have been made with new, and the caller
// must not delete it afterwards; it is deleted when a later SetClipboard
// replaces it, by FlushClipboard, or when the process ends. When the
// clipboard cannot be opened, nothing changes there, the source is deleted
// all the same and the last error tells. DoDragDrop runs
// the modal drag of platform/ui/dragdrop/drag_drop.h with the formats and
// answers the effect of the drop; the caller still owns the source.
//
// COleDataObject: AttachClipboard reads the clipboard as it is at each call;
// the object handed to drop targets reads the data of the drag. GetGlobalData
// answers a new GMEM_MOVEABLE block that the caller frees, NULL when the
// format is not there.
//
// OleInitialize / OleUninitialize count per thread: S_OK for the first
// call of a thread, S_FALSE after; the transfer works without them too.
// Threads: a source or data object belongs to the thread that uses it.
#pragma once

#include "platform/mfc/cmd_target.h"
#include "platform/shell/hresult.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/dragdrop/drag_drop.h"

using CLIPFORMAT = WORD;

// Format descriptions beyond the clipboard format are not offered; the
// parameters that take one accept NULL only.
struct tagFORMATETC;
using LPFORMATETC = tagFORMATETC*;
// Only the default drag source (Escape cancels, release drops) is offered.
class COleDropSource;

HRESULT OleInitialize(LPVOID pvReserved);
void OleUninitialize();
BOOL AfxOleInit();

class COleDataSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDataSource)
 public:
  COleDataSource() = default;
  ~COleDataSource() override = default;

  void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
  void Empty();
  void SetClipboard();
  DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);

  // The source this process put on the clipboard, while the clipboard
  // still holds what it put there; NULL otherwise.
  static COleDataSource* GetClipboardOwner();
  // Leaves the data on the clipboard and deletes the source.
  static void FlushClipboard();

  const dvr::dnd::Formats& Formats() const { return m_formats; }

 private:
  dvr::dnd::Formats m_formats;
};

class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject() = default;
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  BOOL AttachClipboard();
  void Release();
  BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);
  HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr);

  // Internal: reads the data of a drag (the formats outlive the object).
  void AttachFormats(const dvr::dnd::Formats* formats);

 private:
  enum class From { kNothing, kClipboard, kFormats };
  From m_from = From::kNothing;
  const dvr::dnd::Formats* m_formats = nullptr;
};
