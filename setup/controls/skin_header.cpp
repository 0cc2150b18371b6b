/*
 * Paints the whole header into an offscreen bitmap: ground colour, stretched background, then for
 * each column its edge slices, separator and title. The images and font settings are only stored
 * by the setters, which do not repaint, so they take effect at the next paint. The bitmaps are
 * held by pointer and must outlive their use here; a missing one is skipped.
 */
#include "setup/controls/skin_header.h"

#include <algorithm>

#include "setup/controls/offscreen_paint.h"
#include "setup/controls/skin_cutout.h"

namespace {
constexpr COLORREF kHeaderGround = 0x76554C;
constexpr UINT kTitleFormat = DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
}  // namespace

IMPLEMENT_DYNAMIC(CSkinHeader, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CSkinHeader, CHeaderCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSkinHeader::~CSkinHeader() = default;

void CSkinHeader::SetBitmaps(CBitmap* pBackground, CBitmap* pSeparator) {
  m_pBackground = pBackground;
  m_pSeparator = pSeparator;
}

void CSkinHeader::SetFont(LPCSTR lpszFace, int nHeight) {
  m_strFace = lpszFace ? lpszFace : "";
  m_nFontHeight = nHeight;
}

// OnPaint covers the full client area, so erasing first would only add flicker.
BOOL CSkinHeader::OnEraseBkgnd(CDC*) { return FALSE; }

void CSkinHeader::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  corvane::controls::DrawOffscreen(paint, client, [&](CDC& memory) { Draw(memory, client); });
}

// A `width`-pixel slice from the left of `image`, over the item's height.
void CSkinHeader::DrawSlice(CDC& dc, CBitmap* image, int x, int width, const CRect& item) {
  if (!image || !image->GetSafeHandle()) return;
  const CSize size = corvane::controls::SkinCutoutSize(*image);
  CDC source;
  source.CreateCompatibleDC(&dc);
  CBitmap* old = source.SelectObject(image);
  // The source width is limited to the image's own, so a one-pixel image asked for two pixels is
  // stretched and nothing outside it is read.
  dc.StretchBlt(x, item.top, width, item.Height(), &source, 0, 0, std::min<int>(width, size.cx), size.cy, SRCCOPY);
  source.SelectObject(old);
}

CRect CSkinHeader::TitleArea(int nItem) const {
  CRect rect;
  GetItemRect(nItem, &rect);
  // A column from 100 to 180 has its title between 102 and 178. Draw uses the same rectangle, so
  // callers get the place really used.
  rect.DeflateRect(2, 2);
  return rect;
}

void CSkinHeader::Draw(CDC& dc, const CRect& client) {
  dc.FillSolidRect(&client, kHeaderGround);
  if (m_pBackground && m_pBackground->GetSafeHandle()) corvane::controls::DrawSkinCutout(dc, client, *m_pBackground, nullptr);

  LOGFONT lf{};
  lf.lfHeight = m_nFontHeight;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpyn(lf.lfFaceName, m_strFace, LF_FACESIZE);
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);

  const int count = GetItemCount();
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    HDITEM item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_ORDER;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    GetItem(i, &item);
    CRect rect;
    GetItemRect(i, &rect);
    // Edge slices keep the background seamless where columns meet.
    if (i == 0) {
      DrawSlice(dc, m_pBackground, rect.left, 2, rect);
    } else {
      // For a column starting at 100 the two slices cover pixels 99 to 101, on both sides of the
      // boundary.
      DrawSlice(dc, m_pBackground, rect.left - 1, 2, rect);
      DrawSlice(dc, m_pBackground, rect.left + 1, 1, rect);
    }
    DrawSlice(dc, m_pSeparator, rect.right - 2, 2, rect);
    CRect title = TitleArea(i);
    dc.DrawText(text, -1, &title, kTitleFormat);
  }
  // The local font must leave the DC before it is destroyed at the end of this method.
  dc.SelectObject(oldFont);
}
