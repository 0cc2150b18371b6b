// _splitpath with the rules of the Windows C runtime.
#include <cstring>
#include <string_view>

#include "platform/files/file_api.h"

namespace {

// A part too long for its buffer is cut to room - 1 characters so that the terminator still fits;
// an empty part writes the terminator alone.
void CopyPart(std::string_view part, char* out, size_t room) {
  if (!out) return;
  const size_t n = part.size() < room ? part.size() : room - 1;
  if (n) std::memcpy(out, part.data(), n);
  out[n] = '\0';
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  std::string_view rest = path ? path : "";
  std::string_view drivePart;
  if (rest.size() >= 2 && rest[1] == ':') {
    drivePart = rest.substr(0, 2);
    rest.remove_prefix(2);
  }
  const size_t slash = rest.find_last_of("\\/");
  std::string_view dirPart = slash == std::string_view::npos ? std::string_view() : rest.substr(0, slash + 1);
  std::string_view name = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
  // Only the last component is searched, so a dot in a folder name starts no extension.
  // "C:\a.b\x.tar.gz" splits into "C:", "\a.b\", "x.tar" and ".gz"; the separator stays with the
  // folder and the dot with the extension.
  const size_t dot = name.find_last_of('.');
  std::string_view extPart = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  std::string_view namePart = dot == std::string_view::npos ? name : name.substr(0, dot);
  CopyPart(drivePart, drive, _MAX_DRIVE);
  CopyPart(dirPart, dir, _MAX_DIR);
  CopyPart(namePart, fname, _MAX_FNAME);
  CopyPart(extPart, ext, _MAX_EXT);
}
