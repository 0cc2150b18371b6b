/*
 * Prints by drawing each page into an image that serves as the DC's surface, then painting that
 * image into a PDF when the page ends. The order is StartDoc, then StartPage and EndPage for each
 * page, then EndDoc or AbortDoc; a call out of turn fails with SP_ERROR. A non-null pdf_ marks an
 * open document and pageOpen_ an open page. Destroying the context with a document open discards
 * its file.
 */
#include "platform/gdi/printer_context.h"

#include <cairo-pdf.h>

#include <atomic>
#include <system_error>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/gdi/printing.h"

namespace dvr {

namespace {

cairo_surface_t* NewPage() {
  return cairo_image_surface_create(CAIRO_FORMAT_RGB24, PrinterContext::kPageWidth, PrinterContext::kPageHeight);
}

int FailPrint(DWORD error) {
  SetLastError(error);
  return SP_ERROR;
}

}  // namespace

// A path starting with a slash is taken as it stands; others go through HostPath. Null or empty is
// refused.
bool PrinterOutputPath(const char* given, std::filesystem::path* out) {
  if (!given || !*given) return false;
  if (given[0] == '/') {
    *out = given;
    return true;
  }
  return HostPath(given, out);
}

PrinterContext::PrinterContext(std::filesystem::path output)
    : DeviceContext(Kind::Surface, nullptr, POINT{0, 0}, Region(RECT{0, 0, kPageWidth, kPageHeight})),
      output_(std::move(output)) {
  cairo_surface_t* page = NewPage();
  SetTarget(page, POINT{0, 0}, Region(RECT{0, 0, kPageWidth, kPageHeight}), nullptr);
  cairo_surface_destroy(page);  // the DC holds its own reference
  ClearPage();
}

PrinterContext::~PrinterContext() { CloseDocument(false); }

int PrinterContext::StartDoc(const char* output) {
  if (pdf_) return FailPrint(ERROR_INVALID_PARAMETER);
  std::filesystem::path path = output_;
  if (output && *output && !PrinterOutputPath(output, &path)) return FailPrint(ERROR_PATH_NOT_FOUND);
  // PDF sizes are in points, 72 to the inch, so kDpi page pixels become 72 points.
  const double points = 72.0 / kDpi;
  cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), kPageWidth * points, kPageHeight * points);
  if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pdf);
    return FailPrint(ERROR_PATH_NOT_FOUND);
  }
  // Members change only once the PDF has opened, so a failed start leaves the previous job's texts
  // readable.
  pdf_ = pdf;
  document_ = path;
  texts_.clear();
  // The counter is shared by all printer contexts and starts at 1.
  static std::atomic<int> jobs{0};
  return ++jobs;
}

int PrinterContext::StartPage() {
  if (!pdf_ || pageOpen_) return FailPrint(ERROR_INVALID_PARAMETER);
  ClearPage();
  page_.clear();
  pageOpen_ = true;
  return 1;
}

int PrinterContext::EndPage() {
  if (!pdf_ || !pageOpen_) return FailPrint(ERROR_INVALID_PARAMETER);
  Paint paint(*this, false);  // flushes what was drawn
  cairo_t* cr = cairo_create(pdf_);
  const double points = 72.0 / kDpi;
  cairo_scale(cr, points, points);
  cairo_set_source_surface(cr, cairo_get_target(paint.Cairo()), 0, 0);
  cairo_paint(cr);
  cairo_show_page(cr);
  cairo_destroy(cr);
  pageOpen_ = false;
  texts_.push_back(std::move(page_));
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  page_.clear();
  return 1;
}

int PrinterContext::EndDoc() {
  if (!pdf_) return FailPrint(ERROR_INVALID_PARAMETER);
  // A page left open is finished first and so still reaches the PDF.
  if (pageOpen_) EndPage();
  CloseDocument(true);
  return 1;
}

int PrinterContext::AbortDoc() {
  if (!pdf_) return FailPrint(ERROR_INVALID_PARAMETER);
  CloseDocument(false);
  return 1;
}

void PrinterContext::NoteText(std::string_view text) {
  // Text drawn outside a page is not recorded.
  if (pageOpen_ && !text.empty()) page_.emplace_back(text);
}

void PrinterContext::ClearPage() {
  Paint paint(*this, true);
  cairo_t* cr = paint.Cairo();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
}

void PrinterContext::CloseDocument(bool keep) {
  if (!pdf_) return;
  cairo_surface_finish(pdf_);
  cairo_surface_destroy(pdf_);
  pdf_ = nullptr;
  pageOpen_ = false;
  if (!keep) {
    std::error_code ignored;
    // The error_code form does not throw if the file cannot be removed, which matters because the
    // destructor comes through here.
    std::filesystem::remove(document_, ignored);
  }
}

}  // namespace dvr
