// The settings model on a full-size settings file: the SYSTEM section with
// its lists and event sections, plus 32 cameras' worth of camera, event and
// sensor sections (about 120 KB), as a recorder with every channel in use
// carries it. Goal: SaveCamera for all 32 cameras under 1 s.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/host_path.h"
#include "setup/core/settings/config_data.h"

namespace {

// Appends one section to `out`: a header, then `keys` numbered lines whose values are derived from
// the index, so every run gets the same text. Key 28, for example, gets 28 * 37 % 1000 = 36. With
// `keys` at 0 only the header is written.
void Section(std::string& out, const std::string& name, int keys, const char* prefix) {
  out += "[" + name + "]\n";
  for (int k = 0; k < keys; ++k) out += std::string(prefix) + std::to_string(k) + "=" + std::to_string(k * 37 % 1000) + "\n";
}

std::string FullSizeFile() {
  std::string t = "[SYSTEM]\nBD_CHANNEL=32\nSensorCount=32\nRelayCount=8\nRelayExCount=8\nUseEmail=1\n"
                  "DiskWarning_Use=1\nAutoShutDown=1\nAutoShutDown_Time=1,6,30,3,22,0,5,23,15\n"
                  "DATEWARNING_Event=1\nStartup_Event=1\nDiskWarningEvent=1\nUSE_FTP=1\n"
                  "Set1=qvcvkkv\nSet2=ts2*26\nService_ID=065053082105062068071\n"
                  "LogOption=1,2,3,4,5,6,7\nDVR_NAME=Bench recorder\n";
  // Sixteen lists, as many as RelayCount and RelayExCount above add up to, each of 24 values.
  for (int r = 1; r <= 16; ++r) t += "SCHRELAY_" + std::to_string(r) + "=1,1,1,1,1,1,0,0,0,0,0,0,1,1,1,1,1,1,0,0,0,0,0,0\n";
  t += "[PREVENTIP]\nUSE=1\nCOUNT=40\n";
  // The loop bound has to agree with COUNT in the section header, as the one for the IP and PORT
  // pairs has to agree with COUNTCMSEX.
  for (int i = 1; i <= 40; ++i) t += "DATA_" + std::to_string(i) + "=192.168.1." + std::to_string(i) + "\n";
  t += "[CMS]\nUSECMS=1\n[CMSNETSETTING]\nCOUNTCMSEX=4\n";
  for (int i = 1; i <= 4; ++i) t += "IP" + std::to_string(i) + "=10.0.0." + std::to_string(i) + "\nPORT" + std::to_string(i) + "=5100\n";
  // One body shared by 67 event sections: three system ones, and motion and loss for each of 32
  // cameras. It ends in a newline so that the next header starts on its own line.
  const char* event = "UseSchedule=1\nAction=25\nUsePCSpeaker=1\nDwellTime=5000\nPopupPos=10, 20\nRelayValue=1\n"
                      "RelayDelay=5000\nUseEmail=1\nAttachImage=1\nSendInterval=60000\nSubject=Event\n"
                      "Body=Event on the recorder\nUsePhone=0\nUsePreset=1\nPreset1=1,2\nPreset2=3,4\nUploadFTP=1\nFTP_DURATION=5\n";
  for (const char* name : {"EVENT_DISK", "EVENT_STARTUP", "EVENT_DISK_WARNING"}) t += std::string("[") + name + "]\n" + event;
  for (int c = 1; c <= 32; ++c) {
    std::string n = std::to_string(c);
    Section(t, "Camera" + n, 170, "CAMERA_KEY_");
    t += std::string("[EVENT_MOTION") + n + "]\n" + event;
    t += std::string("[EVENT_LOSS") + n + "]\n" + event;
    Section(t, "Sensor" + n, 12, "SENSOR_KEY_");
  }
  return t;
}

class SettingsFile : public benchmark::Fixture {
 public:
  void SetUp(const benchmark::State&) override {
    // The library calls SetUp before every run, including the trial runs that settle the iteration
    // count. The file is written only once, so later runs of the save benchmarks start from what
    // earlier ones left.
    if (!root_.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "dvr-bench-XXXXXX").string();
    // mkdtemp fills in the X's in place, so it needs the string's own writable buffer.
    root_ = mkdtemp(pattern.data());
    setenv("DVR_ROOT", root_.c_str(), 1);
    std::filesystem::path host;
    dvr::HostPath("C:\\Windows\\Tobrin.dat", &host);
    std::filesystem::create_directories(host.parent_path());
    std::string text = FullSizeFile();
    // The temporary stream closes at the end of this statement, so the text is flushed before a
    // model reads it.
    std::ofstream(host, std::ios::binary) << text;
    size_ = text.size();
  }
  ~SettingsFile() override {
    // The path is still empty when a filter kept this benchmark from running.
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

 protected:
  // `model` with the whole file read.
  static void LoadInto(CConfigData& model) {
    model.Init("Tobrin.dat", FALSE);
    model.LoadAll();
  }

  std::string root_;
  std::size_t size_ = 0;
};

BENCHMARK_DEFINE_F(SettingsFile, LoadAll)(benchmark::State& state) {
  for (auto _ : state) {
    // Built inside the loop, so constructing and destroying the model count towards the time.
    CConfigData model;
    LoadInto(model);
    benchmark::DoNotOptimize(model.GetSystemData());
  }
  state.counters["file_bytes"] = static_cast<double>(size_);
}
BENCHMARK_REGISTER_F(SettingsFile, LoadAll)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(SettingsFile, SaveSystem)(benchmark::State& state) {
  CConfigData model;
  LoadInto(model);
  for (auto _ : state) benchmark::DoNotOptimize(model.SaveSystem());
  state.counters["file_bytes"] = static_cast<double>(size_);
}
BENCHMARK_REGISTER_F(SettingsFile, SaveSystem)->Unit(benchmark::kMillisecond);

// The camera page's Apply: every camera saved, one of its values changed
// (about 7,000 key writes in all, each camera one replacement of the file).
BENCHMARK_DEFINE_F(SettingsFile, SaveCamera32)(benchmark::State& state) {
  CConfigData model;
  LoadInto(model);
  int round = 0;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 32; ++i) {
      // Alternates 101, 100, 101, so within a run each pass stores a value other than the last
      // pass's.
      model.GetCameraData()[i].Bright = 100 + round % 2;
      benchmark::DoNotOptimize(model.SaveCamera(i));
    }
  }
  state.counters["file_bytes"] = static_cast<double>(size_);
}
BENCHMARK_REGISTER_F(SettingsFile, SaveCamera32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
