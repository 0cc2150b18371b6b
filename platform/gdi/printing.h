// Printing: a printer device context that writes its pages to a PDF file.
//
// There are no printers here; a print job goes to a PDF document that a
// person can look at. CreateDC with any driver other than "DISPLAY" and an
// output path (a Windows path or a host path starting with '/') gives a
// printer DC for an A4 page at 150 dots per inch (HORZRES 1240, VERTRES
// 1754, LOGPIXELSX/Y 150); without an output path it is refused, as for a
// printer that does not exist. StartDoc may name another output path in
// DOCINFO::lpszOutput.
//
// A job runs StartDoc, then StartPage / drawing / EndPage per page, then
// EndDoc (or AbortDoc, which leaves no file). Each page is drawn like any
// other DC, into a white page picture, which EndPage places as one page of
// the PDF; EndDoc finishes the file. Drawing outside a page lands nowhere.
// Results: StartDoc a job number above 0, the others a value above 0; on
// misuse (a page outside a document, a document twice, a DC that is no
// printer) SP_ERROR with ERROR_INVALID_PARAMETER or ERROR_INVALID_HANDLE,
// and a file that cannot be written gives SP_ERROR from StartDoc.
// DeleteDC ends an unfinished job like AbortDoc. One thread per DC.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

#ifndef SP_ERROR
#define SP_ERROR (-1)
#endif

struct DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
};
using DOCINFO = DOCINFOA;
using LPDOCINFO = DOCINFO*;

int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

namespace dvr {

// The texts drawn on each finished page of the printer DC's last or
// current document, page by page, in drawing order: what a reader of the
// printout sees, for tests (the PDF holds the pages as pictures).
std::vector<std::vector<std::string>> PrintedTexts(HDC dc);

}  // namespace dvr
