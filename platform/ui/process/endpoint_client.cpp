// The client side of the window endpoints.
#include "platform/ui/process/endpoint_client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/ui/process/handle_ranges.h"
#include "platform/ui/process/process_instance.h"

namespace dvr::ui {

bool SocketAddress(const std::filesystem::path& path, sockaddr_un* addr, int* dirFd) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::string text = path.string();
  *dirFd = -1;
  // sun_path holds 108 bytes on Linux, and one is kept for the terminating zero: 107 characters
  // fit directly, 108 take the detour through the folder.
  if (text.size() >= sizeof addr->sun_path) {
    *dirFd = open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (*dirFd < 0) return false;
    text = "/proc/self/fd/" + std::to_string(*dirFd) + "/" + path.filename().string();
    // A false return here leaves *dirFd open, so the caller has to close it on failure too.
    if (text.size() >= sizeof addr->sun_path) return false;
  }
  std::memcpy(addr->sun_path, text.c_str(), text.size());
  return true;
}

DirFd::~DirFd() {
  if (fd >= 0) close(fd);
}

std::optional<std::string> ForeignOwner(HWND hwnd) {
  auto owner = OwnerOfHandle(hwnd);
  // Null covers both a handle without an owner and one this process owns.
  if (!owner || *owner == CurrentInstance()->name) return std::nullopt;
  return owner;
}

bool CallEndpoint(const std::string& instance, const Request& request, Reply* reply, std::uint32_t realTimeoutMs) {
  sockaddr_un addr;
  DirFd dir;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  SetSocketTimeouts(fd, realTimeoutMs);
  std::string out = EncodeRequestHeader(request) + (request.hasCopyData ? request.data : std::string());
  std::string header, names;
  std::uint32_t classSize = 0, titleSize = 0;
  // The steps stop at the first failure. The names come last because their lengths are known only
  // once the header is decoded.
  bool ok = SocketAddress(EndpointPath(instance), &addr, &dir.fd) &&
            connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && SendAll(fd, out) &&
            RecvExactly(fd, kReplyHeaderSize, &header) &&
            DecodeReplyHeader(header, reply, &classSize, &titleSize) &&
            RecvExactly(fd, classSize + titleSize, &names);
  // Read before close(), which may overwrite errno. A blocking socket whose timeout runs out
  // reports EAGAIN.
  bool timedOut = !ok && (errno == EAGAIN || errno == EWOULDBLOCK);
  close(fd);
  if (!ok) {
    // A process that died between the lookup and the call is simply gone.
    SetLastError(timedOut ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // The two names arrive without a separator: with sizes 6 and 5, bytes 0 to 5 are the class and
  // the other 5 the title.
  reply->className = names.substr(0, classSize);
  reply->title = names.substr(classSize);
  return true;
}

bool CrossesProcesses(UINT message) {
  // Registered messages start at 0xC000, so the WM_USER (0x0400) bound admits them, while
  // WM_SETTEXT (0x000C) is refused.
  return message == WM_NULL || message == WM_CLOSE || message == WM_COPYDATA || message >= WM_USER;
}

}  // namespace dvr::ui
