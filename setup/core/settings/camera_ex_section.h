// The CameraEx section of one camera (CameraEx<n>, n from 1): what an IP or
// network camera needs beyond its Camera section. Every reader of the
// section goes through this one class, so a key or its default is named
// once.
//
// Texts are read up to 255 characters; a record field takes what fits.
//
// Errors: a missing file, section or key yields the key's default; the
// writers tell whether the file took the write.
//
// Threads: any; each call opens the file anew.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/wintypes.h"
#include "setup/core/settings/camera_record.h"

namespace corvane {

class CameraExSection {
 public:
  // `index` is the 0-based camera; `path` the settings file (a bare name is
  // looked up in the Windows directory).
  CameraExSection(std::string path, int index);

  static constexpr std::size_t kTextLimit = 256;

  // What a load of the record leaves as it is in the record.
  struct Load {
    // The audio source keys (Audio_Method, Audio_Type, Audio_Index): the IP
    // camera page never writes them, so its reload keeps the page's own.
    bool audioSource = true;
    // OUTPUT_FORMAT of a file that holds none: the IP library's default
    // codec stands in for a choice never stored.
    int outputFormatDefault = 0;
  };
  void LoadRecord(CAMERAEXREC& record, const Load& how) const;

  // The network camera's keys: KEY1 its address, KEY7 and KEY8 the login,
  // KEY11 the recorder's camera number (1-based, 0 none).
  std::string Address() const;
  std::string User() const;
  std::string Password() const;
  int RemoteCamera() const;
  int ConnectMode() const;
  // TRUE when the file holds an OUTPUT_FORMAT that is not empty.
  bool HasOutputFormat() const;

  // Any key of the section, for the IP camera page's layouts, whose keys
  // come from the layout file.
  // At most limit-1 characters.
  std::string Text(const char* key, const char* def, std::size_t limit = kTextLimit) const;
  BOOL PutText(const char* key, const char* text) const;

  // Copies KEY1 and CONNECT_MODE of this camera to cameras 0..count-1 but
  // this one, replacing the file once; FALSE, with nothing written, when
  // the file could not be locked, read or replaced.
  BOOL ShareAddress(int count, const std::string& address, int connectMode) const;

 private:
  std::string path_;
  int index_;
  std::string section_;
};

}  // namespace corvane
