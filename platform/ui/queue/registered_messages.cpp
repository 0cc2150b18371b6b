// RegisterWindowMessage: one table per system root, shared by its processes.
#include <strings.h>

#include <sstream>

#include "platform/ui/queue/message_queue.h"
#include "platform/ui/process/run_files.h"

// Looks the name up, ignoring case, in a shared text file holding one name per line. Its message
// number is MAXINTATOM plus its line index, so a new name goes at the end and earlier numbers stay
// unchanged.
UINT RegisterWindowMessage(LPCSTR name) {
  using namespace dvr::ui;
  if (!name || !*name || std::string_view(name).find('\n') != std::string_view::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  RunLock lock("messages");
  auto path = UiRunDir() / "messages";
  std::string table = ReadWholeFile(path).value_or("");
  std::istringstream lines(table);
  UINT index = 0;
  for (std::string line; std::getline(lines, line); ++index) {
    if (strcasecmp(line.c_str(), name) == 0) return MAXINTATOM + index;
  }
  // Names already listed return above even without the lock; appending without it could give two
  // names one number.
  if (!lock.held() || MAXINTATOM + index > 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  if (!WriteFileAtomic(path, table + name + "\n")) {
    SetLastError(ERROR_WRITE_FAULT);
    return 0;
  }
  return MAXINTATOM + index;
}
