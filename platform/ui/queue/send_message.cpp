// SendMessage and its forms: direct calls on the owning thread, hand-over to
// another thread, and calls through another process's endpoint.
#include <thread>

#include "platform/base/clock.h"
#include "platform/base/thread_fault_stack.h"
#include "platform/kernel/thread.h"
#include "platform/ui/process/endpoint_client.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/queue/queue_wait.h"

namespace dvr::ui {
namespace {

// Waits for a handed-over message to be answered. Unless `block`, the
// sender keeps handling what other threads send to it meanwhile, which is
// what keeps two threads sending to each other from deadlocking.
bool WaitForReply(ThreadQueue& me, const std::shared_ptr<SentMessage>& sent, std::uint64_t deadlineMs, bool block,
                  DWORD_PTR* result) {
  for (;;) {
    if (!block) ProcessSentMessages(me);
    std::uint64_t seen = 0;
    {
      std::lock_guard lock(UiLock());
      if (sent->done) {
        *result = static_cast<DWORD_PTR>(sent->result);
        if (sent->failed) SetLastError(sent->error);
        return !sent->failed;
      }
      if (!block && !me.sent.empty()) continue;
      seen = me.wakeSeq.load();
    }
    if (clock::MonotonicMs() >= deadlineMs) {
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
    WaitForWake(me, seen, {}, deadlineMs);
  }
}

bool ValidCopyData(UINT message, LPARAM lParam) {
  if (message != WM_COPYDATA) return true;
  auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  bool ok = copy && copy->cbData <= kMaxCopyDataBytes && (copy->cbData == 0 || copy->lpData);
  if (!ok) SetLastError(ERROR_INVALID_PARAMETER);
  return ok;
}

Request MakeSendRequest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs) {
  Request request;
  request.kind = RequestKind::kSend;
  request.hwnd = hwnd;
  request.message = message;
  request.wParam = wParam;
  request.timeoutMs = timeoutMs;
  if (message == WM_COPYDATA) {
    auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    request.hasCopyData = true;
    request.copyDataTag = copy->dwData;
    request.data.assign(static_cast<const char*>(copy->lpData), copy->cbData);
  } else {
    request.lParam = static_cast<std::uint64_t>(lParam);
  }
  return request;
}

// The socket call runs on a helper thread so that the sender can wait the
// way it waits for another thread, handling what is sent to it.
std::shared_ptr<SentMessage> StartRemoteSend(const std::string& owner, Request request,
                                             std::shared_ptr<ThreadQueue> sender) {
  auto sent = std::make_shared<SentMessage>();
  sent->sender = std::move(sender);
  // The socket gives up a little after the sender would, so that a process
  // that never answers does not keep the helper for ever.
  std::uint32_t realTimeoutMs = request.timeoutMs >= 0xFFFFFFFFu - 2000 ? 0 : request.timeoutMs + 2000;
  std::thread([sent, owner, request = std::move(request), realTimeoutMs] {
    dvr::PrepareThreadForFaults();
    Reply reply;
    bool ok = CallEndpoint(owner, request, &reply, realTimeoutMs);
    DWORD error = ok ? reply.error : GetLastError();
    std::lock_guard lock(UiLock());
    sent->result = static_cast<LRESULT>(reply.result);
    sent->failed = !ok || reply.status != ReplyStatus::kOk;
    sent->error = error;
    sent->done = true;
    if (sent->sender) Wake(*sent->sender);
  }).detach();
  return sent;
}

// The common path: returns whether the message was handled, its result in
// *result. `notify` hands over without waiting.
bool Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeoutMs, bool notify,
          DWORD_PTR* result) {
  *result = 0;
  if (!ValidCopyData(message, lParam)) return false;
  auto me = CurrentQueue();
  std::shared_ptr<SentMessage> sent;
  {
    std::lock_guard lock(UiLock());
    Window* w = FindLocked(hwnd);
    if (w && w->threadId != me->threadId) {
      ThreadQueue* owner = QueueOfLocked(w->threadId);
      if (!owner) return InvalidWindow(false);
      sent = std::make_shared<SentMessage>();
      *sent = SentMessage{hwnd, message, wParam, lParam, 0, false, false, 0, notify ? nullptr : me};
      owner->sent.push_back(sent);
      Wake(*owner);
      if (notify) return true;
    } else if (!w) {
      if (IsDesktop(hwnd)) return true;
    }
  }
  if (!sent) {
    bool local = false;
    {
      std::lock_guard lock(UiLock());
      local = FindLocked(hwnd) != nullptr;
    }
    if (local) {
      bool failed = false;
      *result = static_cast<DWORD_PTR>(CallProc(hwnd, message, wParam, lParam, &failed));
      return !failed;
    }
    auto owner = ForeignOwner(hwnd);
    if (!owner) return InvalidWindow(false);
    if (!CrossesProcesses(message)) {
      SetLastError(ERROR_MESSAGE_SYNC_ONLY);
      return false;
    }
    sent = StartRemoteSend(*owner, MakeSendRequest(hwnd, message, wParam, lParam, timeoutMs),
                           notify ? nullptr : me);
    if (notify) return true;
  }
  return WaitForReply(*me, sent, clock::DeadlineAfter(timeoutMs), (flags & SMTO_BLOCK) != 0, result);
}

}  // namespace
}  // namespace dvr::ui

using namespace dvr::ui;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  bool local = false;
  {
    std::lock_guard lock(UiLock());
    local = FindLocked(hwnd) != nullptr;
  }
  // Within the process a send waits as long as the owner takes; only another
  // process may fail to answer.
  Send(hwnd, message, wParam, lParam, SMTO_NORMAL, local ? INFINITE : kCrossProcessSendTimeoutMs, false, &result);
  return static_cast<LRESULT>(result);
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           PDWORD_PTR result) {
  DWORD_PTR value = 0;
  bool ok = Send(hwnd, message, wParam, lParam, flags, timeoutMs, false, &value);
  if (result) *result = value;
  return ok ? TRUE : FALSE;
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  return Send(hwnd, message, wParam, lParam, SMTO_NORMAL, kCrossProcessSendTimeoutMs, true, &result) ? TRUE : FALSE;
}

BOOL InSendMessage() {
  auto q = CurrentQueue();
  std::lock_guard lock(UiLock());
  return q->inSend > 0 ? TRUE : FALSE;
}

DWORD InSendMessageEx(LPVOID) { return InSendMessage() ? ISMEX_SEND : ISMEX_NOSEND; }
