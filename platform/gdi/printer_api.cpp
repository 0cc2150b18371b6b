// The printing calls over PrinterContext.
#include "platform/base/errors.h"
#include "platform/gdi/dc_target.h"
#include "platform/gdi/gdi_object_table.h"
#include "platform/gdi/printer_context.h"
#include "platform/gdi/printing.h"

namespace {

std::shared_ptr<dvr::PrinterContext> Printer(HDC dc) { return dvr::LookupGdi<dvr::PrinterContext>(dc); }

// Runs fn on the printer behind the handle, or answers SP_ERROR if there is none. The local shared
// pointer keeps the context alive until fn returns.
template <typename F>
int WithPrinter(HDC dc, F&& fn) {
  auto printer = Printer(dc);
  if (!printer) return SP_ERROR;
  return fn(*printer);
}

}  // namespace

namespace dvr {

// Only settles the default output path; the PDF itself is opened by StartDoc, which may name
// another file.
HDC CreatePrinterDC(LPCSTR output) {
  std::filesystem::path path;
  if (!PrinterOutputPath(output, &path)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HDC>(RegisterGdiObject(std::make_shared<PrinterContext>(path)));
}

// A handle that is no printer gives an empty list, just like a printer with no finished pages.
std::vector<std::vector<std::string>> PrintedTexts(HDC dc) {
  auto printer = Printer(dc);
  return printer ? printer->Texts() : std::vector<std::vector<std::string>>{};
}

}  // namespace dvr

int StartDoc(HDC dc, const DOCINFO* info) {
  // A null info is allowed and means the path given to CreatePrinterDC.
  return WithPrinter(dc, [info](dvr::PrinterContext& p) { return p.StartDoc(info ? info->lpszOutput : nullptr); });
}
int StartPage(HDC dc) {
  return WithPrinter(dc, [](dvr::PrinterContext& p) { return p.StartPage(); });
}
int EndPage(HDC dc) {
  return WithPrinter(dc, [](dvr::PrinterContext& p) { return p.EndPage(); });
}
int EndDoc(HDC dc) {
  return WithPrinter(dc, [](dvr::PrinterContext& p) { return p.EndDoc(); });
}
int AbortDoc(HDC dc) {
  return WithPrinter(dc, [](dvr::PrinterContext& p) { return p.AbortDoc(); });
}
