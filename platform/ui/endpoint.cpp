/*
 * Serves requests from the same user's other processes about this process's windows, and sends
 * such requests to theirs. StartEndpoint binds the socket and starts AcceptLoop, which checks each
 * peer and gives the connection to a detached Serve thread; Serve reads one whole request and
 * Answer acts on it and writes one reply. In the other direction ForeignOwner names the instance
 * owning a handle, and CallEndpoint connects to that instance and waits for its reply. Answer
 * holds UiLock only while it copies the window's details, never while a message is under way.
 */
#include "platform/ui/endpoint.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/base/errors.h"
#include "platform/base/thread_fault_stack.h"
#include "platform/ui/focus.h"
#include "platform/ui/handle_ranges.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"

namespace dvr::ui {
namespace {

// Real-time bound for reading a request, so a broken client cannot hold a
// connection thread for ever.
constexpr std::uint32_t kRequestReadMs = 5000;

// Fills `addr` for `path`. A path too long for sockaddr_un is reached
// through its folder's descriptor (kept open in *dirFd until the call is done).
bool SocketAddress(const std::filesystem::path& path, sockaddr_un* addr, int* dirFd) {
  // The zero fill also supplies the terminator, since the copy at the end leaves it out and the
  // length checks keep one byte free.
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::string text = path.string();
  *dirFd = -1;
  // The detour turns a long path into something like /proc/self/fd/7/name, so only the file name's
  // length still counts; a name too long even for that fails.
  if (text.size() >= sizeof addr->sun_path) {
    *dirFd = open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (*dirFd < 0) return false;
    text = "/proc/self/fd/" + std::to_string(*dirFd) + "/" + path.filename().string();
    if (text.size() >= sizeof addr->sun_path) return false;
  }
  std::memcpy(addr->sun_path, text.c_str(), text.size());
  return true;
}

// Closes the folder descriptor on every way out of the caller, and not before: the /proc path
// resolves only while it is open, so this must outlive bind or connect.
class DirFd {
 public:
  int fd = -1;
  ~DirFd() {
    if (fd >= 0) close(fd);
  }
};

void Answer(int fd, const Request& req) {
  Reply reply;
  bool ok = false;
  {
    // The details are copied out under the lock, because the calls below may wait on the window's
    // thread. A window that was not found leaves threadId at 0, which the next test relies on.
    std::lock_guard lock(UiLock());
    if (Window* w = FindLocked(req.hwnd)) {
      reply.threadId = w->threadId;
      reply.processId = static_cast<DWORD>(getpid());
      reply.className = w->cls ? w->cls->name : "";
      reply.title = w->text;
    }
  }
  if (!reply.threadId) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  } else if (req.kind == RequestKind::kQuery) {
    ok = true;
  } else if (req.kind == RequestKind::kActivate) {
    // The second test refuses a mismatch both ways: WM_COPYDATA without its data, or data attached
    // to some other message.
    ok = SetForegroundWindow(req.hwnd);
  } else if (!CrossesProcesses(req.message) || (req.hasCopyData != (req.message == WM_COPYDATA))) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
  } else if (req.kind == RequestKind::kPost) {
    ok = PostMessage(req.hwnd, req.message, req.wParam, static_cast<LPARAM>(req.lParam));
  } else {
    // The structure points into req.data, which Serve keeps alive until the reply is sent.
    COPYDATASTRUCT copy{req.copyDataTag, static_cast<DWORD>(req.data.size()),
                        const_cast<char*>(req.data.data())};
    LPARAM lParam = req.hasCopyData ? reinterpret_cast<LPARAM>(&copy) : static_cast<LPARAM>(req.lParam);
    DWORD_PTR result = 0;
    ok = SendMessageTimeout(req.hwnd, req.message, req.wParam, lParam, SMTO_NORMAL, req.timeoutMs, &result) != 0;
    reply.result = result;
  }
  reply.status = ok ? ReplyStatus::kOk : ReplyStatus::kFailed;
  reply.error = ok ? 0 : GetLastError();
  SendAll(fd, EncodeReply(reply));
}

void Serve(int fd) {
  dvr::PrepareThreadForFaults();
  SetSocketTimeouts(fd, kRequestReadMs);
  std::string header;
  Request req;
  std::uint32_t size = 0;
  // A request that is cut short, late or malformed gets no reply; the connection is just closed,
  // and the caller's read of the reply header fails.
  if (RecvExactly(fd, kRequestHeaderSize, &header) && DecodeRequestHeader(header, &req, &size) &&
      RecvExactly(fd, size, &req.data)) {
    SetSocketTimeouts(fd, 0);  // the answer may take as long as the window takes
    Answer(fd, req);
  }
  close(fd);
}

}  // namespace

bool PeerIsSameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // Fails closed: if the credentials cannot be read, the peer counts as another user.
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == geteuid();
}

namespace {

void AcceptLoop(int listenFd) {
  dvr::PrepareThreadForFaults();
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // Messages such as WM_COPYDATA may carry secrets (an account's
    // password): another user's process is turned away unheard.
    if (!PeerIsSameUser(fd)) {
      close(fd);
      continue;
    }
    // From here the Serve thread owns fd and closes it.
    std::thread(Serve, fd).detach();
  }
}

}  // namespace

void StartEndpoint(const std::shared_ptr<ProcessInstance>& instance) {
  auto path = EndpointPath(instance->name);
  sockaddr_un addr;
  DirFd dir;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || !SocketAddress(path, &addr, &dir.fd) ||
      bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
    std::fprintf(stderr, "window endpoint %s could not be opened: %s\n", path.c_str(), std::strerror(errno));
    if (fd >= 0) close(fd);
    return;
  }
  instance->listenFd = fd;
  std::thread(AcceptLoop, fd).detach();
}

std::optional<std::string> ForeignOwner(HWND hwnd) {
  auto owner = OwnerOfHandle(hwnd);
  // This process's own windows give no owner here, so a result means that the request has to go
  // through CallEndpoint.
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
  bool ok = SocketAddress(EndpointPath(instance), &addr, &dir.fd) &&
            connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && SendAll(fd, out) &&
            RecvExactly(fd, kReplyHeaderSize, &header) &&
            DecodeReplyHeader(header, reply, &classSize, &titleSize) &&
            RecvExactly(fd, classSize + titleSize, &names);
  // Taken before close, which may overwrite errno. EAGAIN is what a socket call reports when the
  // timeout set above runs out.
  bool timedOut = !ok && (errno == EAGAIN || errno == EWOULDBLOCK);
  close(fd);
  if (!ok) {
    // A process that died between the lookup and the call is simply gone.
    SetLastError(timedOut ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // Both strings arrive as one run of bytes, class name first: with sizes 4 and 5, bytes 0 to 3
  // are the class and 4 to 8 the title.
  reply->className = names.substr(0, classSize);
  reply->title = names.substr(classSize);
  return true;
}

bool CrossesProcesses(UINT message) {
  return message == WM_NULL || message == WM_CLOSE || message == WM_COPYDATA || message >= WM_USER;
}

}  // namespace dvr::ui
