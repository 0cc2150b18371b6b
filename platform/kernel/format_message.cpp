/*
 * Looks up fixed English texts for system error codes and hands them out with a line end, either
 * in the caller's buffer or in a fresh allocation. A failed call returns 0 and sets the last
 * error. LocalFree releases what FormatMessage allocated.
 */
#include "platform/kernel/format_message.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/errors.h"

namespace {

// Returns null for an unlisted code, which FormatMessage reports as ERROR_MR_MID_NOT_FOUND. A new
// code needs only a case here, without a line end, because the caller adds it.
const char* SystemText(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS: return "The operation completed successfully.";
    case ERROR_INVALID_FUNCTION: return "Incorrect function.";
    case ERROR_FILE_NOT_FOUND: return "The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return "The system cannot find the path specified.";
    case ERROR_TOO_MANY_OPEN_FILES: return "The system cannot open the file.";
    case ERROR_ACCESS_DENIED: return "Access is denied.";
    case ERROR_INVALID_HANDLE: return "The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return "Not enough memory resources are available to process this command.";
    case ERROR_INVALID_DATA: return "The data is invalid.";
    case ERROR_OUTOFMEMORY: return "Not enough memory resources are available to complete this operation.";
    case ERROR_NO_MORE_FILES: return "There are no more files.";
    case ERROR_GEN_FAILURE: return "A device attached to the system is not functioning.";
    case ERROR_SHARING_VIOLATION:
      return "The process cannot access the file because it is being used by another process.";
    case ERROR_NOT_SUPPORTED: return "The request is not supported.";
    case ERROR_INVALID_PARAMETER: return "The parameter is incorrect.";
    case ERROR_BROKEN_PIPE: return "The pipe has been ended.";
    case ERROR_INSUFFICIENT_BUFFER: return "The data area passed to a system call is too small.";
    case ERROR_BUSY: return "The requested resource is in use.";
    case ERROR_ALREADY_EXISTS: return "Cannot create a file when that file already exists.";
    case ERROR_NO_MORE_ITEMS: return "No more data is available.";
    case ERROR_OPERATION_ABORTED:
      return "The I/O operation has been aborted because of either a thread exit or an application request.";
    case ERROR_IO_INCOMPLETE: return "Overlapped I/O event is not in a signaled state.";
    case ERROR_IO_PENDING: return "Overlapped I/O operation is in progress.";
    case ERROR_DEVICE_NOT_CONNECTED: return "The device is not connected.";
    case ERROR_TIMEOUT: return "This operation returned because the timeout period expired.";
    case 0x80004005u: return "Unspecified error";  // E_FAIL, raised by the database objects
    default: return nullptr;
  }
}

}  // namespace

DWORD FormatMessage(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, va_list*) {
  // System texts are the only source; without that flag the call ends in ERROR_INVALID_PARAMETER.
  const char* text = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? SystemText(messageId) : nullptr;
  if (!text) {
    SetLastError((flags & FORMAT_MESSAGE_FROM_SYSTEM) ? ERROR_MR_MID_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Checked for both modes, since the allocating one also writes through this pointer.
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string message = std::string(text) + "\r\n";
  // Counts the line end but not the closing NUL: "Access is denied." has 17 characters and gives
  // 19.
  const auto length = static_cast<DWORD>(message.size());
  // In this mode the buffer argument is really the address of a char pointer, which receives the
  // new block; size is ignored. The caller owns the block and frees it with LocalFree.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* copy = static_cast<char*>(std::malloc(message.size() + 1));
    if (!copy) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(copy, message.c_str(), message.size() + 1);
    *reinterpret_cast<char**>(buffer) = copy;
    return length;
  }
  // Equality fails too, because the NUL needs a place: a text of length 19 needs a size of 20.
  // Nothing is written when it does not fit.
  if (size <= length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, message.c_str(), message.size() + 1);
  return length;
}

// Matches the malloc in FormatMessage, so it suits only memory from that allocator. Null is
// accepted, and the null result means success.
HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}
