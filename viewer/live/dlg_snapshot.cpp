/*
 * Keeps a private copy of one picture, draws it with its caption and writes the drawn result to a
 * JPEG file. SetFrame checks and copies the picture before it shows the window; painting and
 * saving both go through DrawPicture, so the file looks like the window. A null picture pointer
 * means there is nothing to draw or save. A save that got past the chooser, a close and a cancel
 * lead to the window's destruction, after which PostNcDestroy deletes the object.
 */
#include "viewer/live/dlg_snapshot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "viewer/links/snapshot_file.h"
#include "viewer/live/dib24.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/live/tile_resources.h"

namespace {

constexpr char kFilter[] = "JPG files(*.jpg)|*.jpg|All Files(*.*)|*.*|";
// The ring around (1, 1): that point is left out because the white text goes there.
constexpr int kOutlineOffsets[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSnapshot, CDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSnapshot::CDlgSnapshot() : CDialog(kSnapshotTemplate), m_bClosed(0), m_frame(), m_pPicture(nullptr), m_nStride(0) {}

CDlgSnapshot::~CDlgSnapshot() { FreePicture(); }

BOOL CDlgSnapshot::Create(CWnd* parent) {
  RegisterTileResources();
  return CDialog::Create(kSnapshotTemplate, parent);
}

// Nulling the pointer lets the several ways of closing each call this; a repeat frees nothing.
void CDlgSnapshot::FreePicture() {
  std::free(m_pPicture);
  m_pPicture = nullptr;
}

BOOL CDlgSnapshot::SetFrame(const SnapshotFrame* frame, std::size_t pixelBytes) {
  // The smallest int32_t is refused because its negation does not fit the type.
  if (!frame || !frame->pixels || frame->width <= 0 || frame->height == 0 ||
      frame->height == std::numeric_limits<int32_t>::min())
    return FALSE;
  const std::size_t rows = static_cast<std::size_t>(frame->height < 0 ? -frame->height : frame->height);
  // Example: 64 x 48 needs 192 bytes a row. With 9215 bytes given, 9215 / 48 is 191, so the
  // picture is refused. Dividing instead of multiplying keeps the tests from overflowing.
  const std::size_t packed = static_cast<std::size_t>(frame->width) * 3;
  // Sizes beyond what a DIB can describe, or beyond the tile's pixels, are refused.
  if (rows > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / Dib24Stride(frame->width) ||
      packed > pixelBytes / rows)
    return FALSE;
  // Freed only after the checks, so a refused frame leaves the earlier picture in place.
  FreePicture();
  m_nStride = Dib24Stride(frame->width);
  m_pPicture = static_cast<BYTE*>(std::calloc(rows, m_nStride));
  if (!m_pPicture) return FALSE;
  // Widens each packed row to the DIB stride: 10 pixels are 30 bytes, stored in 32, the padding
  // left zero by calloc.
  for (std::size_t r = 0; r < rows; ++r) std::memcpy(m_pPicture + r * m_nStride, frame->pixels + r * packed, packed);
  m_frame = *frame;
  // DrawText gets length -1 and reads up to the terminator, so one is forced here.
  m_frame.caption[sizeof m_frame.caption - 1] = '\0';
  m_frame.pixels = nullptr;  // the tile's pixels stay the tile's
  if (!GetSafeHwnd()) return TRUE;
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // Border and title bar are the window size less the client size; adding them makes the client
  // area match the picture.
  SetWindowPos(nullptr, 0, 0, frame->width + window.Width() - client.Width(),
               static_cast<int>(rows) + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
  return TRUE;
}

void CDlgSnapshot::DrawPicture(CDC* dc, const RECT* rect) {
  if (!dc || !rect || !m_pPicture) return;
  const int rows = m_frame.height < 0 ? -m_frame.height : m_frame.height;
  BITMAPINFO info{};
  // The height keeps its sign here, which tells GDI the row order, while the source height below
  // is the plain row count.
  info.bmiHeader = Dib24Header(m_frame.width, m_frame.height);
  dc->SetStretchBltMode(COLORONCOLOR);
  StretchDIBits(dc->GetSafeHdc(), rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0, 0,
                m_frame.width, rows, m_pPicture, &info, DIB_RGB_COLORS, SRCCOPY);
  // Transparent, or each pass would fill the background behind its letters and hide the picture
  // and the passes before it.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc->SetTextColor(RGB(0, 0, 0));
  for (const auto& offset : kOutlineOffsets) {
    CRect at(rect->left + offset[0], rect->top + offset[1], rect->right, rect->bottom);
    dc->DrawText(m_frame.caption, -1, &at, 0);
  }
  // White comes last, so that the outline does not cover it.
  dc->SetTextColor(RGB(255, 255, 255));
  CRect centre(rect->left + 1, rect->top + 1, rect->right, rect->bottom);
  dc->DrawText(m_frame.caption, -1, &centre, 0);
  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
}

void CDlgSnapshot::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  DrawPicture(&dc, &client);
}

void CDlgSnapshot::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  Invalidate();
}

void CDlgSnapshot::OnLButtonDblClk(UINT, CPoint) { Save(); }

// Cancelling returns with window and picture intact. Past that point the window is destroyed even
// when the file could not be written, and the object is deleted with it, so callers must not touch
// it afterwards.
void CDlgSnapshot::Save() {
  if (!m_pPicture) return;
  // Replacing a file the user picked by mistake would lose it: the chooser asks.
  CFileDialog chooser(FALSE, "*.JPG", "*.JPG", OFN_OVERWRITEPROMPT, kFilter, this);
  if (chooser.DoModal() != IDOK) return;
  const CString path = chooser.GetPathName();
  const int width = m_frame.width;
  const int rows = m_frame.height < 0 ? -m_frame.height : m_frame.height;

  // The picture as the window shows it, caption included, in a bottom-up DIB.
  CClientDC windowDc(this);
  CDC memory;
  memory.CreateCompatibleDC(&windowDc);
  BITMAPINFO info{};
  // A positive height makes the section bottom-up even for a top-down frame; DrawPicture has GDI
  // turn the rows.
  info.bmiHeader = Dib24Header(width, rows);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(windowDc.GetSafeHdc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section && bits) {
    HGDIOBJ old = memory.SelectObject(section);
    CRect all(0, 0, width, rows);
    DrawPicture(&memory, &all);
    // Top row first, rows packed, as the JPEG writer takes them.
    const std::size_t packed = static_cast<std::size_t>(width) * 3;
    std::vector<BYTE> topDown(packed * static_cast<std::size_t>(rows));
    const auto* dib = static_cast<const BYTE*>(bits);
    for (int i = 0; i < rows; ++i)
      std::memcpy(topDown.data() + packed * i, dib + m_nStride * static_cast<std::size_t>(rows - 1 - i), packed);
    // GDI cannot delete a bitmap that is still selected into a DC.
    memory.SelectObject(old);
    if (WriteJpegFile(topDown.data(), static_cast<int>(topDown.size()), width, rows, 0, path) == 0) {
      char frameTime[96];
      const SYSTEMTIME& t = m_frame.frameTime;
      std::snprintf(frameTime, sizeof frameTime, "%d,%d,%d,%d,%d,%d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                    t.wSecond);
      AppendSnapshotInfo(path, static_cast<short>(m_frame.camera + 1), "", frameTime, "");
    }
  }
  if (section) DeleteObject(section);
  FreePicture();
  m_bClosed = 1;
  // A modeless window ends by going away; its object goes with it.
  DestroyWindow();
}

void CDlgSnapshot::OnClose() {
  FreePicture();
  m_bClosed = 1;
  CDialog::OnClose();
}

// The base class would call EndDialog, which hides a modeless window without destroying it.
void CDlgSnapshot::OnCancel() { DestroyWindow(); }

// Covers endings that pass neither Save nor OnClose, such as Escape.
void CDlgSnapshot::OnDestroy() {
  CDialog::OnDestroy();
  FreePicture();
  m_bClosed = 1;
}

void CDlgSnapshot::PostNcDestroy() { delete this; }
