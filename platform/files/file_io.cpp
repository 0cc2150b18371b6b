// CreateFile and the calls on an open file handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <memory>

#include "platform/base/errors.h"
#include "platform/files/device_object.h"
#include "platform/files/file_api.h"
#include "platform/files/files_changed.h"
#include "platform/files/host_path.h"
#include "platform/files/win_errno.h"

namespace {

// An open file: the descriptor closes with the last handle.
class FileObject : public dvr::HandleObject {
 public:
  // Takes ownership of `fd`; nothing else may close it afterwards.
  explicit FileObject(int fd) : fd_(fd) {}
  // A handle that changed the file gives one more notice once the descriptor is closed, after
  // those sent by each write.
  ~FileObject() override {
    ::close(fd_);
    if (written_) dvr::NoteFilesChanged();
  }
  // Valid only while this object lives, so callers keep the object for as long as they use the
  // number.
  int fd() const { return fd_; }
  // After each change through the handle, so readers of this process that
  // cache file contents look again.
  void NoteWritten() {
    written_ = true;
    dvr::NoteFilesChanged();
  }

 private:
  int fd_;
  // Atomic because several threads may write through one handle.
  std::atomic<bool> written_{false};
};

// Turns Win32 access bits into open flags. GENERIC_READ with FILE_APPEND_DATA gives O_RDWR and
// O_APPEND; with neither read nor write bits the file is opened for reading.
int OpenFlags(DWORD access) {
  const bool read = access & GENERIC_READ;
  const bool write = access & (GENERIC_WRITE | FILE_APPEND_DATA);
  int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  // Append-only access writes at the end whatever the file pointer says.
  if ((access & FILE_APPEND_DATA) && !(access & GENERIC_WRITE)) flags |= O_APPEND;
  // Keeps the descriptor from leaking into programs this process executes.
  return flags | O_CLOEXEC;
}

// Opens per the disposition; *existed tells whether the file was there.
int OpenWithDisposition(const std::filesystem::path& host, int flags, DWORD disposition, mode_t mode, bool* existed) {
  *existed = false;
  // Each branch returns a descriptor, or -1 with errno set for CreateFile to translate. *existed
  // means something only when the open succeeded.
  switch (disposition) {
    case CREATE_NEW:
      // O_EXCL makes the check and the creation one step, so two callers cannot both create the
      // file.
      return ::open(host.c_str(), flags | O_CREAT | O_EXCL, mode);
    case OPEN_EXISTING:
      *existed = true;
      return ::open(host.c_str(), flags);
    case TRUNCATE_EXISTING:
      *existed = true;
      return ::open(host.c_str(), flags | O_TRUNC);
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      const int extra = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
      // A plain O_CREAT would not tell whether the file was there, so opening and exclusive
      // creation are tried in turn. If another process creates the file between the two, the
      // second fails with EEXIST and the next round opens it; if one deletes it, the next round
      // creates it.
      for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(host.c_str(), flags | extra);
        // Only a missing file leads on to creation; any other error is final.
        if (fd >= 0 || errno != ENOENT) {
          *existed = fd >= 0;
          return fd;
        }
        fd = ::open(host.c_str(), flags | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
      }
      // Reached when all rounds lost the race, or when the name is a dangling symbolic link, which
      // is missing to the first open and present to the second.
      errno = EBUSY;
      return -1;
    }
    default:
      errno = EINVAL;
      return -1;
  }
}

// A local static is set up on first use, so an opener can be registered even while other globals
// are being initialized.
std::atomic<dvr::DeviceOpener>& Opener() {
  static std::atomic<dvr::DeviceOpener> opener{nullptr};
  return opener;
}

// The tests run left to right and stop at the first mismatch, so a name shorter than four
// characters is not read past its terminator.
bool IsDevicePath(LPCSTR name) { return name && name[0] == '\\' && name[1] == '\\' && name[2] == '.' && name[3] == '\\'; }

// Runs `body` with the descriptor of a file handle. `file` stays in scope during the call, so
// another thread closing the handle cannot close the descriptor underneath it. An unknown handle
// returns FALSE with the last error left as the lookup set it.
template <typename F>
BOOL WithFile(HANDLE handle, F&& body) {
  auto file = dvr::LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  return body(file->fd());
}

// A device answers reads and writes itself; a plain file has no overlapped
// I/O. True when the call was answered here, with the answer in *answer.
template <typename F>
bool AnsweredAsDevice(HANDLE handle, LPOVERLAPPED overlapped, BOOL* answer, F&& onDevice) {
  // A handle that is unknown or not a device gives null here and goes on to the checks for plain
  // files.
  if (auto device = std::dynamic_pointer_cast<dvr::DeviceObject>(dvr::LookupHandle(handle))) {
    *answer = onDevice(*device);
    return true;
  }
  if (!overlapped) return false;
  SetLastError(ERROR_NOT_SUPPORTED);
  *answer = FALSE;
  return true;
}

// Moves `total` bytes, `step(at, left)` at a time (::read or ::write at
// offset `at`), again when a signal interrupts; stops at the end of a file
// (a step of 0) or at an error. The errno that stopped it, 0 for none;
// *done: the bytes moved either way.
template <typename Step>
int MoveBytes(DWORD total, DWORD* done, Step&& step) {
  // *done must start at 0. With total 10 and a first step of 4, the next call is step(4, 6); bytes
  // moved before an error stay counted.
  while (*done < total) {
    const ssize_t n = step(*done, total - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    *done += static_cast<DWORD>(n);
  }
  return 0;
}

// The file object keeps its descriptor open, so EBADF here means it was opened without the access
// the call needs, which Windows reports as access denied.
BOOL IoFailed(int error) {
  SetLastError(error == EBADF ? ERROR_ACCESS_DENIED : dvr::Win32ErrorOf(error));
  return FALSE;
}

}  // namespace

void dvr::RegisterDeviceOpener(DeviceOpener opener) { Opener().store(opener); }

HANDLE CreateFile(LPCSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                  DWORD flagsAndAttributes, HANDLE) {
  // Comes before HostPath, because a device name has no place in the host folders.
  if (IsDevicePath(name)) {
    // Skips the four characters of the prefix, so "\\.\COM1" reaches the opener as "COM1". The
    // pointer is loaded once, so a registration meanwhile cannot change it between test and call.
    if (auto opener = Opener().load()) return opener(name + 4, access, flagsAndAttributes);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::filesystem::path host;
  if (!dvr::HostPath(name, &host)) return INVALID_HANDLE_VALUE;
  // Truncating needs GENERIC_WRITE, and FILE_APPEND_DATA alone is not enough; O_TRUNC on a
  // descriptor opened for reading is undefined in POSIX.
  if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Matters only when the file is created, and the process umask is applied on top. A new
  // read-only file can still be written through the handle that created it.
  const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  bool existed = false;
  const int fd = OpenWithDisposition(host, OpenFlags(access), disposition, mode, &existed);
  if (fd < 0) {
    // EEXIST comes only from CREATE_NEW, as the retry loop deals with it for the other
    // dispositions.
    if (errno == EEXIST) SetLastError(ERROR_FILE_EXISTS);
    else dvr::SetErrorForPath(errno, host);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // The host lets a folder be opened for reading, so its type is checked on the open descriptor.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // A new or truncated file is a change as much as a write is.
  if (!existed || disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) dvr::NoteFilesChanged();
  HANDLE handle = dvr::RegisterHandle(std::make_shared<FileObject>(fd));
  const bool reportExisting = disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
  // Set last, so that nothing called on the way can overwrite the code that callers read after a
  // successful open.
  SetLastError(reportExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped) {
  // Cleared before anything can fail, so the caller does not see an old count.
  if (read) *read = 0;
  BOOL answer = FALSE;
  if (AnsweredAsDevice(handle, overlapped, &answer, [&](dvr::DeviceObject& device) {
        return device.Read(buffer, toRead, read, overlapped);
      }))
    return answer;
  return WithFile(handle, [&](int fd) -> BOOL {
    DWORD done = 0;
    if (int error = MoveBytes(toRead, &done, [&](DWORD at, DWORD left) {
          return ::read(fd, static_cast<char*>(buffer) + at, left);
        }))
      return IoFailed(error);
    if (read) *read = done;
    return TRUE;
  });
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  BOOL answer = FALSE;
  if (AnsweredAsDevice(handle, overlapped, &answer, [&](dvr::DeviceObject& device) {
        return device.Write(buffer, toWrite, written, overlapped);
      }))
    return answer;
  // Keeps the object itself instead of using WithFile, since NoteWritten is needed after the
  // write.
  auto file = dvr::LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  DWORD done = 0;
  const int error = MoveBytes(toWrite, &done, [&](DWORD at, DWORD left) {
    return ::write(file->fd(), static_cast<const char*>(buffer) + at, left);
  });
  // Bytes written before an error have changed the file too, so the notice does not depend on
  // success. The errno is already saved in `error`.
  if (done > 0) file->NoteWritten();
  // Stored on failure as well: if the disk fills up after 4096 bytes, the caller gets FALSE and a
  // count of 4096.
  if (written) *written = done;
  return error == 0 ? TRUE : IoFailed(error);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
  auto file = dvr::LookupHandleAs<FileObject>(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  std::int64_t move = distance;
  // The low half is taken as unsigned so that its sign does not spill into the high half. High 1
  // and low 2 give 4294967298; high -1 with low -5 gives -5.
  if (distanceHigh)
    move = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                     static_cast<DWORD>(distance));
  const off_t current = ::lseek(file->fd(), 0, SEEK_CUR);
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? current : ::lseek(file->fd(), 0, SEEK_END);
  // Finding the end moved the pointer, so it is put back; a move refused below then leaves it
  // where it was. For 11 bytes, FILE_END and -5 the base is 11 and the new position 6.
  if (whence == SEEK_END) ::lseek(file->fd(), current, SEEK_SET);
  if (base + move < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  const off_t position = ::lseek(file->fd(), base + move, SEEK_SET);
  if (position < 0) {
    SetLastError(dvr::Win32ErrorOf(errno));
    return INVALID_SET_FILE_POINTER;
  }
  // Position 4294967298 is handed back as high 1 and low 2.
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(position);
}

BOOL SetEndOfFile(HANDLE handle) {
  auto file = dvr::LookupHandleAs<FileObject>(handle);
  if (!file) return FALSE;
  // The current pointer is the new length: a longer file is cut there, a shorter one is extended
  // with zeros.
  const off_t position = ::lseek(file->fd(), 0, SEEK_CUR);
  if (position < 0 || ::ftruncate(file->fd(), position) != 0) {
    // ftruncate reports a descriptor not open for writing as EINVAL or EBADF, so both become
    // access denied.
    SetLastError(errno == EINVAL || errno == EBADF ? ERROR_ACCESS_DENIED : dvr::Win32ErrorOf(errno));
    return FALSE;
  }
  file->NoteWritten();
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE handle) {
  return WithFile(handle, [](int fd) -> BOOL {
    if (::fsync(fd) != 0) {
      SetLastError(dvr::Win32ErrorOf(errno));
      return FALSE;
    }
    return TRUE;
  });
}

DWORD GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
  auto file = dvr::LookupHandleAs<FileObject>(handle);
  struct stat st;
  if (!file || ::fstat(file->fd(), &st) != 0) return INVALID_FILE_SIZE;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  // A low half of 0xFFFFFFFF can belong to a real size; NO_ERROR lets the caller tell it from
  // INVALID_FILE_SIZE.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(size);
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  return WithFile(handle, [&](int fd) -> BOOL {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      SetLastError(dvr::Win32ErrorOf(errno));
      return FALSE;
    }
    // The last write time stands in for the creation time, so the two are equal.
    if (creation) *creation = dvr::FileTimeOf(st.st_mtim);
    if (lastAccess) *lastAccess = dvr::FileTimeOf(st.st_atim);
    if (lastWrite) *lastWrite = dvr::FileTimeOf(st.st_mtim);
    return TRUE;
  });
}

BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  return WithFile(handle, [&](int fd) -> BOOL {
    // futimens expects the access time first and the modification time second. UTIME_OMIT leaves a
    // time as it is when the caller passes null, and the creation time is ignored.
    struct timespec times[2];
    times[0] = lastAccess ? dvr::TimespecOf(*lastAccess) : timespec{0, UTIME_OMIT};
    times[1] = lastWrite ? dvr::TimespecOf(*lastWrite) : timespec{0, UTIME_OMIT};
    if (::futimens(fd, times) != 0) {
      SetLastError(dvr::Win32ErrorOf(errno));
      return FALSE;
    }
    return TRUE;
  });
}
