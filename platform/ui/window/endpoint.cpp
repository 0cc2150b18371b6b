/*
 * Lets other processes of the same user query, activate and message this process's windows over a
 * Unix socket. StartEndpoint runs for each instance and starts a thread that accepts connections;
 * each accepted connection gets a thread of its own, which reads one request, answers it and
 * closes the socket. Replies carry the window's details, the result and the error code.
 */
#include "platform/ui/window/endpoint.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/base/errors.h"
#include "platform/base/thread_fault_stack.h"
#include "platform/ui/process/endpoint_client.h"
#include "platform/ui/window/focus.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/core/ui_state.h"
#include "platform/ui/window/window.h"

namespace dvr::ui {
namespace {

// Real-time bound for reading a request, so a broken client cannot hold a
// connection thread for ever.
constexpr std::uint32_t kRequestReadMs = 5000;

// Window details are copied under UiLock, which is released before any message is sent, because
// the window's own thread may need it to answer. A threadId still 0 means that no such window was
// found.
void Answer(int fd, const Request& req) {
  Reply reply;
  bool ok = false;
  {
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
    ok = SetForegroundWindow(req.hwnd);
  } else if (!CrossesProcesses(req.message) || (req.hasCopyData != (req.message == WM_COPYDATA))) {
    // Refused here are messages that may not cross processes, WM_COPYDATA without its data, and
    // data attached to any other message.
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
  } else if (req.kind == RequestKind::kPost) {
    ok = PostMessage(req.hwnd, req.message, req.wParam, static_cast<LPARAM>(req.lParam));
  } else {
    // The sender's pointer means nothing in this process, so the structure is rebuilt around the
    // received bytes.
    COPYDATASTRUCT copy{req.copyDataTag, static_cast<DWORD>(req.data.size()),
                        const_cast<char*>(req.data.data())};
    LPARAM lParam = req.hasCopyData ? reinterpret_cast<LPARAM>(&copy) : static_cast<LPARAM>(req.lParam);
    DWORD_PTR result = 0;
    ok = SendMessageTimeout(req.hwnd, req.message, req.wParam, lParam, SMTO_NORMAL, req.timeoutMs, &result) != 0;
    reply.result = result;
  }
  reply.status = ok ? ReplyStatus::kOk : ReplyStatus::kFailed;
  // The error is read before SendAll, whose own calls could overwrite it.
  reply.error = ok ? 0 : GetLastError();
  SendAll(fd, EncodeReply(reply));
}

void Serve(int fd) {
  dvr::PrepareThreadForFaults();
  SetSocketTimeouts(fd, kRequestReadMs);
  std::string header;
  Request req;
  std::uint32_t size = 0;
  // The header is read first because it gives the size of the data that follows. If any step
  // fails, the connection closes without a reply.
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
  // The kernel supplies these credentials, so the user id does not rest on anything the client
  // sends.
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == geteuid();
}

namespace {

void AcceptLoop(int listenFd) {
  dvr::PrepareThreadForFaults();
  for (;;) {
    int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      // An interrupted call or a client that gave up early concerns one attempt only; other errors
      // end the loop.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    // Messages such as WM_COPYDATA may carry secrets (an account's
    // password): another user's process is turned away unheard.
    if (!PeerIsSameUser(fd)) {
      close(fd);
      continue;
    }
    // A thread per connection keeps a slow window from holding up other clients. Serve closes the
    // descriptor.
    std::thread(Serve, fd).detach();
  }
}

}  // namespace

void StartEndpoint(const std::shared_ptr<ProcessInstance>& instance) {
  auto path = EndpointPath(instance->name);
  sockaddr_un addr;
  DirFd dir;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The steps run in order and stop at the first failure, which is reported without ending the
  // process; it then runs without an endpoint.
  if (fd < 0 || !SocketAddress(path, &addr, &dir.fd) ||
      bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
    std::fprintf(stderr, "window endpoint %s could not be opened: %s\n", path.c_str(), std::strerror(errno));
    if (fd >= 0) close(fd);
    return;
  }
  instance->listenFd = fd;
  std::thread(AcceptLoop, fd).detach();
}

namespace {
// Each instance this process makes serves other processes at once.
[[maybe_unused]] const bool kEndpointOpensWithInstance = (WhenInstanceStarts(&StartEndpoint), true);
}  // namespace

}  // namespace dvr::ui
