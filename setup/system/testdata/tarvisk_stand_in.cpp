// Stands in, in the tests, for Tarvisk, the sibling program that logs the
// recorder PC on to Windows and is not part of this suite. It opens a
// top-level window titled "Pell64" through the platform and appends every
// WM_COPYDATA it receives to <DVR_ROOT>/tarvisk.bin as number (u32),
// length (u32) and the bytes, little-endian; its arguments go, one line,
// to <DVR_ROOT>/tarvisk_started.txt. It ends when its window is closed, or
// when the test's root is gone (a test that failed before closing it).
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/stand_in_window.h"
#include "platform/win32.h"

namespace {

std::string RootFile(const char* name) { return std::string(std::getenv("DVR_ROOT")) + "/" + name; }

void Append(const char* name, const std::string& bytes) {
  const int fd = ::open(RootFile(name).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t written = ::write(fd, bytes.data(), bytes.size());
  ::close(fd);
}

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    std::string record;
    PutU32(record, static_cast<uint32_t>(copy->dwData));
    PutU32(record, copy->cbData);
    if (copy->lpData) record.append(static_cast<const char*>(copy->lpData), copy->cbData);
    Append("tarvisk.bin", record);
    return TRUE;
  }
  if (message == WM_CREATE) SetTimer(hwnd, 1, 500, nullptr);
  if (message == WM_TIMER && !std::filesystem::exists(std::getenv("DVR_ROOT"))) {
    DestroyWindow(hwnd);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DVR_ROOT")) return 90;
  std::string line = "Tarvisk";
  for (int i = 1; i < argc; ++i) line += " [" + std::string(argv[i]) + "]";
  Append("tarvisk_started.txt", line + "\n");
  const int failed = dvr::testing::RunStandInWindow("TarviskStandIn", "Pell64", 100, WindowProc);
  return failed ? 90 + failed : 0;
}
