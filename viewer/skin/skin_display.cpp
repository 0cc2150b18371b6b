/*
 * Shows a skin element as a child window, painting either the element's image or a copied BMP
 * picture and then the window text over it. Create places the window through SetSkinId, which also
 * sets the rectangle that painting and the tooltip use; CreateFromFile adds the pixels, and their
 * presence alone decides what OnPaint draws. The parent and the tooltip are borrowed pointers that
 * the display never deletes.
 */
#include "viewer/skin/skin_display.h"

#include <cstring>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "viewer/skin/skin_element.h"
#include "viewer/skin/skin_text.h"

BEGIN_MESSAGE_MAP(CSkinDisplay, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr DWORD kDisplayStyle = WS_CHILD | WS_VISIBLE | 0x100;
}

CSkinDisplay::CSkinDisplay() = default;
CSkinDisplay::~CSkinDisplay() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSkinDisplay::Create(CWnd* parent, int skinId, CToolTipCtrl* tooltip, int tipTextId, int keepPlace) {
  // The keep flag and the parent must be set before SetSkinId below, which places the window by
  // them.
  m_bKeepPlace = keepPlace;
  m_pParent = parent;
  const CRect area = lyskor::SkinRect(skinId);
  if (!CWnd::Create(AfxRegisterWndClass(0), "", kDisplayStyle, area, parent, static_cast<UINT>(skinId)))
    return FALSE;
  SetSkinId(skinId);
  if (tipTextId && tooltip) {
    m_nTipTextId = tipTextId;
    m_pTooltip = tooltip;
    // Comes after SetSkinId, since the tool is registered under the id and rectangle set there.
    lyskor::AddSkinTool(m_pTooltip, *this, m_nSkinId, m_nTipTextId, m_rect);
  }
  return TRUE;
}

BOOL CSkinDisplay::CreateFromFile(CWnd* parent, int skinId, const char* bitmapPath, CToolTipCtrl* tooltip,
                                  int tipTextId, int keepPlace) {
  if (!Create(parent, skinId, tooltip, tipTextId, keepPlace)) return FALSE;
  auto* bitmap = static_cast<HBITMAP>(LoadImage(nullptr, bitmapPath, IMAGE_BITMAP, 0, 0,
                                                LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!bitmap) return TRUE;
  BITMAP desc{};
  // bmBits is set only for a DIB section. Depths below 24 bits are refused because they need a
  // colour table, and only the header is kept.
  const bool usable = GetObject(bitmap, sizeof desc, &desc) == sizeof desc && desc.bmBits && desc.bmWidth > 0 &&
                      desc.bmHeight != 0 && (desc.bmBitsPixel == 24 || desc.bmBitsPixel == 32);
  if (usable) {
    const LONG height = desc.bmHeight < 0 ? -desc.bmHeight : desc.bmHeight;
    // Rows of a DIB are padded to 4 bytes: the copy and the drawing both
    // step by that stride, whatever the width.
    const LONG stride = ((desc.bmWidth * desc.bmBitsPixel + 31) / 32) * 4;
    // The bytes that hold pixels, without padding: 5 pixels at 24 bits make 15, in a stride of 16.
    const LONG rowBytes = (desc.bmWidth * desc.bmBitsPixel + 7) / 8;
    m_pixels = std::make_unique<BYTE[]>(static_cast<size_t>(stride) * height);
    // The section's rows run bottom-up; the copy runs top-down, as its
    // header says, so the picture stands upright.
    const auto* source = static_cast<const BYTE*>(desc.bmBits);
    for (LONG y = 0; y < height; ++y) {
      const LONG from = desc.bmHeight > 0 ? height - 1 - y : y;
      std::memcpy(m_pixels.get() + static_cast<size_t>(y) * stride,
                  source + static_cast<size_t>(from) * desc.bmWidthBytes, static_cast<size_t>(rowBytes));
    }
    m_bitmapHeader = {};
    m_bitmapHeader.biSize = sizeof(BITMAPINFOHEADER);
    m_bitmapHeader.biWidth = desc.bmWidth;
    // Negative marks the copy as top-down; OnPaint negates it again to get the row count.
    m_bitmapHeader.biHeight = -height;
    m_bitmapHeader.biPlanes = desc.bmPlanes;
    m_bitmapHeader.biBitCount = desc.bmBitsPixel;
    m_bitmapHeader.biCompression = BI_RGB;
    m_bitmapHeader.biSizeImage = static_cast<DWORD>(stride * height);
  }
  DeleteObject(bitmap);
  return TRUE;
}

void CSkinDisplay::Update(int show, int skinId, int tipTextId) {
  if (show > 0) {
    ShowWindow(SW_SHOW);
    Invalidate(TRUE);
    UpdateWindow();
  } else {
    ShowWindow(SW_HIDE);
  }
  // SetSkinId overwrites the held id, but the tooltip still knows the tool by the old one, which
  // DelTool needs.
  const int oldId = m_nSkinId;
  SetSkinId(skinId);
  if (!m_pTooltip || !m_pTooltip->GetSafeHwnd()) return;
  if (oldId > 0 && m_nSkinId > 0 && oldId != m_nSkinId) {
    m_pTooltip->DelTool(this, static_cast<UINT_PTR>(oldId));
    lyskor::AddSkinTool(m_pTooltip, *this, m_nSkinId, m_nTipTextId, m_rect);
  }
  // Runs after the tool has moved, so the new text goes to the tool under the current id. A zero
  // or unchanged text id keeps the tip.
  if (tipTextId && tipTextId != m_nTipTextId) {
    m_nTipTextId = tipTextId;
    m_pTooltip->UpdateTipText(GetSkinText(static_cast<UINT>(m_nTipTextId)), this,
                              static_cast<UINT_PTR>(m_nSkinId));
  }
}

void CSkinDisplay::SetTipText(const char* text) {
  if (m_pTooltip && m_pTooltip->GetSafeHwnd()) m_pTooltip->UpdateTipText(text, this, static_cast<UINT_PTR>(m_nSkinId));
}

void CSkinDisplay::SetSkinId(int skinId) {
  if (skinId == 0 || skinId == m_nSkinId) return;
  m_nSkinId = skinId;
  const CRect area = lyskor::SkinRect(skinId);
  // For an element without a rectangle the new id is held, but the window and m_rect stay where
  // they were.
  if (area.right == 0 || area.bottom == 0) return;
  m_rect = lyskor::PlaceOnElement(*this, m_pParent, skinId, area, m_bKeepPlace);
}

void CSkinDisplay::SetText(const char* text) {
  SetWindowText(text);
  if (GetSafeHwnd()) Invalidate(TRUE);
  InvalidateInParent();
}

void CSkinDisplay::SetNumber(int value) { SetText(std::to_string(value).c_str()); }

void CSkinDisplay::InvalidateInParent() {
  if (!m_pParent || !m_pParent->GetSafeHwnd()) return;
  // m_rect starts at the window's own origin, so the element's rectangle in parent coordinates is
  // fetched anew.
  const CRect area = lyskor::SkinRect(m_nSkinId);
  m_pParent->InvalidateRect(&area, TRUE);
}

void CSkinDisplay::OnPaint() {
  CPaintDC dc(this);
  if (m_pixels) {
    // COLORONCOLOR drops or repeats pixels without blending them, so the file's colours stay
    // exact.
    SetStretchBltMode(dc.GetSafeHdc(), COLORONCOLOR);
    BITMAPINFO info{};
    info.bmiHeader = m_bitmapHeader;
    StretchDIBits(dc.GetSafeHdc(), 0, 0, m_rect.Width(), m_rect.Height(), 0, 0, m_bitmapHeader.biWidth,
                  -m_bitmapHeader.biHeight, m_pixels.get(), &info, DIB_RGB_COLORS, SRCCOPY);
  } else {
    Vizedod_11(m_nSkinId, dc.GetSafeHdc(), m_nImageState, &m_rect, kViewerSkinSet);
  }
  // The text is drawn last, or the image would cover it.
  CString text;
  GetWindowText(text);
  Vizedod_38(m_nSkinId, dc.GetSafeHdc(), text, &m_rect, kViewerSkinSet);
}

// Reports the background as erased, so no blank flashes before OnPaint draws the image.
BOOL CSkinDisplay::OnEraseBkgnd(CDC*) { return TRUE; }
