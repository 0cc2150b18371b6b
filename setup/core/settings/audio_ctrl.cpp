// AudioCtrl.ini: the audio-input choice kept beside the settings file.
#include <cstdlib>
#include <string>

#include "setup/core/settings/config_data.h"
#include "setup/core/settings/profile_io.h"

namespace {

constexpr const char* kSection = "SOUND_IN";
// The order is that of the three array elements in LoadAudioCtrl and SaveAudioCtrl; changing it
// swaps the values.
constexpr const char* kKeys[3] = {"NUMOFDEVICE", "IDS_00", "IDS_01"};

// Drive and folder of the settings file, then the file name.
std::string AudioCtrlPath(const std::string& settingsPath) {
  // "C:\Windows\Tobrin.dat" gives the folder "C:\Windows\", with its separator.
  std::string::size_type cut = settingsPath.find_last_of("\\/");
  std::string folder;
  if (cut != std::string::npos) {
    folder = settingsPath.substr(0, cut + 1);
  } else if (settingsPath.size() >= 2 && settingsPath[1] == ':') {
    // "D:set.dat" has a drive but no folder and gives "D:AudioCtrl.ini".
    folder = settingsPath.substr(0, 2);
  }
  return folder + "AudioCtrl.ini";
}

}  // namespace

void CConfigData::LoadAudioCtrl(int out[3]) {
  if (m_strPath.empty() || !out) return;
  const std::string path = AudioCtrlPath(m_strPath);
  corvane::ini::Profile file(path);
  // A missing key reads as empty text, which atoi turns into 0.
  for (int i = 0; i < 3; ++i) out[i] = std::atoi(file.String(kSection, kKeys[i], "", 51).c_str());
}

BOOL CConfigData::SaveAudioCtrl(const int in[3]) {
  if (m_strPath.empty() || !in) return FALSE;
  const std::string path = AudioCtrlPath(m_strPath);
  corvane::ini::SaveSession save(path);
  // Nothing is written unless the session is ready.
  if (!save.ready()) return FALSE;
  corvane::ini::Profile file(path);
  for (int i = 0; i < 3; ++i) file.PutInt(kSection, kKeys[i], in[i]);
  return save.Commit();
}
