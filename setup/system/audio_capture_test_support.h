// Test support: an ALSA configuration of the test's own with the PCMs it
// names, so the capture enumeration runs on real ALSA without a sound card.
#pragma once

#include <alsa/asoundlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace corvane::system::testing {

struct AlsaPcm {
  std::string name;
  std::string description;  // "": the hint has no description
  std::string direction;    // "Input", "Output", or "" for both ways
};

// Writes the configuration and makes ALSA read it, and only it, from now
// on; the file goes when the object does.
class AlsaPcms {
 public:
  explicit AlsaPcms(const std::vector<AlsaPcm>& pcms)
      : path_(std::filesystem::temp_directory_path() / ("corvane_alsa_" + std::to_string(::getpid()) + ".conf")) {
    std::ofstream file(path_);
    for (const AlsaPcm& pcm : pcms) {
      file << "pcm." << pcm.name << " {\n  type null\n  hint {\n    show on\n";
      std::string description = pcm.description;
      if (!pcm.direction.empty()) description += "|IOID" + pcm.direction;
      if (!description.empty()) file << "    description \"" << description << "\"\n";
      file << "  }\n}\n";
    }
    file.close();
    ::setenv("ALSA_CONFIG_PATH", path_.c_str(), 1);
    snd_config_update_free_global();
  }
  ~AlsaPcms() {
    ::unsetenv("ALSA_CONFIG_PATH");
    snd_config_update_free_global();
    std::filesystem::remove(path_);
  }

 private:
  std::filesystem::path path_;
};

}  // namespace corvane::system::testing
