#include "platform/base/thread_fault_stack.h"

#include <signal.h>

#include <cstdlib>

namespace dvr {
namespace {

// The stack this code gave the thread; taken away before it is freed, so a
// signal late in the thread's end finds none rather than freed memory.
struct OwnedStack {
  void* memory = nullptr;
  ~OwnedStack() {
    if (!memory) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    std::free(memory);
  }
};

thread_local OwnedStack t_ownedStack;

}  // namespace

void PrepareThreadForFaults() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  void* memory = std::malloc(kThreadFaultStackSize);
  if (!memory) return;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kThreadFaultStackSize;
  if (sigaltstack(&stack, nullptr) != 0) {
    std::free(memory);
    return;
  }
  t_ownedStack.memory = memory;
}

}  // namespace dvr
