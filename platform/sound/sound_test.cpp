/*
 * Drives the wave, beep and mmio calls from the outside and checks results, posted messages and
 * bytes. Most wave tests run on a scripted device, whose input and played bytes are known exactly;
 * the pacing test uses the null device on a virtual clock that moves when told to. Messages go to
 * the test's own thread, so leftovers are drained before a test opens a handle and expects
 * messages. The mmio tests write real files to the temporary folder and compare them byte by byte,
 * or build files by hand and read them back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/sound/message_beep.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/files/file_api.h"
#include "platform/kernel/thread.h"
#include "platform/sound/mmsystem.h"
#include "platform/sound/sound_device.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/queue/pump.h"
#include "platform/testing/eventually.h"

namespace {

using dvr::sound::ScriptedDevice;

// Mono PCM at 8,000 samples a second with the derived fields kept consistent: 16 bits gives a
// block of 2 bytes and 16,000 bytes a second. For 12 bits the division gives 1, which is fine for
// a format meant to be refused.
WAVEFORMATEX Format(WORD bits) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = 1;
  f.nSamplesPerSec = 8000;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(bits / 8);
  f.nAvgBytesPerSec = 8000u * f.nBlockAlign;
  return f;
}

// Takes the next message posted to this thread; false after 10 s.
bool NextMessage(MSG* msg) {
  std::uint64_t deadline = dvr::clock::DeadlineAfter(10000);
  while (!PeekMessage(msg, HWND(), 0, 0, PM_REMOVE)) {
    if (dvr::clock::MonotonicMs() >= deadline) return false;
    // Waits in slices of at most 100 ms, so the deadline is looked at again even if no message
    // arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLPOSTMESSAGE);
  }
  return true;
}

struct ScriptedFixture : ::testing::Test {
  void SetUp() override {
    MSG m;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
    }  // this thread gets its queue, empty of what earlier tests left
    // The device choice applies to handles opened afterwards, so it has to be set before the test
    // body opens one.
    dvr::sound::SetSoundDevice(device);
  }
  void TearDown() override { dvr::sound::SetSoundDevice(nullptr); }
  std::shared_ptr<ScriptedDevice> device = std::make_shared<ScriptedDevice>();
};

// Bytes rise by 7 and wrap at 256, repeating only after 256 bytes, so a shifted or swapped piece
// shows up in a comparison. A start of 5 gives 5, 12, 19 and so on, which sets a second buffer
// apart from the first.
std::vector<BYTE> Ramp(std::size_t n, int start = 0) {
  std::vector<BYTE> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<BYTE>(start + static_cast<int>(i) * 7);
  return v;
}

TEST_F(ScriptedFixture, PlaybackPlaysBuffersInOrderAndAnnouncesEachToTheThread) {
  WAVEFORMATEX f = Format(16);
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f, GetCurrentThreadId(), 0, CALLBACK_THREAD), MMSYSERR_NOERROR);
  MSG m;
  ASSERT_TRUE(NextMessage(&m));
  EXPECT_EQ(m.message, static_cast<UINT>(MM_WOM_OPEN));

  std::vector<BYTE> a = Ramp(300), b = Ramp(200, 5);
  WAVEHDR ha{}, hb{};
  ha.lpData = reinterpret_cast<LPSTR>(a.data());
  ha.dwBufferLength = 300;
  hb.lpData = reinterpret_cast<LPSTR>(b.data());
  hb.dwBufferLength = 200;
  // An unprepared header must be refused without being queued; otherwise its 300 bytes would turn
  // up twice in the Played check below.
  EXPECT_EQ(waveOutWrite(out, &ha, sizeof ha), WAVERR_UNPREPARED);
  ASSERT_EQ(waveOutPrepareHeader(out, &ha, sizeof ha), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutPrepareHeader(out, &hb, sizeof hb), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(out, &ha, sizeof ha), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(out, &hb, sizeof hb), MMSYSERR_NOERROR);

  // Done messages must come in queue order, each carrying the output handle and its own header.
  // Unprepare succeeding straight away shows that a header is already out of the queue when its
  // message arrives.
  for (WAVEHDR* want : {&ha, &hb}) {
    ASSERT_TRUE(NextMessage(&m));
    EXPECT_EQ(m.message, static_cast<UINT>(MM_WOM_DONE));
    EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(out));
    EXPECT_EQ(reinterpret_cast<WAVEHDR*>(m.lParam), want);
    EXPECT_TRUE(want->dwFlags & WHDR_DONE);
    EXPECT_EQ(waveOutUnprepareHeader(out, want, sizeof *want), MMSYSERR_NOERROR);
  }
  std::vector<BYTE> both = a;
  both.insert(both.end(), b.begin(), b.end());
  // Both headers are done by now, so all 500 bytes have reached the device and no wait is needed.
  EXPECT_EQ(device->Played(), both);
  ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  ASSERT_TRUE(NextMessage(&m));
  EXPECT_EQ(m.message, static_cast<UINT>(MM_WOM_CLOSE));
}

// Feeds 250 input bytes into three buffers of 100: two come back full, and the third holds 50
// until recording is stopped.
TEST_F(ScriptedFixture, CaptureFillsBuffersFromTheInputAndStopReturnsThePartOne) {
  WAVEFORMATEX f = Format(8);
  HWAVEIN in = nullptr;
  ASSERT_EQ(waveInOpen(&in, WAVE_MAPPER, &f, GetCurrentThreadId(), 0, CALLBACK_THREAD), MMSYSERR_NOERROR);
  MSG m;
  ASSERT_TRUE(NextMessage(&m));
  EXPECT_EQ(m.message, static_cast<UINT>(MM_WIM_OPEN));

  std::vector<std::vector<BYTE>> data(3, std::vector<BYTE>(100));
  WAVEHDR h[3] = {};
  for (int i = 0; i < 3; ++i) {
    h[i].lpData = reinterpret_cast<LPSTR>(data[i].data());
    h[i].dwBufferLength = 100;
    ASSERT_EQ(waveInPrepareHeader(in, &h[i], sizeof h[i]), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &h[i], sizeof h[i]), MMSYSERR_NOERROR);
  }
  std::vector<BYTE> input = Ramp(250);
  // Adding input before the start loses nothing, because the scripted device keeps it until a
  // stream reads it.
  device->AddInput(input);
  ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(NextMessage(&m));
    EXPECT_EQ(m.message, static_cast<UINT>(MM_WIM_DATA));
    ASSERT_EQ(reinterpret_cast<WAVEHDR*>(m.lParam), &h[i]);
    EXPECT_EQ(h[i].dwBytesRecorded, 100u);
    EXPECT_EQ(data[i], std::vector<BYTE>(input.begin() + i * 100, input.begin() + i * 100 + 100));
  }
  // The third header is still queued, so neither it nor the handle can be released yet.
  EXPECT_EQ(waveInUnprepareHeader(in, &h[2], sizeof h[2]), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveInClose(in), WAVERR_STILLPLAYING);
  // The third buffer waits for input; a stop hands it back with its 50 bytes.
  ASSERT_TRUE(dvr::PumpUntil([&] { return device->InputLeft() == 0; }, dvr::clock::DeadlineAfter(10000)) ==
              dvr::PumpResult::kDone);
  // Stopping waits until the device has no input left; an earlier stop could hand the third buffer
  // back with fewer than 50 bytes.
  ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);
  ASSERT_TRUE(NextMessage(&m));
  ASSERT_EQ(reinterpret_cast<WAVEHDR*>(m.lParam), &h[2]);
  EXPECT_EQ(h[2].dwBytesRecorded, 50u);
  EXPECT_EQ(std::memcmp(data[2].data(), input.data() + 200, 50), 0);
  ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
}

// A beep is a short tone queued without waiting for it; one asked for
// while the last still plays is counted but not queued again.
TEST_F(ScriptedFixture, MessageBeepQueuesOneToneAndCountsEachCall) {
  // The count carries over from earlier beeps, so the test compares against a baseline instead of
  // expecting 2.
  const int before = dvr::sound::MessageBeepCount();
  EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
  EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
  EXPECT_EQ(dvr::sound::MessageBeepCount(), before + 2);
  ASSERT_TRUE(device->WaitForPlayed(1920, 5000));
  const std::vector<BYTE> played = device->Played();
  // Accepts 1,920 or 3,840 bytes alike: if the first tone had ended before the second call, a
  // second whole tone would be correct too. A partial tone would fail.
  EXPECT_EQ(played.size() % 1920, 0u);
  // Rules out a tone made up entirely of zero bytes, which would be silence in 16-bit samples.
  EXPECT_NE(std::count(played.begin(), played.end(), 0), static_cast<long>(played.size()));
}

TEST(WaveErrors, BadCallsFailWithTheirCodesAndTexts) {
  WAVEFORMATEX f = Format(16);
  f.wFormatTag = 17;
  HWAVEIN in = nullptr;
  EXPECT_EQ(waveInOpen(&in, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
  // Rebuilt from scratch to restore the PCM tag, so that the 12-bit sample size alone causes the
  // refusal.
  f = Format(12);
  EXPECT_EQ(waveInOpen(&in, WAVE_MAPPER, &f, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
  f = Format(16);
  // The format is valid again here, which leaves the device number as the reason for failure:
  // WAVE_MAPPER and 0 are the accepted ones.
  EXPECT_EQ(waveInOpen(&in, 3, &f, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveInStart(reinterpret_cast<HWAVEIN>(1)), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(waveOutClose(nullptr), MMSYSERR_INVALHANDLE);

  char text[MAXERRORLENGTH];
  EXPECT_EQ(waveInGetErrorText(WAVERR_BADFORMAT, text, sizeof text), MMSYSERR_NOERROR);
  EXPECT_NE(std::string(text).find("format"), std::string::npos);
  // Eight bytes leave room for 7 characters and the terminator, so a longer text has to be
  // shortened.
  char small[8];
  EXPECT_EQ(waveOutGetErrorText(MMSYSERR_ALLOCATED, small, sizeof small), MMSYSERR_NOERROR);
  EXPECT_EQ(std::strlen(small), 7u);  // cut to the buffer, terminated

  WAVEINCAPS caps{};
  EXPECT_EQ(waveInGetNumDevs(), 1u);
  EXPECT_EQ(waveInGetDevCaps(0, &caps, sizeof caps), MMSYSERR_NOERROR);
  EXPECT_GT(std::strlen(caps.szPname), 0u);
  // With one device the valid index is 0, making 1 the first bad one.
  EXPECT_EQ(waveInGetDevCaps(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
}

// The null device keeps the pace of the format: on virtual time a buffer of
// 100 ms is not done before the clock moved 100 ms.
TEST(NullDevice, PlaysAtTheRateOfTheFormat) {
  dvr::sound::SetSoundDevice(dvr::sound::MakeNullDevice());
  MSG m;
  while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
  }  // what earlier tests left
  // Must come before the open: the null stream takes its start time from this clock when it is
  // constructed, and a real start time would not fit the virtual deadlines.
  dvr::clock::UseVirtualTime(0);
  WAVEFORMATEX f = Format(16);
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, WAVE_MAPPER, &f, GetCurrentThreadId(), 0, CALLBACK_THREAD), MMSYSERR_NOERROR);
  ASSERT_TRUE(NextMessage(&m));  // MM_WOM_OPEN
  // At 16,000 bytes a second, 1,600 bytes take 1600 * 1000 / 16000 = 100 ms.
  std::vector<BYTE> pcm(1600);   // 100 ms
  WAVEHDR h{};
  h.lpData = reinterpret_cast<LPSTR>(pcm.data());
  h.dwBufferLength = 1600;
  waveOutPrepareHeader(out, &h, sizeof h);
  waveOutWrite(out, &h, sizeof h);
  // Waits here run on real time: the virtual clock stands still.
  auto real_wait = [](const std::function<bool()>& done) { return dvr::testing::Eventually(done); };
  // The device thread sleeps on its deadline 100 ms ahead.
  std::uint64_t start = dvr::clock::MonotonicMs();
  // Seeing this deadline proves that the device thread has reached its wait. Advancing the clock
  // before that would leave the checks below dependent on thread timing.
  ASSERT_TRUE(real_wait([&] { return dvr::clock::NextDeadline() == start + 100; }));
  dvr::clock::Advance(99);
  // One millisecond short, the same deadline must still be pending; that makes the two checks for
  // "not done" meaningful.
  ASSERT_TRUE(real_wait([&] { return dvr::clock::NextDeadline() == start + 100; }));
  // Peeks without removing, so a message found here by mistake would not be swallowed.
  EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(h.dwFlags & WHDR_DONE);
  // Brings the clock to exactly the due time, where the null stream reports the whole length as
  // done.
  dvr::clock::Advance(1);
  ASSERT_TRUE(real_wait([&] { return PeekMessage(&m, HWND(), 0, 0, PM_REMOVE) != FALSE; }));
  EXPECT_EQ(m.message, static_cast<UINT>(MM_WOM_DONE));
  EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  // There is no fixture to clean up here, so the test itself puts back the clock and the device
  // choice, after the handle is closed.
  dvr::clock::UseRealTime();
  dvr::sound::SetSoundDevice(nullptr);
}

// Gives an empty vector when the file can't be opened; the caller's size check then fails before
// any byte is indexed.
std::vector<BYTE> ReadAll(const char* path) {
  HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::vector<BYTE> bytes(GetFileSize(f, nullptr));
  DWORD read = 0;
  ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(f);
  return bytes;
}

// Reads four bytes, low byte first, and does no range check: `at + 3` must lie inside `b`. The top
// byte is widened to DWORD before its shift, because a value of 128 or more shifted by 24 would
// run into the sign bit of an int.
DWORD Dword(const std::vector<BYTE>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
}

// Writes a RIFF chunk holding a format chunk and an odd-sized data chunk, then checks each size
// field against the layout: RIFF header at 0, "fmt " at 12, "data" at 36, samples at 44.
TEST(Mmio, WritesAWaveFileWhoseChunkSizesAddUp) {
  char path[MAX_PATH];
  GetTempPath(MAX_PATH, path);
  std::strcat(path, "capture.wav");
  HMMIO h = mmioOpen(path, nullptr, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
  ASSERT_NE(h, nullptr);
  MMCKINFO riff{}, fmt{}, data{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  ASSERT_EQ(mmioCreateChunk(h, &riff, MMIO_CREATERIFF), MMSYSERR_NOERROR);
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  ASSERT_EQ(mmioCreateChunk(h, &fmt, 0), MMSYSERR_NOERROR);
  WAVEFORMATEX f = Format(8);
  // Sixteen bytes cover the fields up to wBitsPerSample (2 + 2 + 4 + 4 + 2 + 2) and leave out
  // cbSize.
  ASSERT_EQ(mmioWrite(h, reinterpret_cast<const char*>(&f), 16), 16);
  ASSERT_EQ(mmioAscend(h, &fmt, 0), MMSYSERR_NOERROR);
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  ASSERT_EQ(mmioCreateChunk(h, &data, 0), MMSYSERR_NOERROR);
  std::vector<BYTE> samples = Ramp(101);  // odd: the chunk is padded
  ASSERT_EQ(mmioWrite(h, reinterpret_cast<const char*>(samples.data()), 101), 101);
  ASSERT_EQ(mmioAscend(h, &data, 0), MMSYSERR_NOERROR);
  // The outer chunk is ascended last, since its size is measured up to the current position and
  // must take in both inner chunks and the pad.
  ASSERT_EQ(mmioAscend(h, &riff, 0), MMSYSERR_NOERROR);
  ASSERT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
  // The first close dropped the handle, so a second one must find nothing.
  EXPECT_EQ(mmioClose(h, 0), MMSYSERR_INVALHANDLE);

  std::vector<BYTE> b = ReadAll(path);
  // RIFF header with form type 12, format header 8, format 16, data header 8, samples with pad
  // 102: 146 bytes.
  ASSERT_EQ(b.size(), 12u + 8 + 16 + 8 + 102);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  // The RIFF size leaves out its own id and size field: 146 - 8 = 138, pad included.
  EXPECT_EQ(Dword(b, 4), b.size() - 8);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(Dword(b, 16), 16u);
  EXPECT_EQ(std::memcmp(b.data() + 36, "data", 4), 0);
  // The data size stays 101, the true sample count, although the chunk takes up 102 bytes.
  EXPECT_EQ(Dword(b, 40), 101u);
  EXPECT_EQ(std::memcmp(b.data() + 44, samples.data(), 101), 0);
}

TEST(Mmio, RefusesMissingFilesAndFolders) {
  char path[] = "C:\\no such folder\\x.wav";
  EXPECT_EQ(mmioOpen(path, nullptr, MMIO_CREATE | MMIO_WRITE), nullptr);
  // The path has no file behind it, and a read-mode open must not create one.
  char other[] = "C:\\x.wav";
  EXPECT_EQ(mmioOpen(other, nullptr, MMIO_READ), nullptr);
}

// Returns void because the ASSERT macros need it. A failed one leaves this helper, not the calling
// test.
void WriteBytes(const char* path, const std::string& bytes) {
  HANDLE f = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(f);
}

// Builds a size field low byte first, the order RIFF uses: 3 becomes 03 00 00 00.
std::string Le32(DWORD v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

TEST(Mmio, ReadingFindsChunksPastOddOnesAndStaysInsideTheParent) {
  char path[MAX_PATH];
  GetTempPath(MAX_PATH, path);
  std::strcat(path, "read.wav");
  // RIFF WAVE: "odd " of 3 bytes and its pad, "data" of 4, then a chunk
  // beyond the RIFF chunk's end.
  const std::string inner = "WAVE" + std::string("odd ") + Le32(3) + "abc" + '\0' + "data" + Le32(4) + "wxyz";
  // `inner` is 4 + 12 + 12 = 28 bytes, so the RIFF chunk ends at offset 36, where "tail" starts;
  // the whole file is 44 bytes.
  WriteBytes(path, "RIFF" + Le32(static_cast<DWORD>(inner.size())) + inner + "tail" + Le32(0));
  HMMIO h = mmioOpen(path, nullptr, MMIO_READ);
  ASSERT_NE(h, nullptr);
  MMCKINFO riff{}, chunk{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  ASSERT_EQ(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
  EXPECT_EQ(riff.cksize, inner.size());
  // The data offset points at the form type, not behind it, which agrees with a size that counts
  // those 4 bytes.
  EXPECT_EQ(riff.dwDataOffset, 8u);
  chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
  // Reaching "data" means stepping over 3 bytes plus their pad; without the pad the search would
  // read the next header one byte off.
  ASSERT_EQ(mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
  EXPECT_EQ(chunk.cksize, 4u);
  char got[8] = {};
  EXPECT_EQ(mmioRead(h, got, 8), 8);  // reads on past the chunk: the file decides
  EXPECT_EQ(std::string(got, 4), "wxyz");
  // The read ran from 32 to 40, into "tail". Ascending must go back to the chunk's end at 36, or
  // the searches below would start in the middle of a header.
  ASSERT_EQ(mmioAscend(h, &chunk, 0), MMSYSERR_NOERROR);
  chunk.ckid = mmioFOURCC('t', 'a', 'i', 'l');
  EXPECT_EQ(mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
  // Repeats the search with the same id and no parent, so it also relies on the failed search
  // having left the position before "tail".
  EXPECT_EQ(mmioDescend(h, &chunk, nullptr, MMIO_FINDCHUNK), MMSYSERR_NOERROR);  // outside it, found
  // "tail" is empty and ends the file, so reading gives 0 bytes and not the error value -1.
  EXPECT_EQ(mmioRead(h, got, 4), 0);
  // The handle was opened for reading, so starting a chunk on it must fail.
  EXPECT_EQ(mmioCreateChunk(h, &chunk, 0), MMIOERR_CANNOTWRITE);
  ASSERT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);

  // A chunk claiming more than the file holds is not descended into.
  WriteBytes(path, "RIFF" + Le32(1000) + "WAVE");
  h = mmioOpen(path, nullptr, MMIO_READ);
  ASSERT_NE(h, nullptr);
  // The header claims 1,000 bytes but 4 follow it. The form type does match, so the size alone
  // must rule the chunk out.
  EXPECT_EQ(mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF), MMIOERR_CHUNKNOTFOUND);
  EXPECT_EQ(mmioClose(h, 0), MMSYSERR_NOERROR);
}

}  // namespace
