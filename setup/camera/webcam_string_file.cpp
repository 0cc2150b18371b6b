/*
 * Looks up IP camera types and their page layouts in an ini file, going back to the file on each
 * call because the object keeps only its path. A type number leads to a name under DATA<type>, and
 * that name is in turn the section holding the type's layout, so ReadLayout and ReadContentLine
 * both start with GetTypeName. The class of a type comes from the file or, in remote setup, from a
 * fixed table. Texts pass through CopyCut, which fits them to the caller's buffer.
 */
#include "setup/camera/webcam_string_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/files/file_api.h"
#include "platform/kernel/module.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/ip_camera_files.h"

namespace {

constexpr char kTypeListSection[] = "WEBCAMERA_STRING";
constexpr char kTypeClassSection[] = "WEBCAMERA_TYPE";
constexpr char kFileName[] = "WebcamString.ini";
// At most size - 1 characters and a terminator: paths and names longer
// than their buffers are cut, never written past.
void CopyCut(char* to, size_t size, const std::string& from) {
  // The size must be at least 1: with 0 the subtraction wraps around and the cut no longer limits
  // anything. Public methods therefore turn away sizes of 0 or less before they get here.
  const size_t n = std::min(from.size(), size - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// A text value of the file at `path`, read as far as a read of this file
// goes and cut into `to`.
void ReadCut(const char* path, const char* section, const std::string& key, char* to, size_t size) {
  CopyCut(to, size, corvane::ip_camera_files::LoadLayoutText(path, section, key.c_str()));
}

}  // namespace

int FixedWebcamTypeClass(int type) {
  // Remote-setup recorders know these types only; mega cameras and the
  // channel of another recorder are fixed by their type numbers.
  static constexpr int kClasses[20] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 2, 1, 0, 1, 0, 0};
  if (type < 0) return 0;
  // Type 14 gives 2 and type 8 gives 1, while type 25 is looked up as 19 and gives 0.
  return kClasses[std::min(type, 19)];
}

CWebcamStringFile::CWebcamStringFile() {
  char module[260] = {};
  GetModuleFileName(nullptr, module, sizeof module);
  char drive[_MAX_DRIVE] = {};
  char dir[_MAX_DIR] = {};
  _splitpath(module, drive, dir, nullptr, nullptr);
  // The directory part from _splitpath keeps its trailing backslash, so "skin\\" is appended
  // without another one.
  CopyCut(m_szPath, sizeof m_szPath, std::string(drive) + dir + "skin\\" + kFileName);
}

CWebcamStringFile::CWebcamStringFile(const char* path) { CopyCut(m_szPath, sizeof m_szPath, path ? path : ""); }

CWebcamStringFile CWebcamStringFile::InCurrentDirectory() {
  char current[MAX_PATH] = {};
  GetCurrentDirectory(sizeof current, current);
  return CWebcamStringFile((std::string(current) + "\\Skin\\" + kFileName).c_str());
}

int CWebcamStringFile::GetTypeCount() const {
  const int count = corvane::ip_camera_files::LoadLayoutInt(m_szPath, kTypeListSection, "Len", 0);
  return std::clamp(count, 0, kMaxWebcamTypes);
}

void CWebcamStringFile::GetTypeName(int type, char* buffer, int size) const {
  if (!buffer || size <= 0) return;
  // Clearing comes before the type check, so a type below 1 leaves an empty string and not the
  // buffer's old content.
  std::memset(buffer, 0, static_cast<size_t>(size));
  if (type < 1) return;
  ReadCut(m_szPath, kTypeListSection, "DATA" + std::to_string(type), buffer, static_cast<size_t>(size));
}

int CWebcamStringFile::GetStoredClass(int type) const {
  const std::string key = "TYPE" + std::to_string(type);
  return corvane::ip_camera_files::LoadLayoutInt(m_szPath, kTypeClassSection, key.c_str(), 0);
}

int CWebcamStringFile::GetTypeClass(int type) const {
  if (type < 1) return 0;
  // The mode is read at each call, so the same object can answer differently once the program mode
  // changes.
  if (theApp.m_nProgramMode == kModeRemoteSetup) return FixedWebcamTypeClass(type);
  return GetStoredClass(type);
}

WebcamLayout CWebcamStringFile::ReadLayout(int type) const {
  WebcamLayout layout;
  char section[kWebcamTextSize];
  GetTypeName(type, section, sizeof section);
  if (section[0] == '\0') return layout;
  auto number = [&](const char* key, int def) {
    return corvane::ip_camera_files::LoadLayoutInt(m_szPath, section, key, def);
  };
  // Each field's initial value doubles as the default of its read, so a missing key leaves the
  // field as WebcamLayout declares it.
  layout.width = number("contents_width", layout.width);
  layout.height = number("contents_height", layout.height);
  layout.fontWidth = number("FONT_WIDTH", layout.fontWidth);
  layout.fontHeight = number("FONT_HEIGHT", layout.fontHeight);
  layout.fontWeight = number("FONT_WEIGHT", layout.fontWeight);
  ReadCut(m_szPath, section, "FONT_NAME", layout.fontName, sizeof layout.fontName);
  // The count is limited here, so a loop over the lines stays bounded whatever number the file
  // gives.
  layout.count = std::clamp(number("contents_count", 0), 0, kMaxContentLines);
  return layout;
}

int CWebcamStringFile::ReadContentLine(int type, int line, char* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  // Emptied before the lookups, so that every return of 0 from here on also leaves an empty text.
  buffer[0] = '\0';
  char section[kWebcamTextSize];
  GetTypeName(type, section, sizeof section);
  if (section[0] == '\0' || line < 0) return 0;
  ReadCut(m_szPath, section, "contents_" + std::to_string(line), buffer, static_cast<size_t>(size));
  return static_cast<int>(std::strlen(buffer));
}

void MakeContentFont(const WebcamLayout& layout, LOGFONT* font) {
  if (!font) return;
  *font = LOGFONT{};
  // GDI takes a positive height as the cell height, which includes internal leading, and a
  // negative one as the character height. The file's number is passed on with its sign.
  font->lfHeight = layout.fontHeight;
  font->lfWidth = layout.fontWidth;
  font->lfWeight = layout.fontWeight;
  font->lfCharSet = DEFAULT_CHARSET;
  font->lfOutPrecision = OUT_TT_PRECIS;
  font->lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font->lfQuality = PROOF_QUALITY;
  font->lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  CopyCut(font->lfFaceName, sizeof font->lfFaceName, layout.fontName);
}
