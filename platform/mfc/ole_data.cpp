// COleDataSource, COleDataObject and the OLE initialisation count.
#include "platform/mfc/ole_data.h"

#include <cstring>
#include <mutex>

namespace {

// Counted per thread, as OLE is initialised separately on each thread.
thread_local int t_oleInits = 0;

// The source this process last gave the clipboard, and the clipboard's
// sequence number right after, to tell whether it is still what is there.
struct ClipboardSource {
  std::mutex lock;
  COleDataSource* source = nullptr;
  DWORD sequence = 0;
};

// Never deleted, so it can still be used while other statics are destroyed at exit.
ClipboardSource& Owned() {
  static auto* owned = new ClipboardSource;
  return *owned;
}

HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

bool PutOnClipboard(const dvr::dnd::Formats& formats) {
  if (!OpenClipboard(HWND())) return false;
  bool ok = EmptyClipboard() != FALSE;
  for (const auto& [format, bytes] : formats) {
    HGLOBAL block = ok ? BlockOf(bytes) : nullptr;
    // The clipboard owns the block once SetClipboardData succeeds; only a refused one is freed
    // here. After one failure ok stays false and the remaining formats are skipped.
    ok = block && SetClipboardData(format, block) != nullptr;
    if (!ok && block) GlobalFree(block);
  }
  // CloseClipboard comes first so that it runs even when ok is false.
  return CloseClipboard() && ok;
}

}  // namespace

// The first call on a thread gives S_OK and nested ones S_FALSE, which still counts as success in
// AfxOleInit.
HRESULT OleInitialize(LPVOID) { return t_oleInits++ == 0 ? S_OK : S_FALSE; }

void OleUninitialize() {
  if (t_oleInits > 0) --t_oleInits;
}

BOOL AfxOleInit() { return SUCCEEDED(OleInitialize(nullptr)) ? TRUE : FALSE; }

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

void COleDataSource::CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC) {
  if (!hGlobal) return;
  const auto* bytes = static_cast<const char*>(GlobalLock(hGlobal));
  if (bytes) {
    // Copies the bytes and replaces any earlier data of the format; GlobalSize may exceed the size
    // asked for, so trailing bytes can come along.
    m_formats[cfFormat].assign(bytes, GlobalSize(hGlobal));
    GlobalUnlock(hGlobal);
  }
  GlobalFree(hGlobal);  // the source took the block
}

void COleDataSource::Empty() { m_formats.clear(); }

void COleDataSource::SetClipboard() {
  if (!PutOnClipboard(m_formats)) {
    // Saved first, because the steps before SetLastError may overwrite it.
    const DWORD error = GetLastError();
    if (GetClipboardOwner() != this) delete this;
    SetLastError(error);
    return;
  }
  ClipboardSource& owned = Owned();
  COleDataSource* previous = nullptr;
  {
    std::lock_guard guard(owned.lock);
    previous = owned.source;
    owned.source = this;
    owned.sequence = GetClipboardSequenceNumber();
  }
  // Setting the same source twice must not delete it.
  if (previous != this) delete previous;
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD dwEffects, LPCRECT lpRectStartDrag, COleDropSource*) {
  return dvr::dnd::DoDrag(m_formats, dwEffects, lpRectStartDrag);
}

COleDataSource* COleDataSource::GetClipboardOwner() {
  ClipboardSource& owned = Owned();
  // The lock isn't recursive, so callers must not hold it.
  std::lock_guard guard(owned.lock);
  return owned.source && owned.sequence == GetClipboardSequenceNumber() ? owned.source : nullptr;
}

void COleDataSource::FlushClipboard() {
  ClipboardSource& owned = Owned();
  COleDataSource* source = nullptr;
  {
    std::lock_guard guard(owned.lock);
    source = owned.source;
    owned.source = nullptr;
  }
  // The clipboard keeps its data, as SetClipboard gave it copies.
  delete source;
}

// Takes no snapshot: later calls see whatever the clipboard holds then.
BOOL COleDataObject::AttachClipboard() {
  m_from = From::kClipboard;
  m_formats = nullptr;
  return TRUE;
}

void COleDataObject::Release() {
  m_from = From::kNothing;
  m_formats = nullptr;
}

// Keeps the pointer without copying, so the map must outlive its use here.
void COleDataObject::AttachFormats(const dvr::dnd::Formats* formats) {
  m_from = formats ? From::kFormats : From::kNothing;
  m_formats = formats;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC) {
  switch (m_from) {
    case From::kClipboard: return IsClipboardFormatAvailable(cfFormat);
    case From::kFormats: return m_formats->count(cfFormat) ? TRUE : FALSE;
    default: return FALSE;
  }
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC) {
  if (m_from == From::kFormats) {
    auto it = m_formats->find(cfFormat);
    return it == m_formats->end() ? nullptr : BlockOf(it->second);
  }
  if (m_from != From::kClipboard || !OpenClipboard(HWND())) return nullptr;
  // The clipboard's block stays the clipboard's, so the caller gets a copy of its own to free.
  HGLOBAL copy = nullptr;
  if (HANDLE block = GetClipboardData(cfFormat)) {
    const auto* bytes = static_cast<const char*>(GlobalLock(block));
    if (bytes) copy = BlockOf(std::string(bytes, GlobalSize(block)));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return copy;
}
