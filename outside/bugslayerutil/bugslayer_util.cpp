/*
 * Builds two crash texts, the fault's reason and the register dump, from the signal data a fault
 * filter receives. Each function fills its own static buffer through Writer, which formats numbers
 * by hand so that no stdio or allocation is needed while the process is failing. Text that does
 * not fit is cut off.
 */
#include "outside/bugslayerutil/bugslayer_util.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>

namespace {

// Appends to a fixed buffer, always leaving it terminated.
class Writer {
 public:
  Writer(char* buffer, std::size_t size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }
  Writer& Text(const char* text) {
    // The `+ 1` reserves the terminator's place, and a null `text` appends nothing.
    for (; text && *text && used_ + 1 < size_; ++text) buffer_[used_++] = *text;
    buffer_[used_] = '\0';
    return *this;
  }
  // Fills from the right, padding with zeros: Hex(0x1A2B, 8) gives 0x00001A2B. `digits` must not
  // exceed 16, the room in `out`; higher digits of a larger value are dropped.
  Writer& Hex(std::uint64_t value, int digits) {
    char out[17];
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[i] = "0123456789ABCDEF"[value & 0xF];
    out[digits] = '\0';
    return Text("0x").Text(out);
  }
  Writer& Decimal(long value) {
    char out[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating as unsigned also works for the smallest long, whose positive counterpart does not
    // fit a long.
    unsigned long rest = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // Digits come out lowest first, hence the reversal below; the loop runs at least once so that
    // 0 prints as "0".
    do {
      out[n++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest);
    if (negative) out[n++] = '-';
    char reversed[24];
    for (int i = 0; i < n; ++i) reversed[i] = out[n - 1 - i];
    reversed[n] = '\0';
    return Text(reversed);
  }

 private:
  char* buffer_;
  std::size_t size_;
  std::size_t used_ = 0;
};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (access violation)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    default: return "signal";
  }
}

std::uint64_t InstructionAddress(const ucontext_t* context) {
#if defined(__x86_64__)
  return context ? static_cast<std::uint64_t>(context->uc_mcontext.gregs[REG_RIP]) : 0;
#else
  (void)context;
  return 0;
#endif
}

}  // namespace

const char* GetFaultReason(EXCEPTION_POINTERS* pointers) {
  static char text[512];
  Writer out(text, sizeof text);
  if (!pointers || !pointers->ExceptionRecord) return out.Text("no fault information"), text;
  const siginfo_t* info = pointers->ExceptionRecord;
  out.Text(SignalName(info->si_signo)).Text(" (code ").Decimal(info->si_code).Text(") at address ");
  out.Hex(reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
  const std::uint64_t pc = InstructionAddress(pointers->ContextRecord);
  Dl_info module{};
  // A zero `pc` means that the instruction address is unknown, so dladdr is not asked.
  if (pc && dladdr(reinterpret_cast<void*>(pc), &module) && module.dli_fname) {
    out.Text(" in ").Text(module.dli_fname).Text("+");
    // The offset from the load base stays comparable between runs that load the module elsewhere:
    // base 0x7F0000000000 and pc 0x7F0000001234 give 0x00001234.
    out.Hex(pc - reinterpret_cast<std::uintptr_t>(module.dli_fbase), 8);
  } else {
    out.Text(" in unknown module");
  }
  return text;
}

const char* GetRegisterString(EXCEPTION_POINTERS* pointers) {
  static char text[1024];
  Writer out(text, sizeof text);
#if defined(__x86_64__)
  if (!pointers || !pointers->ContextRecord) return out.Text("no registers"), text;
  // Pairs each printed name with its place in gregs; the table's order is the output's. Eighteen
  // lines of at most 23 characters fit the buffer easily.
  static constexpr struct {
    const char* name;
    int index;
  } kRegisters[] = {
      {"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}, {"RSI", REG_RSI},
      {"RDI", REG_RDI}, {"RBP", REG_RBP}, {"RSP", REG_RSP}, {"R8", REG_R8},   {"R9", REG_R9},
      {"R10", REG_R10}, {"R11", REG_R11}, {"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14},
      {"R15", REG_R15}, {"RIP", REG_RIP}, {"EFL", REG_EFL},
  };
  const greg_t* registers = pointers->ContextRecord->uc_mcontext.gregs;
  for (const auto& r : kRegisters)
    out.Text(r.name).Text("=").Hex(static_cast<std::uint64_t>(registers[r.index]), 16).Text("\n");
#else
  (void)pointers;
  out.Text("no registers");
#endif
  return text;
}
