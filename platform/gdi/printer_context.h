// The device context of a printer: a DeviceContext drawing into one page
// picture, plus the PDF document the finished pages go to.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/device_context.h"

namespace dvr {

// The host file of a printer's output: a Windows path through the root's
// drive mapping, a host path (starting with '/') as it is.
bool PrinterOutputPath(const char* given, std::filesystem::path* out);

class PrinterContext : public DeviceContext {
 public:
  static constexpr int kDpi = 150;
  static constexpr int kPageWidth = 1240;   // A4, 210 mm
  static constexpr int kPageHeight = 1754;  // A4, 297 mm

  explicit PrinterContext(std::filesystem::path output);
  ~PrinterContext() override;

  int StartDoc(const char* output);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

  // Called for every line of text drawn on this DC.
  void NoteText(std::string_view text);
  const std::vector<std::vector<std::string>>& Texts() const { return texts_; }

 private:
  void ClearPage();
  void CloseDocument(bool keep);

  std::filesystem::path output_;
  std::filesystem::path document_;  // the file of the running job
  cairo_surface_t* pdf_ = nullptr;  // non-null while a document runs
  bool pageOpen_ = false;
  std::vector<std::string> page_;
  std::vector<std::vector<std::string>> texts_;
};

}  // namespace dvr
