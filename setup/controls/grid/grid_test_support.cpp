/*
 * Gives tests a real parent window, a grid ready for input, and helpers for images, fonts and
 * printing. A Host enters itself in a map by window handle, and its window procedure uses that map
 * to find the object, record each WM_NOTIFY and answer display requests. AttachForInput puts a
 * grid into such a host and empties the record last, so a test sees only what it causes itself.
 * PrintJob takes the grid through its printing calls in order and reads the texts back from the
 * printer DC.
 */
#include "setup/controls/grid/grid_test_support.h"

#include "platform/gdi/printing.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace grid_testing {
namespace {

// The window procedure is static and has no object of its own, so it finds its Host here.
std::map<HWND, Host*>& Hosts() {
  static std::map<HWND, Host*> hosts;
  return hosts;
}

const char* HostClass() {
  // The initialiser runs once, so the class is registered only on first use, and the static string
  // keeps the returned pointer valid.
  static std::string name = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1));
    wc.lpszClassName = "GridTestHost";
    RegisterClass(&wc);
    return std::string(wc.lpszClassName);
  }();
  return name.c_str();
}

}  // namespace

Host::Host(int width, int height) {
  hwnd_ = CreateWindowEx(0, HostClass(), "grid host", WS_POPUP | WS_VISIBLE, 20, 20, width, height, HWND(), nullptr,
                         nullptr, nullptr);
  // The entry is made before the procedure is replaced, so Proc finds the host from its first
  // message on.
  Hosts()[hwnd_] = this;
  SetWindowLongPtr(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Host::Proc));
  SetForegroundWindow(hwnd_);
}

Host::~Host() {
  // Messages sent during destruction then find no entry and go to DefWindowProc rather than to a
  // dying object.
  Hosts().erase(hwnd_);
  DestroyWindow(hwnd_);
  Pump();
}

HWND Host::AddGridWindow(int x, int y, int w, int h, int id) {
  CGridCtrl::RegisterWindowClass();
  return CreateWindowEx(0, GRIDCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, w, h, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

std::vector<int> Host::Codes() const {
  std::vector<int> codes;
  for (const auto& h : heard) codes.push_back(h.code);
  return codes;
}

int Host::Count(int code) const {
  int n = 0;
  for (const auto& h : heard) n += h.code == code;
  return n;
}

LRESULT CALLBACK Host::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Hosts().find(hwnd);
  if (message != WM_NOTIFY || it == Hosts().end()) return DefWindowProc(hwnd, message, wParam, lParam);
  Host* host = it->second;
  const auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  HeardNotify h{};
  h.from = hdr->hwndFrom;
  h.id = hdr->idFrom;
  // The header holds the code unsigned, while the LVN codes are negative numbers; the cast lets
  // tests compare plain ints.
  h.code = static_cast<int>(hdr->code);
  // Stays -1 for LVN_ODCACHEHINT, which carries a range and no single cell.
  h.row = h.col = -1;
  if (hdr->code == LVN_GETDISPINFO) {
    auto* notify = reinterpret_cast<GridEditNotify*>(lParam);
    h.row = notify->item.row;
    h.col = notify->item.col;
    h.state = notify->item.nState;
    // The answer names its cell, so row 3, column 2 shows "r3c2".
    notify->item.strText.Format("r%dc%d", notify->item.row, notify->item.col);
  } else if (hdr->code == LVN_ODCACHEHINT) {
    h.range = reinterpret_cast<GridRangeHint*>(lParam)->range;
  } else {
    const auto* notify = reinterpret_cast<GridCellNotify*>(lParam);
    h.row = notify->iRow;
    h.col = notify->iColumn;
  }
  host->heard.push_back(h);
  return 0;
}

void AddImage(CImageList& list, COLORREF colour) {
  CClientDC screen(nullptr);
  CDC dc;
  dc.CreateCompatibleDC(&screen);
  CBitmap bitmap;
  // Made for the screen, because a new memory DC holds a monochrome bitmap and would give one
  // without colours.
  bitmap.CreateCompatibleBitmap(&screen, 16, 16);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(0, 0, 16, 16, colour);
  // The bitmap must be out of the DC before the image list can use it.
  dc.SelectObject(old);
  ASSERT_GE(list.Add(&bitmap, static_cast<CBitmap*>(nullptr)), 0);
}

std::vector<std::vector<std::string>> PrintJob(CGridCtrl& grid, const std::string& file, UINT* pMaxPage) {
  CDC printer;
  EXPECT_TRUE(printer.CreateDC("WINSPOOL", "PDF", (std::string(std::getenv("DVR_ROOT")) + "/" + file).c_str(),
                               nullptr));
  CPrintInfo info;
  // Called before the page count is read, so that the grid can set it.
  grid.OnBeginPrinting(&printer, &info);
  *pMaxPage = info.GetMaxPage();
  EXPECT_GT(printer.StartDoc("grid"), 0);
  for (UINT page = 1; page <= info.GetMaxPage() && page < 20; ++page) {
    printer.StartPage();
    info.m_nCurPage = page;
    grid.OnPrint(&printer, &info);
    printer.EndPage();
  }
  printer.EndDoc();
  grid.OnEndPrinting(&printer, &info);
  return dvr::PrintedTexts(printer.m_hDC);
}

LOGFONT TestFont(int height, int escapement) {
  LOGFONT lf{};
  // A negative height asks for a character height, a positive one for the height of the whole
  // cell.
  lf.lfHeight = height;
  lf.lfWeight = 400;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  return lf;
}

void AttachForInput(CGridCtrl& grid, Host& host, CFont& font, int width, int height) {
  // A failed assertion leaves only this function; the calling test goes on.
  ASSERT_TRUE(grid.SubclassWindow(host.AddGridWindow(10, 10, width, height)));
  LOGFONT lf = TestFont(-11);
  font.CreateFontIndirect(&lf);
  // The message passes just the handle, so the caller's font must live as long as the grid uses
  // it.
  grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), FALSE);
  grid.SetColumnWidth(0, 40);
  for (int col = 1; col < grid.GetColumnCount(); ++col) grid.SetColumnWidth(col, 80);
  for (int row = 0; row < grid.GetRowCount(); ++row) grid.SetRowHeight(row, 22);
  grid.SetItemText(1, 1, "alpha");
  grid.SetFocus();
  grid.SetFocusCell(1, 1);
  // The set-up above changes the grid, so the modified marks are removed after it.
  grid.SetModified(FALSE);
  Pump();
  host.heard.clear();
}

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

}  // namespace grid_testing
