// The wave sound device on the platform's scripted sound device: WAVE files
// played as one buffer with the owner told of the open and the end, the
// owner stopping playback from inside its notification, capture with
// sequence numbers, and damaged RIFF files.
#include "setup/system/wave_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/files/file_api.h"
#include "platform/sound/sound_device.h"
#include "platform/testing/eventually.h"
#include "platform/ui/queue/pump.h"

namespace corvane::system::testing {
namespace {

using dvr::sound::ScriptedDevice;

// Low byte first, as RIFF stores its numbers: 8000 is 0x1F40 and becomes the bytes 40 1F.
std::string Le16(unsigned v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// Builds a consistent PCM-style record from the four values: 2 channels of 16 bits at 16000 Hz
// give a block of 2 * 16 / 8 = 4 bytes and 64000 bytes per second. The size is free so that tests
// can make records that are too short or too long.
std::string FormatChunk(unsigned tag, unsigned channels, unsigned rate, unsigned bits, unsigned size = 16) {
  const unsigned align = channels * bits / 8;
  std::string body = Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
  // The fields fill exactly 16 bytes. A size of 14 cuts off the bits field, and a size above 16
  // puts 5A 5A where the extra-size field of a longer record sits.
  body.resize(size, '\x5A');  // beyond 16: extra bytes as a longer record carries them
  // An odd chunk is followed by one zero byte that its size does not count, so 41 bytes are
  // announced and 42 stored.
  return "fmt " + Le32(size) + body + (size % 2 ? std::string(1, '\0') : "");
}

// The size field holds the body's length without the pad byte: "abc" is written as size 3 followed
// by 4 bytes. A reader has to round up to find the next chunk.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + Le32(static_cast<std::uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// The RIFF size counts the four letters of the form and the chunks, but not the 8 bytes of "RIFF"
// and the size itself.
std::string Riff(const std::string& form, const std::string& chunks) {
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + form + chunks;
}

// A repeatable byte pattern. With an odd step all 256 values come up before it repeats, so lost,
// doubled or shifted bytes show in a comparison; step 5 starts 3, 8, 13.
std::string Samples(std::size_t n, int step) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i * step + 3);
  return s;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  char path[MAX_PATH];
  GetTempPath(MAX_PATH, path);
  std::string full = std::string(path) + name;
  // CREATE_ALWAYS empties a file left under the same name, so the cases that share a name do not
  // see each other's bytes.
  HANDLE f = CreateFile(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(f);
  return full;
}

// The owner window: records the notifications and, like the event action
// dialog, stops playback from inside the "buffer finished" one.
class Owner : public CWnd {
 public:
  // A real but never shown window, needed because the notification is a window message sent to a
  // handle. The device is kept by reference and has to outlive the owner.
  explicit Owner(CWaveDevice& device) : device_(device) {
    CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr);
  }
  ~Owner() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  std::vector<int> events;
  // Counted after StopPlayback has come back, so it proves that the stop returned from inside the
  // notification, which the event list alone would not.
  int stopsReturned = 0;

 protected:
  // Handles the notification on the thread that owns the window, while the sender waits for the
  // answer. Other messages go to the base class, which window creation depends on.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_NOTIFY) return CWnd::WindowProc(message, wParam, lParam);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    EXPECT_EQ(header->hwndFrom, m_hWnd);
    EXPECT_EQ(header->idFrom, 10000u);
    EXPECT_EQ(static_cast<int>(header->code), -552);
    // wParam carries a pointer to 32-bit values, and the event is the fifth of them, at byte
    // offset 16. The tests expect 0 for the open and 1 for the finished buffer.
    const int event = reinterpret_cast<const std::int32_t*>(wParam)[4];
    events.push_back(event);
    if (event == 1) {
      // The playback thread is still inside its send at this point, so a stop that simply waited
      // for that thread would never return.
      device_.StopPlayback();
      ++stopsReturned;
    }
    return 0;
  }

 private:
  CWaveDevice& device_;
};

// Puts a fresh scripted device in place of the real sound hardware for each test and takes it out
// afterwards. The shared pointer lets a test read what was played once the wave device has
// stopped.
struct WaveTest : ::testing::Test {
  void SetUp() override { dvr::sound::SetSoundDevice(sound); }
  void TearDown() override { dvr::sound::SetSoundDevice(nullptr); }
  // Handles this thread's messages until `done`, at most 10 s. The
  // condition changes inside a message sent from the playback thread,
  // which does not wake a pumping wait: it is looked at every millisecond.
  static bool PumpUntil(const std::function<bool()>& done) {
    const std::uint64_t deadline = dvr::clock::DeadlineAfter(10000);
    // The condition is tested before the deadline, so a result that is already there counts
    // however late it is looked at.
    while (!done()) {
      if (dvr::clock::MonotonicMs() >= deadline) return false;
      dvr::PumpFor(1);
    }
    return true;
  }
  std::shared_ptr<ScriptedDevice> sound = std::make_shared<ScriptedDevice>();
};

TEST_F(WaveTest, AWaveFilePlaysAsOneBufferAndTheOwnerStopsItFromItsNotification) {
  struct Case {
    unsigned channels, rate, bits;
    std::size_t bytes;
  };
  // The 4001 bytes make the data chunk odd, so the loaded length must leave out the pad byte. The
  // second case covers stereo and 16 bits.
  for (const Case c : {Case{1, 8000, 8, 4001}, Case{2, 16000, 16, 6400}}) {
    SCOPED_TRACE(c.bits);
    // A new scripted device for each case starts the played bytes and the count of opens from
    // nothing.
    sound = std::make_shared<ScriptedDevice>();
    dvr::sound::SetSoundDevice(sound);
    const std::string data = Samples(c.bytes, 5);
    const std::string path =
        WriteTemp("alarm.wav", Riff("WAVE", FormatChunk(1, c.channels, c.rate, c.bits) + Chunk("data", data)));
    CWaveDevice device;
    Owner owner(device);
    // The window is set before the device is opened; otherwise the open event expected first in
    // the list would have nobody to go to.
    device.SetNotifyWindow(owner.m_hWnd);
    ASSERT_TRUE(device.LoadWaveFile(path.c_str()));
    EXPECT_EQ(device.GetFormat().nChannels, c.channels);
    EXPECT_EQ(device.GetFormat().nSamplesPerSec, c.rate);
    EXPECT_EQ(device.GetFormat().wBitsPerSample, c.bits);
    EXPECT_EQ(device.GetLoadedSound().dwBufferLength, c.bytes);
    ASSERT_TRUE(device.OpenPlayback(2000, 8));
    ASSERT_TRUE(device.PlayLoadedSound());
    ASSERT_TRUE(PumpUntil([&] { return owner.stopsReturned == 1; }));
    EXPECT_EQ(owner.events, (std::vector<int>{0, 1}));
    // The stop made inside the notification also let go of the loaded sound, which is why playing
    // it again fails at the end of the case.
    EXPECT_FALSE(device.IsSoundHeld());
    const std::vector<BYTE> played = sound->Played();
    EXPECT_EQ(std::string(played.begin(), played.end()), data);
    EXPECT_EQ(sound->OutputOpens(), 1);
    EXPECT_FALSE(device.PlayLoadedSound());
  }
}

TEST_F(WaveTest, PlayingNeedsAnOpenDeviceAndStopsMayComeAnyTime) {
  CWaveDevice device;
  WAVEHDR header{};
  char bytes[16] = {};
  header.lpData = bytes;
  header.dwBufferLength = sizeof bytes;
  EXPECT_FALSE(device.PlayBuffer(&header));
  EXPECT_FALSE(device.PlayLoadedSound());
  device.StopPlayback();
  device.StopPlayback();
  device.StopCapture();
  device.StopCapture();
  const std::string path = WriteTemp("s.wav", Riff("WAVE", FormatChunk(1, 1, 8000, 8) + Chunk("data", "abcd")));
  ASSERT_TRUE(device.LoadWaveFile(path.c_str()));
  ASSERT_TRUE(device.LoadWaveFile(path.c_str()));  // the first sound is released
  // Stopping releases a loaded sound even though no playback was opened. Neither loading nor
  // stopping opens the output, as the count of 0 below shows.
  device.StopPlayback();
  EXPECT_FALSE(device.IsSoundHeld());
  EXPECT_EQ(sound->OutputOpens(), 0);

  // The caller's buffer stays the caller's: the device plays its own copy.
  // A second open replaces the first device and thread.
  ASSERT_TRUE(device.OpenPlayback(2000, 0));
  ASSERT_TRUE(device.OpenPlayback(2000, 0));
  EXPECT_EQ(sound->OutputOpens(), 2);
  std::memcpy(bytes, "0123456789ABCDEF", 16);
  ASSERT_TRUE(device.PlayBuffer(&header));
  // Overwrites the caller's memory right after the call returns. A device that still read from it
  // would play "x" instead of the digits.
  std::memset(bytes, 'x', sizeof bytes);
  ASSERT_TRUE(sound->WaitForPlayed(16, 10000));
  const std::vector<BYTE> played = sound->Played();
  EXPECT_EQ(std::string(played.begin(), played.end()), "0123456789ABCDEF");
  device.StopPlayback();
}

// A capture device that queues each buffer again, as a continuous capture
// would, and keeps what it was handed.
class Recorder : public CWaveDevice {
 public:
  std::mutex lock;
  std::vector<int> sequences;
  std::string bytes;
  BOOL OnCaptureData(LPWAVEHDR header, int sequence) override {
    {
      // The callback runs on the capture thread while the test thread asks for the count, so both
      // lists are touched under the lock.
      std::lock_guard guard(lock);
      sequences.push_back(sequence);
      bytes.append(header->lpData, header->dwBytesRecorded);
    }
    // The buffer goes back only after its bytes were copied, since the driver may fill it again at
    // once. A header has to be prepared before it can be added.
    waveInPrepareHeader(GetCaptureHandle(), header, sizeof(WAVEHDR));
    waveInAddBuffer(GetCaptureHandle(), header, sizeof(WAVEHDR));
    return TRUE;
  }
  std::size_t Delivered() {
    std::lock_guard guard(lock);
    return sequences.size();
  }
};

TEST_F(WaveTest, CaptureDeliversNumberedBuffersUntilItIsStopping) {
  const std::string input = Samples(300, 7);
  std::vector<int> sequences;
  std::string bytes;
  {
    Recorder recorder;
    EXPECT_FALSE(recorder.StartCapture(3));  // not open
    ASSERT_TRUE(recorder.OpenCapture(100, 1, 8, 8000));
    EXPECT_EQ(recorder.GetFormat().nBlockAlign, 1);
    EXPECT_EQ(recorder.GetFormat().nAvgBytesPerSec, 8000u);
    // Two buffers of 100 bytes for 300 bytes of input: the third delivery can happen only because
    // the recorder queues its buffers again.
    ASSERT_TRUE(recorder.StartCapture(2));
    sound->AddInput(std::vector<BYTE>(input.begin(), input.end()));
    ASSERT_TRUE(dvr::testing::Eventually([&] { return recorder.Delivered() == 3; }));
    // From here on filled buffers no longer reach OnCaptureData, so the 0x11 bytes added next must
    // not appear in the result.
    recorder.SetCaptureStopping();
    sound->AddInput(std::vector<BYTE>(250, 0x11));
    // The two queued buffers take 200 of the 250 bytes, which leaves 50. Waiting for that shows
    // buffers were filled after the stopping mark.
    ASSERT_TRUE(dvr::testing::Eventually([&] { return sound->InputLeft() <= 50; }));
    recorder.StopCapture();
    recorder.StopCapture();
    sequences = recorder.sequences;
    bytes = recorder.bytes;
  }  // the destructor joins the capture thread: every buffer it got was handled
  EXPECT_EQ(sequences, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(bytes, input);
}

TEST_F(WaveTest, DamagedFilesLoadNothingAndGoodOnesLoadExactly) {
  const std::string data = Samples(10, 3);
  const std::string fmt8 = FormatChunk(1, 1, 8000, 8);
  struct Case {
    const char* name;
    std::string file;
    bool loads;
    std::string sound;  // the data expected when it loads
  };
  // Each failing file has one thing wrong, such as a data chunk that announces 5000 bytes and
  // holds 10, or a file cut to the 12 bytes of RIFF, size and form. In the pad-byte case "abc",
  // "x" and "12345" are all odd, so a reader that forgets a pad byte misses the next chunk.
  const Case cases[] = {
      {"not RIFF", "RIFX" + Riff("WAVE", fmt8 + Chunk("data", data)).substr(4), false, ""},
      {"no WAVE form", Riff("AVI ", fmt8 + Chunk("data", data)), false, ""},
      {"no fmt chunk", Riff("WAVE", Chunk("data", data)), false, ""},
      {"no data chunk", Riff("WAVE", fmt8), false, ""},
      {"data beyond the file", Riff("WAVE", fmt8 + "data" + Le32(5000) + data), false, ""},
      {"a zero-length data chunk", Riff("WAVE", fmt8 + Chunk("data", "")), false, ""},
      {"a format of 14 bytes", Riff("WAVE", FormatChunk(1, 1, 8000, 8, 14) + Chunk("data", data)), false, ""},
      {"not PCM", Riff("WAVE", FormatChunk(3, 1, 8000, 32) + Chunk("data", data)), false, ""},
      {"24 bits", Riff("WAVE", FormatChunk(1, 1, 8000, 24) + Chunk("data", data)), false, ""},
      {"cut after the header", Riff("WAVE", fmt8 + Chunk("data", data)).substr(0, 12), false, ""},
      {"empty", "", false, ""},
      {"odd chunks with their pad bytes",
       Riff("WAVE", Chunk("LIST", "abc") + fmt8 + Chunk("junk", "x") + Chunk("data", "12345")), true, "12345"},
      {"a format longer than the record", Riff("WAVE", FormatChunk(1, 1, 8000, 8, 41) + Chunk("data", data)), true,
       data},
      {"a 16-byte format", Riff("WAVE", fmt8 + Chunk("data", data)), true, data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWaveDevice device;
    const std::string path = WriteTemp("case.wav", c.file);
    ASSERT_EQ(device.LoadWaveFile(path.c_str()), c.loads ? TRUE : FALSE);
    EXPECT_EQ(device.IsSoundHeld(), c.loads ? TRUE : FALSE);
    if (!c.loads) {
      EXPECT_FALSE(device.PlayLoadedSound());
      // Even the files that announce 24 or 32 bits leave the new device's 8 bits alone: a format
      // is taken over only when the whole load succeeds.
      EXPECT_EQ(device.GetFormat().wBitsPerSample, 8);  // the format stays
      continue;
    }
    const WAVEHDR& sound = device.GetLoadedSound();
    // Built with an explicit length because sample data is not a terminated string.
    EXPECT_EQ(std::string(sound.lpData, sound.dwBufferLength), c.sound);
    EXPECT_EQ(sound.dwBytesRecorded, sound.dwBufferLength);
    EXPECT_EQ(device.GetFormat().nSamplesPerSec, 8000u);
    // The long record's extra-size field comes from the 5A filler behind the first 16 bytes; a
    // 16-byte record has no such field and must give 0.
    EXPECT_EQ(device.GetFormat().cbSize, c.name == std::string("a format longer than the record") ? 0x5A5A : 0);
  }
  EXPECT_FALSE(CWaveDevice().LoadWaveFile("C:\\no such.wav"));
}

}  // namespace
}  // namespace corvane::system::testing
