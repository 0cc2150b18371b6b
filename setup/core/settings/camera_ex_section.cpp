// The one reader and the key-wise writers of a camera's CameraEx section.
#include "setup/core/settings/camera_ex_section.h"

#include <cstdio>
#include <utility>

#include "setup/core/settings/profile_io.h"

namespace corvane {
namespace {

// Reads and writes one camera's CameraEx section in a profile file. The constructor turns the
// 0-based index into the section name, and the object then holds just that name, the index and the
// path, never file contents. A read therefore sees what was saved between two calls. Single texts
// go straight to the Windows profile call, while ShareAddress puts its writes for the other
// cameras inside one SaveSession.
constexpr char kExAddressKey[] = "KEY1";
constexpr char kExUserKey[] = "KEY7";
constexpr char kExPasswordKey[] = "KEY8";
constexpr char kExRemoteCameraKey[] = "KEY11";
constexpr char kExConnectModeKey[] = "CONNECT_MODE";
constexpr char kExOutputFormatKey[] = "OUTPUT_FORMAT";

std::string ExSectionName(int index) { return "CameraEx" + std::to_string(index + 1); }

}  // namespace

CameraExSection::CameraExSection(std::string path, int index)
    : path_(std::move(path)), index_(index), section_(ExSectionName(index)) {}

std::string CameraExSection::Text(const char* key, const char* def, std::size_t limit) const {
  return ini::Profile(path_).String(section_.c_str(), key, def, limit);
}

void CameraExSection::LoadRecord(CAMERAEXREC& r, const Load& how) const {
  const ini::Profile f(path_);
  const char* s = section_.c_str();
  f.Field(s, kExAddressKey, "", r.KEY1);
  f.Field(s, kExUserKey, "", r.KEY7);
  f.Field(s, kExPasswordKey, "", r.KEY8);
  r.KEY2 = f.Int(s, "KEY2", 0);
  r.KEY3 = f.Int(s, "KEY3", 0);
  r.KEY4 = f.Int(s, "KEY4", 0);
  r.KEY5 = f.Int(s, "KEY5", 0);
  r.KEY6 = f.Int(s, "KEY6", 0);
  r.Cel_PosPort = f.Int(s, "Cel_PosPort", 0);
  r.Cel_PTZPort = f.Int(s, "Cel_PTZPort", 0);
  r.AUDIO = f.Int(s, "AUDIO", 0);
  // With audioSource false these three fields are not touched, so the caller has to have filled
  // them before the load.
  if (how.audioSource) {
    r.Audio_Method = f.Int(s, "Audio_Method", 0);
    r.Audio_Type = f.Int(s, "Audio_Type", 0);
    r.Audio_Index = f.Int(s, "Audio_Index", 0);
  }
  r.CONNECT_MODE = f.Int(s, kExConnectModeKey, 0);
  r.OUTPUT_FORMAT = f.Int(s, kExOutputFormatKey, how.outputFormatDefault);
}

std::string CameraExSection::Address() const { return Text(kExAddressKey, ""); }
std::string CameraExSection::User() const { return Text(kExUserKey, ""); }
std::string CameraExSection::Password() const { return Text(kExPasswordKey, ""); }
int CameraExSection::RemoteCamera() const { return ini::Profile(path_).Int(section_.c_str(), kExRemoteCameraKey, 0); }
int CameraExSection::ConnectMode() const { return ini::Profile(path_).Int(section_.c_str(), kExConnectModeKey, 0); }
// Just emptiness counts, so a short limit is enough: a stored "0" gives one character and TRUE, a
// missing or blank key gives FALSE.
bool CameraExSection::HasOutputFormat() const { return !Text(kExOutputFormatKey, "", 8).empty(); }

// A null text removes the key and a null key removes the whole section, as
// WritePrivateProfileString defines it.
BOOL CameraExSection::PutText(const char* key, const char* text) const {
  return WritePrivateProfileString(section_.c_str(), key, text, path_.c_str()) ? TRUE : FALSE;
}

// Both values come from the arguments, not from this camera's section in the file.
BOOL CameraExSection::ShareAddress(int count, const std::string& address, int connectMode) const {
  ini::SaveSession save(path_);
  if (!save.ready()) return FALSE;
  const ini::Profile f(path_);
  for (int i = 0; i < count; ++i) {
    // With index_ 1 and count 4 the loop writes CameraEx1, CameraEx3 and CameraEx4.
    if (i == index_) continue;
    const std::string other = ExSectionName(i);
    f.PutText(other.c_str(), kExAddressKey, address);
    f.PutInt(other.c_str(), kExConnectModeKey, connectMode);
  }
  return save.Commit();
}

}  // namespace corvane
