// CSkinButton: drawing the images and the caption.
#include "setup/controls/skin_button.h"

#include <algorithm>

#include "common/grey_out.h"
#include "setup/controls/skin_cutout.h"

using corvane::controls::PieceSize;

namespace {

// Picks the first image if it exists, else the second; also used for a pressed image that falls
// back to the normal one.
CBitmap& EnabledOr(CBitmap& disabled, CBitmap& enabled) { return disabled.m_hObject ? disabled : enabled; }

// The image with the DC that has it selected, for as long as it lives.
class ImageDC {
 public:
  ImageDC(CDC& like, CBitmap& image) {
    dc_.CreateCompatibleDC(&like);
    old_ = dc_.SelectObject(&image);
  }
  // A bitmap can be selected into only one DC at a time, so it is released here for the next
  // drawing pass.
  ~ImageDC() { dc_.SelectObject(old_); }
  CDC* operator->() { return &dc_; }
  CDC* get() { return &dc_; }

 private:
  CDC dc_;
  CBitmap* old_;
};

}  // namespace

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // The same correction as in OnMouseMove, made here too because the button's default handling can
  // change the pushed state and repaint between moves.
  if (m_bTracking && ::GetCapture() == m_hWnd) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const bool over = ::WindowFromPoint(cursor) == m_hWnd;
    const bool pushed = (GetState() & BST_PUSHED) != 0;
    // Changing the state repaints; this pass draws nothing.
    if (over && !pushed) return SetState(TRUE);
    if (!over && pushed) return SetState(FALSE);
  }
  if (m_nImageMode == kNoImages) return;
  CDC* target = CDC::FromHandle(lpDrawItemStruct->hDC);
  const CRect item(lpDrawItemStruct->rcItem);
  // Drawn off-screen over a copy of what lies beneath (the masked parts
  // let it show), then copied back in one blit.
  CDC dc;
  dc.CreateCompatibleDC(target);
  CBitmap canvas;
  // Made compatible with the target, not with the new memory DC, which starts with a monochrome
  // bitmap and would give a canvas without colour.
  canvas.CreateCompatibleBitmap(target, item.Width(), item.Height());
  CBitmap* oldCanvas = dc.SelectObject(&canvas);
  dc.BitBlt(0, 0, item.Width(), item.Height(), target, item.left, item.top, SRCCOPY);
  // The canvas starts at (0, 0), so the drawing methods work in local coordinates; only the two
  // blits use the item's own position.
  const CRect local(0, 0, item.Width(), item.Height());
  CString text;
  GetWindowText(text);
  dc.SetBkMode(TRANSPARENT);
  if (m_nImageMode == kPushImages) DrawPushItem(dc, local, lpDrawItemStruct->itemState, text);
  else DrawCheckItem(dc, local, lpDrawItemStruct->itemState, text);
  target->BitBlt(item.left, item.top, item.Width(), item.Height(), &dc, 0, 0, SRCCOPY);
  // The canvas is destroyed before the DC, so it must be deselected first.
  dc.SelectObject(oldCanvas);
}

CRect CSkinButton::CaptionArea(BOOL* pWraps) const {
  CRect item;
  GetClientRect(&item);
  if (pWraps) *pWraps = m_nImageMode == kCheckImages;
  if (m_nImageMode == kCheckImages) {
    // With a check image of 16 x 16 at (0, 0) in a client area of 100 x 20, the caption gets x
    // from 26 to 100 when the image is at the left, and from 0 to 83 when it is at the right.
    return m_nAlignment == kImageLeft ? CRect(m_rcCheckImage.right + 10, 0, item.right, item.bottom)
                                      : CRect(item.left, 0, item.right - m_rcCheckImage.right - 1, item.bottom);
  }
  // Without a mask the caption is centred on the normal image, which may be smaller than the
  // window; with one it uses the whole client area.
  if (m_nImageMode == kPushImages && !m_MaskImage.m_hObject) {
    const SIZE size = PieceSize(m_NormalImage);
    return CRect(0, 0, size.cx, size.cy);
  }
  return item;
}

void CSkinButton::DrawPushItem(CDC& dc, const CRect& item, UINT state, const CString& text) {
  CRect textRect = CaptionArea();
  // A push button is never checked, but a check box or radio button may be given push images, and
  // then looks pressed while it is checked.
  const bool down = (state & ODS_SELECTED) || m_bChecked;
  COLORREF color = m_crText;
  // The order of the tests is the priority: disabled, pressed, no normal image, hover, focus,
  // normal.
  if (state & ODS_DISABLED) {
    if (m_DisabledImage.m_hObject) {
      DrawImage(dc, m_DisabledImage, item, m_nDrawMode);
    } else {
      // Without a disabled image the enabled look is drawn on a plain face and greyed as a whole.
      // The fill comes first so that the pixels copied from beneath are not greyed along with it.
      dc.FillSolidRect(item, ::GetSysColor(COLOR_BTNFACE));
      DrawImage(dc, m_bChecked ? EnabledOr(m_PressedImage, m_NormalImage) : m_NormalImage, item, m_nDrawMode);
      dvr::GreyOut(dc.GetSafeHdc(), item);
    }
    if (m_bChecked) textRect.OffsetRect(1, 1);
    color = m_crDisabledText;
  } else if (down) {
    DrawImage(dc, EnabledOr(m_PressedImage, m_NormalImage), item, m_nDrawMode);
    // The caption moves one pixel down and right with the pressed look.
    textRect.OffsetRect(1, 1);
  } else if (!m_NormalImage.m_hObject) {
    dc.FillSolidRect(item, ::GetSysColor(COLOR_BTNFACE));
    CRect frame = item;
    dc.DrawFrameControl(frame, DFC_BUTTON, DFCS_BUTTONPUSH);
  } else if (m_bHover && m_HoverImage.m_hObject) {
    DrawImage(dc, m_HoverImage, item, m_nDrawMode);
  } else if ((state & ODS_FOCUS) && m_FocusImage.m_hObject) {
    DrawImage(dc, m_FocusImage, item, m_nDrawMode);
  } else {
    DrawImage(dc, m_NormalImage, item, m_nDrawMode);
  }
  dc.SetTextColor(color);
  DrawCaption(dc, text, textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CSkinButton::DrawCheckItem(CDC& dc, const CRect& item, UINT state, const CString& text) {
  COLORREF color = m_crText;
  CBitmap* image = nullptr;
  if (state & ODS_DISABLED) {
    image = m_bChecked ? &EnabledOr(m_CheckedDisabledImage, m_CheckedImage)
                       : &EnabledOr(m_UncheckedDisabledImage, m_UncheckedImage);
    color = m_crDisabledText;
  } else if ((state & ODS_SELECTED) || m_bChecked) {
    image = &m_CheckedImage;
  } else if (m_UncheckedImage.m_hObject) {
    image = &m_UncheckedImage;
  } else {
    CRect edge = item;
    dc.DrawEdge(edge, EDGE_RAISED, BF_RECT);
  }
  const int imageWidth = m_rcCheckImage.Width();
  const int imageHeight = m_rcCheckImage.Height();
  // Centred vertically: an image 16 high in an item 20 high starts at 10 - 8 = 2.
  const int top = item.Height() / 2 - imageHeight / 2;
  // On the right the rectangle's left becomes the distance from the right edge: with left 4 and
  // width 16 in an item 100 wide, the image starts at 80.
  const int left = m_nAlignment == kImageLeft ? m_rcCheckImage.left : item.right - m_rcCheckImage.left - imageWidth;
  if (image && image->m_hObject) {
    // Always stretched into the image rectangle, whatever draw mode SetBitmaps stored.
    DrawImage(dc, *image, CRect(left, top, left + imageWidth, top + imageHeight), kStretch);
  }

  CRect textRect = CaptionArea();
  // Measuring overwrites the rectangle it is given, so a copy is used and the width available for
  // wrapping stays intact.
  CRect measure = textRect;
  // Selected before measuring, since the line breaks and the height depend on the font.
  HGDIOBJ oldFont = m_Font.Handle() ? dc.SelectObject(static_cast<HGDIOBJ>(m_Font.Handle())) : nullptr;
  dc.DrawText(text, measure, DT_CALCRECT | DT_WORDBREAK | DT_VCENTER);
  // DT_VCENTER works only on a single line, so the wrapped block is centred by hand. An area 20
  // high and a text 13 high give a top of 10 - 6 = 4; a text taller than the area gets a negative
  // top and runs over at both ends.
  textRect.top = textRect.Height() / 2 - measure.Height() / 2;
  dc.SetTextColor(color);
  dc.DrawText(text, textRect, DT_WORDBREAK | DT_VCENTER);
  if (oldFont) dc.SelectObject(oldFont);
}

void CSkinButton::DrawCaption(CDC& dc, const CString& text, CRect area, UINT format) {
  HGDIOBJ oldFont = m_Font.Handle() ? dc.SelectObject(static_cast<HGDIOBJ>(m_Font.Handle())) : nullptr;
  dc.DrawText(text, area, format);
  // The font belongs to m_Font or the caller, so it must not stay selected in a DC that is about
  // to go.
  if (oldFont) dc.SelectObject(oldFont);
}

void CSkinButton::DrawImage(CDC& dc, CBitmap& image, const CRect& target, short mode) {
  const SIZE size = PieceSize(image);
  // An image of size zero must stop here, because the tiling loops below would never advance.
  if (!size.cx || !size.cy || target.IsRectEmpty()) return;
  ImageDC source(dc, image);
  if (mode == kTile) {
    for (int y = target.top; y < target.bottom; y += size.cy) {
      for (int x = target.left; x < target.right; x += size.cx) {
        // The last tile in each direction is cut at the edge: a 16 pixel image over 50 pixels
        // starts at 0, 16, 32 and 48, and the last piece is 2 wide.
        dc.BitBlt(x, y, std::min<int>(size.cx, target.right - x), std::min<int>(size.cy, target.bottom - y),
                  source.get(), 0, 0, SRCCOPY);
      }
    }
    return;
  }
  const bool stretch = mode == kStretch;
  // At natural size the image keeps its own measure and the target gives only the top left corner.
  const int width = stretch ? target.Width() : size.cx;
  const int height = stretch ? target.Height() : size.cy;
  auto put = [&](CDC& to, int x, int y, CDC* from, DWORD rop) {
    if (stretch) to.StretchBlt(x, y, width, height, from, 0, 0, size.cx, size.cy, rop);
    else to.BitBlt(x, y, width, height, from, 0, 0, rop);
  };
  if (!m_MaskImage.m_hObject) return put(dc, target.left, target.top, source.get(), SRCCOPY);
  // Image, mask, image again: where the mask is black the image stays,
  // where it is white the background comes back.
  CDC work;
  work.CreateCompatibleDC(&dc);
  CBitmap beneath;
  beneath.CreateCompatibleBitmap(&dc, width, height);
  CBitmap* oldWork = work.SelectObject(&beneath);
  work.BitBlt(0, 0, width, height, &dc, target.left, target.top, SRCCOPY);
  ImageDC mask(dc, m_MaskImage);
  // XOR twice restores a value. With background 0x0F and image 0x3C the first step gives 0x33;
  // under white that stays and the last step returns 0x0F, while under black it becomes 0 and the
  // last step gives 0x3C. Both image steps must therefore cover exactly the same pixels.
  put(work, 0, 0, source.get(), SRCINVERT);
  const SIZE maskSize = PieceSize(m_MaskImage);
  // The mask has its own size, so it is stretched from that and still lines up with an image of
  // different dimensions.
  if (stretch) work.StretchBlt(0, 0, width, height, mask.get(), 0, 0, maskSize.cx, maskSize.cy, SRCAND);
  else work.BitBlt(0, 0, width, height, mask.get(), 0, 0, SRCAND);
  put(work, 0, 0, source.get(), SRCINVERT);
  dc.BitBlt(target.left, target.top, width, height, &work, 0, 0, SRCCOPY);
  // `beneath` is destroyed before `work`, so it has to be deselected first.
  work.SelectObject(oldWork);
}
