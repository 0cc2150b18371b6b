// The unhandled-exception filter as a handler of the fault signals.
#include "platform/kernel/fault_filter.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

// The position in this list is also the index into g_previous, so the two must keep the same
// length and order.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalSlots = 4;

std::atomic<UINT> g_errorMode{0};
std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter{nullptr};
std::mutex g_installLock;
bool g_installed = false;
struct sigaction g_previous[kSignalSlots];

// Gives the index of a signal in kFaultSignals, or -1 for one that is not handled here.
int SlotOf(int signal) {
  for (int i = 0; i < kSignalSlots; ++i)
    if (kFaultSignals[i] == signal) return i;
  return -1;
}

// Ends the process by the signal itself, with the handling it had before.
void DieBy(int signal) {
  struct sigaction fallback{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // Pending until the handler returns; a real fault also recurs then.
  raise(signal);
}

void OnFault(int signal, siginfo_t* info, void* context) {
  const LPTOP_LEVEL_EXCEPTION_FILTER filter = g_filter.load();
  // The filter can be cleared between the fault and this load, so null is possible here.
  if (!filter) return DieBy(signal);
  EXCEPTION_POINTERS pointers{info, static_cast<ucontext_t*>(context)};
  const LONG answer = filter(&pointers);
  if (answer == EXCEPTION_CONTINUE_EXECUTION) return;
  if (answer == EXCEPTION_CONTINUE_SEARCH) {
    const int slot = SlotOf(signal);
    if (slot >= 0) {
      // The signal is blocked while its handler runs, so the raised one arrives after the return
      // and meets the earlier handling.
      sigaction(signal, &g_previous[slot], nullptr);
      raise(signal);
      return;
    }
  }
  DieBy(signal);
}

void Install() {
  // SA_ONSTACK needs an alternate stack on the thread, so it is prepared before the handlers go
  // in.
  dvr::PrepareThreadForFaults();
  struct sigaction action{};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalSlots; ++i) sigaction(kFaultSignals[i], &action, &g_previous[i]);
  g_installed = true;
}

void Uninstall() {
  for (int i = 0; i < kSignalSlots; ++i) sigaction(kFaultSignals[i], &g_previous[i], nullptr);
  g_installed = false;
}

}  // namespace

UINT SetErrorMode(UINT mode) { return g_errorMode.exchange(mode); }

UINT GetErrorMode() { return g_errorMode.load(); }

LPTOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  std::lock_guard<std::mutex> lock(g_installLock);
  const LPTOP_LEVEL_EXCEPTION_FILTER previous = g_filter.exchange(filter);
  // Swapping one filter for another skips Install; running it again would save OnFault as the
  // earlier handling. The filter is stored first, so a fault during installation already finds it.
  if (filter && !g_installed) Install();
  if (!filter && g_installed) Uninstall();
  return previous;
}
