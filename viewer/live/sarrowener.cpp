/*
 * Keeps one external viewer window per tile position and hands it still pictures. Execute looks
 * for the window by its caption, then refreshes, adopts or starts it and stores the handle in the
 * position's slot; OnCopyData answers only windows held in those slots. WriteFrame puts the
 * picture into shared memory and SendMessageToViewer then tells the viewer about it, so the write
 * has to come first. Until SetOwner has supplied an owner and a live view, Execute and WriteFrame
 * answer 0.
 */
#include "viewer/live/sarrowener.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "outside/ambrix/ambrix.h"
#include "platform/files/file_api.h"
#include "platform/kernel/debug_output.h"
#include "platform/shell/shell_open.h"
#include "platform/ui/window/find_window.h"
#include "platform/ui/queue/pump.h"
#include "viewer/links/program_folder.h"
#include "viewer/live/live_view_wnd.h"

namespace {

constexpr int kLookTries = 20;
constexpr DWORD kLookMs = 200;
constexpr DWORD kPayloadSize = 12;
constexpr int kVersion = 1;
// The header's text fields start at 40 and 140, exactly this far apart, so a longer copy would run
// into the next field.
constexpr std::size_t kTextField = 100;

void Trace(const char* format, int value = 0) {
  char line[160];
  std::snprintf(line, sizeof line, format, value);
  OutputDebugString(line);
}

void PutU32(BYTE* at, std::uint32_t value) {
  // Lowest byte first, whatever the machine's own order: 300 becomes 2C 01 00 00.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}
std::uint32_t GetU32(const BYTE* at) {
  // The top byte is made unsigned before the shift; as an int, 0x80 or more would reach the sign
  // bit.
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// At most 99 characters and the zero.
void PutText(BYTE* field, const std::string& text) {
  // Writes no terminator: the field must be zeroed beforehand, as WriteFrame's header is.
  std::memcpy(field, text.data(), std::min(text.size(), kTextField - 1));
}

}  // namespace

CSarrowener::~CSarrowener() { CloseAll(); }

void CSarrowener::SetOwner(CWnd* owner, CLiveViewWnd* tiles, int programNumber) {
  m_pOwner = owner;
  m_pTiles = tiles;
  m_nProgramNumber = programNumber;
}

int CSarrowener::Execute() {
  if (!m_pOwner || !m_pTiles) return 0;
  const int position = m_pTiles->GetSelectedTile();
  if (position < 0 || position >= kPositions) return 0;
  HWND& slot = m_ArraySarrowener[static_cast<std::size_t>(position)];
  const HWND owner = m_pOwner->GetSafeHwnd();
  const std::string program = LyskorProgramFolder() + "\\Sarrowen.exe";
  char parameters[64];
  std::snprintf(parameters, sizeof parameters, "/c%d /p%d /h%u", position, m_nProgramNumber,
                static_cast<unsigned>(owner.value));
  char caption[kAmbrelCaptionSize] = {};
  Ambrel_MakeProgramCaption(caption, owner, position);

  HWND found = FindWindow(nullptr, caption);
  // An empty slot equals a null result, so the handle itself is tested first.
  if (found && found == slot) {
    Trace("CSarrowener::Execute() => viewer of position %d found, picture sent\n", position);
    SendMessageToViewer(found, WriteFrame(position) ? kPictureWritten : kNoPicture);
    return 1;
  }
  // With an empty slot the window is adopted without a message, and the next call for this
  // position takes the refresh branch.
  if (found) {
    Trace("CSarrowener::Execute() => another viewer window for position %d\n", position);
    if (slot) {
      AfxMessageBox("The viewer window of this camera is not the one that was started for it.");
      ::PostMessage(slot, WM_CLOSE, 0, 0);
    }
    slot = found;
    return 0;
  }
  // No window has the caption, so a kept handle is stale; left in place, it would end the wait
  // loop before its first look.
  slot = HWND();
  if (GetFileAttributes(program.c_str()) == INVALID_FILE_ATTRIBUTES) {
    Trace("CSarrowener::Execute() => no viewer program\n");
    return 1;
  }
  SetCurrentDirectory(LyskorProgramFolder().c_str());
  const auto started = reinterpret_cast<std::intptr_t>(
      ShellExecute(owner, "open", program.c_str(), parameters, nullptr, SW_SHOW));
  // ShellExecute reports success by a value above 32; it is not a usable handle.
  if (started <= 32) {
    Trace("CSarrowener::Execute() => the viewer did not start (error %d)\n", static_cast<int>(GetLastError()));
    return 1;
  }
  // The window keeps painting and the tiles keep drawing meanwhile.
  for (int tries = 0; tries < kLookTries && !slot; ++tries) {
    // Pumping comes before each look, so a new process gets 200 ms before the first one.
    dvr::PumpFor(kLookMs);
    slot = FindWindow(nullptr, caption);
  }
  Trace(slot ? "CSarrowener::Execute() => viewer of position %d started\n"
             : "CSarrowener::Execute() => no window of the viewer of position %d\n",
        position);
  return 1;
}

int CSarrowener::OnCopyData(CWnd* sender, COPYDATASTRUCT* data) {
  const HWND viewer = sender ? sender->GetSafeHwnd() : HWND();
  // Empty slots hold null, so a null sender would match the first of them in the search below.
  if (!viewer) return 0;
  int position = -1;
  for (int p = 0; p < kPositions && position < 0; ++p)
    if (m_ArraySarrowener[static_cast<std::size_t>(p)] == viewer) position = p;
  if (position < 0) {
    Trace("CSarrowener::OnCopyData() => from a window not started here: closed\n");
    ::PostMessage(viewer, WM_CLOSE, 0, 0);
    return 0;
  }
  // The payload comes from another process: only its exact size is read.
  if (!data || data->cbData != kPayloadSize || !data->lpData) return 0;
  const BYTE* words = static_cast<const BYTE*>(data->lpData);
  if (GetU32(words) != kVersion || GetU32(words + 4) != 0) return 0;
  const int kind = static_cast<int>(GetU32(words + 8));
  Trace("CSarrowener::OnCopyData() => kind %d\n", kind);
  switch (kind) {
    case kViewerCreated:
      // The picture message is sent while the viewer still waits for this answer, so it sees kind
      // 5 or 2 before its own call returns.
      return SendMessageToViewer(viewer, WriteFrame(position) ? kPictureWritten : kNoPicture);
    case kViewerFailed:
      ::PostMessage(viewer, WM_CLOSE, 0, 0);
      // The slot stays taken until the viewer reports that it is closing or Execute finds no
      // window for the position.
      return 0;
    case kViewerClosing:
      m_ArraySarrowener[static_cast<std::size_t>(position)] = HWND();
      return 1;
    default:
      return 1;
  }
}

int CSarrowener::SendMessageToViewer(HWND viewer, int kind) {
  if (!m_pOwner || !viewer) return 0;
  // The zeroed array supplies the middle word, which must be 0.
  BYTE payload[kPayloadSize] = {};
  PutU32(payload, kVersion);
  PutU32(payload + 8, static_cast<std::uint32_t>(kind));
  // The payload may live on the stack because SendMessage returns only after the viewer has
  // handled it; a posted message would outlive it.
  COPYDATASTRUCT copy{kMegaPixelDataKind, kPayloadSize, payload};
  ::SendMessage(viewer, WM_COPYDATA, static_cast<WPARAM>(m_pOwner->GetSafeHwnd().value),
                reinterpret_cast<LPARAM>(&copy));
  Trace("CSarrowener::SendMessageToViewer() => kind %d\n", kind);
  return 1;
}

int CSarrowener::WriteFrame(int position) {
  if (!m_pOwner || !m_pTiles || position < 0 || position >= kPositions) return 0;
  CVideoTileWnd& tile = m_pTiles->Tile(position);
  // A copy taken under the tile's picture lock: the network threads
  // replace the picture meanwhile.
  SnapshotFrame frame{};
  std::vector<BYTE> pixels;
  if (!tile.Overlay().TakeSnapshot(position, &frame, &pixels) || pixels.empty()) return 0;
  // Bytes not filled below, such as 0 to 23, reach the viewer as zeros. A 4 x 2 picture of 24
  // bytes gives 24 and 4 at offsets 24 and 28.
  BYTE header[kHeaderSize] = {};
  PutU32(header + 24, static_cast<std::uint32_t>(pixels.size()));
  PutU32(header + 28, static_cast<std::uint32_t>(frame.width));
  // The height may be negative; the cast keeps its bits, so -2 is stored as FE FF FF FF.
  PutU32(header + 32, static_cast<std::uint32_t>(frame.height));
  PutU32(header + 36, static_cast<std::uint32_t>(position));
  PutText(header + 40, frame.caption);
  PutText(header + 140, tile.Overlay().GetSiteName());
  static const BYTE block[kAmbrelBlockSize] = {};
  static const BYTE trailer[kAmbrelTrailerSize] = {};
  return Ambrel_WriteShareMemory(m_pOwner->GetSafeHwnd(), position, header, block, pixels.data(),
                                 static_cast<DWORD>(pixels.size()), trailer, 0);
}

void CSarrowener::CloseAll() {
  for (HWND& viewer : m_ArraySarrowener) {
    // Posting does not wait for the viewer. With the slot cleared, a second call, such as the
    // destructor's, posts nothing.
    if (viewer) ::PostMessage(viewer, WM_CLOSE, 0, 0);
    viewer = HWND();
  }
}
