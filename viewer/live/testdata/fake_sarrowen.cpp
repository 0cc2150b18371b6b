// A stand-in for the megapixel viewer Sarrowen, which is not part of this
// suite. Started with "/c<position> /p<number> /h<owner>", it appends its
// arguments to "C:\sarrowen_starts.txt", creates the shared memory and a
// window with the caption Ambrix makes for the owner and the position,
// and writes to "C:\sarrowen_<position>.txt" one line per event: "got <kind>"
// for each WM_COPYDATA of the owner, "sent <kind> <answer>" after it sent a
// kind, "closed" when it ends. A test asks it to send kind k by posting
// WM_APP + k to its window.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "outside/ambrix/ambrix.h"
#include "platform/files/host_path.h"
#include "platform/testing/stand_in_window.h"
#include "platform/ui/ui.h"

namespace {

HWND g_owner;
int g_position = -1;

void Note(const std::string& file, const std::string& line) {
  std::filesystem::path host;
  if (!dvr::HostPath(("C:\\" + file).c_str(), &host)) return;
  std::ofstream(host, std::ios::app) << line << '\n';
}
void Event(const std::string& line) { Note("sarrowen_" + std::to_string(g_position) + ".txt", line); }

std::uint32_t Word(const BYTE* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (copy->dwData == 25 && copy->cbData == 12) Event("got " + std::to_string(Word(static_cast<const BYTE*>(copy->lpData) + 8)));
    return 1;
  }
  if (message >= WM_APP && message < WM_APP + 200) {
    const std::uint32_t kind = message - WM_APP;
    BYTE payload[12] = {1, 0, 0, 0, 0, 0, 0, 0, static_cast<BYTE>(kind), 0, 0, 0};
    COPYDATASTRUCT copy{25, sizeof payload, payload};
    const LRESULT answer = SendMessage(g_owner, WM_COPYDATA, static_cast<WPARAM>(hwnd.value), reinterpret_cast<LPARAM>(&copy));
    Event("sent " + std::to_string(kind) + " " + std::to_string(answer));
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  std::string args;
  for (int i = 1; i < argc; ++i) {
    args += std::string(i > 1 ? " " : "") + argv[i];
    if (std::strncmp(argv[i], "/c", 2) == 0) g_position = std::atoi(argv[i] + 2);
    if (std::strncmp(argv[i], "/h", 2) == 0) g_owner = HWND(std::strtoul(argv[i] + 2, nullptr, 10));
  }
  Note("sarrowen_starts.txt", args);
  char caption[kAmbrelCaptionSize];
  if (g_position < 0 || !Ambrel_MakeProgramCaption(caption, g_owner, g_position)) return 1;
  ambrix::CreateSharedMemory(g_owner, g_position);
  if (const int failed = dvr::testing::RunStandInWindow("FakeSarrowen", caption, 10, Proc)) return 1 + failed;
  Event("closed");
  ambrix::RemoveSharedMemory(g_owner, g_position);
  return 0;
}
