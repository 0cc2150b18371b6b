/*
 * Exercises the Win32 file calls through Windows path names and checks results, last error codes
 * and the host files behind them. Host, Put and Get reach the same files through the C++ library,
 * so what a call did is judged independently of ReadFile and WriteFile. Many cases name a file in
 * a different letter case from the one it was created with, since lookup has to ignore case. Last
 * errors are read straight after the call under test, because a later call may replace them.
 */
#include "platform/files/file_api.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"

namespace {

namespace fs = std::filesystem;

// A name that does not map is recorded as a failure, but the test goes on with an empty path.
fs::path Host(const char* windows) {
  fs::path host;
  EXPECT_TRUE(dvr::HostPath(windows, &host)) << windows;
  return host;
}

// Creates the parent folders first, as opening a stream does not. The stream is a temporary, so
// the text is flushed and the file closed when the statement ends.
void Put(const char* windows, const std::string& text) {
  fs::create_directories(Host(windows).parent_path());
  std::ofstream(Host(windows), std::ios::binary) << text;
}

// A missing file also reads as an empty string; where that difference matters the tests check
// existence separately.
std::string Get(const char* windows) {
  std::ifstream in(Host(windows), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(FileApi, WritesReadsSeeksAndTruncatesThroughAHandle) {
  // The name passes through C:\Data, which this test does not create, and back out by "..", so it
  // has to end up in C:\Windows.
  HANDLE file = CreateFile("C:\\Data\\..\\Windows\\log.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
  EXPECT_EQ(done, 11u);
  // Eleven bytes less five gives position 6, the start of "world".
  EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
  char buffer[16] = {};
  // The buffer has room for 16 but only 5 bytes remain: a short read succeeds and reports the
  // smaller count.
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(std::string(buffer, done), "world");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
  EXPECT_EQ(done, 0u) << "end of file reads nothing and succeeds";
  // SetEndOfFile cuts at the file pointer, so moving to 5 first leaves "hello".
  EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
  ASSERT_TRUE(SetEndOfFile(file));
  // Starts nonzero so that the check below proves the high part is really stored.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(file, &high), 5u);
  EXPECT_EQ(high, 0u);
  // The pointer still stands at 5, and 5 - 6 would be -1.
  EXPECT_EQ(SetFilePointer(file, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  LONG moveHigh = 1;  // 4 GiB + 2: a sparse position past 32 bits
  EXPECT_EQ(SetFilePointer(file, 2, &moveHigh, FILE_BEGIN), 2u);
  EXPECT_EQ(moveHigh, 1);
  EXPECT_TRUE(FlushFileBuffers(file));
  FILETIME written{};
  EXPECT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
  EXPECT_NE(written.dwHighDateTime, 0u);
  EXPECT_TRUE(CloseHandle(file));
  // Still five bytes: moving the pointer past 4 GiB does not lengthen the file without a write or
  // SetEndOfFile.
  EXPECT_EQ(Get("c:\\windows\\LOG.BIN"), "hello");
  // The handle is closed, so this checks that a stale value is refused rather than reaching a
  // descriptor.
  EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(FileApi, DispositionsActAsOnWindows) {
  struct Case {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD error;
    std::string after;
  };
  // Each disposition runs once without and once with a file holding "old". The error column also
  // matters for opens that succeed: CREATE_ALWAYS and OPEN_ALWAYS report ERROR_ALREADY_EXISTS, and
  // only the "after" text shows which of them emptied the file.
  const Case cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, ""},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const auto& c : cases) {
    const std::string where = "disposition " + std::to_string(c.disposition) + (c.exists ? " over a file" : "");
    // Clears what the previous case left; in the first round there may be nothing to delete, so
    // the result is not checked.
    DeleteFile("C:\\f.txt");
    if (c.exists) Put("C:\\f.txt", "old");
    HANDLE file = CreateFile("C:\\F.TXT", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, c.disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // Read before CloseHandle and the host checks, which could change the last error.
    EXPECT_EQ(GetLastError(), c.error) << where;
    EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << where;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // A refused open must leave an existing file as it was, as in CREATE_NEW over "old"; when
    // there was no file and the open failed, none may have appeared.
    if (c.opens || c.exists) EXPECT_EQ(Get("C:\\f.txt"), c.after) << where;
    else EXPECT_FALSE(fs::exists(Host("C:\\f.txt"))) << where;
  }
  EXPECT_EQ(CreateFile("C:\\nowhere\\f.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Asking only to read matters here: the host would open a folder that way, so the refusal has to
  // come from CreateFile itself.
  EXPECT_EQ(CreateFile("C:\\Windows", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FileApi, AppendOnlyAccessWritesAtTheEnd) {
  Put("C:\\log.txt", "one\n");
  HANDLE file = CreateFile("C:\\log.txt", FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Moves the pointer to the start on purpose; the write must still land after "one".
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  DWORD done = 0;
  EXPECT_TRUE(WriteFile(file, "two\n", 4, &done, nullptr));
  char c;
  EXPECT_FALSE(ReadFile(file, &c, 1, &done, nullptr)) << "opened without read access";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(file);
  EXPECT_EQ(Get("C:\\log.txt"), "one\ntwo\n");
}

TEST(FileApi, MovesCopiesAndDeletesByName) {
  Put("C:\\Data\\a.txt", "A");
  Put("C:\\Data\\b.txt", "B");
  // B.TXT names the existing b.txt, so the target counts as taken despite its spelling.
  EXPECT_FALSE(MoveFile("C:\\Data\\a.txt", "C:\\Data\\B.TXT"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFileEx("C:\\Data\\a.txt", "C:\\Data\\B.TXT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Get("C:\\Data\\b.txt"), "A");
  EXPECT_EQ(GetFileAttributes("C:\\Data\\a.txt"), INVALID_FILE_ATTRIBUTES);
  // Without regard to case the new name finds the source itself, which must not be taken for an
  // existing target.
  EXPECT_TRUE(MoveFile("C:\\Data\\b.txt", "C:\\Data\\Renamed.TXT")) << "a change of case only";
  // Looks at the host folder directly to see that the new spelling was stored, which a lookup
  // ignoring case could not show.
  EXPECT_TRUE(fs::exists(dvr::SystemRoot() / "drives/c/Data/Renamed.TXT"));
  EXPECT_TRUE(MoveFile("c:\\data\\renamed.txt", "C:\\Data\\Final.txt"));

  EXPECT_TRUE(CopyFile("C:\\Data\\Final.txt", "C:\\Data\\copy.txt", TRUE));
  EXPECT_FALSE(CopyFile("C:\\Data\\Final.txt", "C:\\Data\\COPY.txt", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  // Changes the source so that the overwriting copy can be told from the earlier one, which held
  // "A".
  Put("C:\\Data\\Final.txt", "new");
  EXPECT_TRUE(CopyFile("C:\\Data\\Final.txt", "C:\\Data\\COPY.txt", FALSE));
  EXPECT_EQ(Get("C:\\Data\\copy.txt"), "new");
  EXPECT_FALSE(CopyFile("C:\\Data\\none.txt", "C:\\Data\\x.txt", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  EXPECT_TRUE(DeleteFile("C:\\DATA\\COPY.TXT"));
  EXPECT_FALSE(DeleteFile("C:\\Data\\copy.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFile("C:\\Nowhere\\copy.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // DeleteFile is for files; a folder is refused with a different code from a missing name.
  EXPECT_FALSE(DeleteFile("C:\\Data"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FileApi, FoldersAndAttributes) {
  EXPECT_TRUE(CreateDirectory("C:\\Logs", nullptr));
  EXPECT_FALSE(CreateDirectory("c:\\LOGS", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectory("C:\\No\\Such", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The file makes the folder non-empty, so RemoveDirectory has to refuse it until the file is
  // deleted further down.
  Put("C:\\Logs\\day.log", "x");
  EXPECT_FALSE(RemoveDirectory("C:\\Logs"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));

  EXPECT_EQ(GetFileAttributes("C:\\logs"), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes("C:\\logs\\DAY.LOG"), FILE_ATTRIBUTE_NORMAL);
  // Taking away the write permission on the host is what makes the file read-only to the API. The
  // attribute is then READONLY alone, as NORMAL stands only for the absence of others.
  fs::permissions(Host("C:\\Logs\\day.log"), fs::perms::owner_read);
  EXPECT_EQ(GetFileAttributes("C:\\logs\\day.log"), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(GetFileAttributes("C:\\logs\\none.log"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributes("C:\\none\\none.log"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  EXPECT_TRUE(DeleteFile("C:\\Logs\\day.log"));
  EXPECT_TRUE(RemoveDirectory("C:\\Logs"));
}

// Collects the names a pattern finds, in the order given. *error is taken right after
// FindFirstFile, because the FindNextFile loop ends by setting ERROR_NO_MORE_FILES.
std::vector<std::string> FindAll(const char* pattern, DWORD* error) {
  std::vector<std::string> names;
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(pattern, &data);
  *error = GetLastError();
  if (find == INVALID_HANDLE_VALUE) return names;
  // FindFirstFile has already filled in the first entry, so it is stored before FindNextFile is
  // asked for another.
  do names.push_back(data.cFileName);
  while (FindNextFile(find, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(find));
  return names;
}

TEST(FileApi, FindListsMatchesSortedWithoutRegardToCase) {
  for (const char* name : {"C:\\Dir\\a.txt", "C:\\Dir\\B.TXT", "C:\\Dir\\c.ini", "C:\\Dir\\noext",
                           "C:\\Dir\\a.txt.bak"})
    Put(name, "12345");
  CreateDirectory("C:\\Dir\\Sub", nullptr);
  using Names = std::vector<std::string>;
  struct Case {
    const char* pattern;
    Names names;
    DWORD error;
  };
  // The order ignores case, so B.TXT falls between a.txt.bak and c.ini. "*.txt" must not take
  // a.txt.bak, while "noext.*" does take a name without a dot. The drive root lists no "." or
  // "..", and the three failures tell apart no match, a missing folder and a character not allowed
  // in names.
  const Case cases[] = {
      {"C:\\Dir\\*.txt", {"a.txt", "B.TXT"}, ERROR_SUCCESS},
      {"c:/dir/*.TXT", {"a.txt", "B.TXT"}, ERROR_SUCCESS},
      {"C:\\Dir\\?.ini", {"c.ini"}, ERROR_SUCCESS},
      {"C:\\Dir\\*", {".", "..", "a.txt", "a.txt.bak", "B.TXT", "c.ini", "noext", "Sub"}, ERROR_SUCCESS},
      {"C:\\Dir\\*.*", {".", "..", "a.txt", "a.txt.bak", "B.TXT", "c.ini", "noext", "Sub"}, ERROR_SUCCESS},
      {"C:\\Dir\\noext.*", {"noext"}, ERROR_SUCCESS},
      {"C:\\Dir\\A*", {"a.txt", "a.txt.bak"}, ERROR_SUCCESS},
      {"C:\\Dir\\b.txt", {"B.TXT"}, ERROR_SUCCESS},
      {"C:\\*", {"Dir", "windows"}, ERROR_SUCCESS},
      {"C:\\Dir\\*.zzz", {}, ERROR_FILE_NOT_FOUND},
      {"C:\\None\\*", {}, ERROR_PATH_NOT_FOUND},
      {"C:\\Dir\\a<*", {}, ERROR_INVALID_NAME},
  };
  for (const auto& c : cases) {
    DWORD error = 0;
    EXPECT_EQ(FindAll(c.pattern, &error), c.names) << c.pattern;
    EXPECT_EQ(error, c.error) << c.pattern;
  }
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile("C:\\Dir\\c.ini", &data);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  // The handle can be given up only once: if CloseHandle accepts it, FindClose must then refuse
  // it. If CloseHandle refuses, FindClose is not tried.
  EXPECT_FALSE(CloseHandle(find) && FindClose(find));
}

TEST(FileApi, WildcardMatchingRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // A "?" needs exactly one character, so "a?c" does not match "ac". "*.*" matches a name without
  // a dot, but "*.*.*" still needs two dots and refuses "a.b". "x*y*z" has to match to the end of
  // the name, which "x--z--y" does not.
  const Case cases[] = {
      {"*", "anything.x", true},     {"*.*", "noext", true},       {"a?c", "ABC", true},
      {"a?c", "ac", false},          {"*.ini", "x.INI", true},     {"*.ini", "x.ini.bak", false},
      {"x*y*z", "x--y--z", true},    {"x*y*z", "x--z--y", false},  {"CAM*.cfg", "cam12.CFG", true},
      {"*.*.*", "a.b", false},       {"**a", "bba", true},         {"", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(dvr::MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST(FileApi, SplitPathAsTheWindowsRuntime) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* fname;
    const char* ext;
  };
  // Only the last dot of the last component starts the extension: "name.tar.gz" keeps ".tar" in
  // the name, and the dot in folder "b.c" does not count. A name that begins with its only dot is
  // all extension, and a trailing separator leaves both name and extension empty.
  const Case cases[] = {
      {"C:\\Windows\\Tobrin.dat", "C:", "\\Windows\\", "Tobrin", ".dat"},
      {"C:/a/b.c/d", "C:", "/a/b.c/", "d", ""},
      {"name.tar.gz", "", "", "name.tar", ".gz"},
      {"\\dir\\", "", "\\dir\\", "", ""},
      {"D:file", "D:", "", "file", ""},
      {".profile", "", "", "", ".profile"},
      {"", "", "", "", ""},
  };
  for (const auto& c : cases) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, c.drive) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char fname[_MAX_FNAME];
  // Outputs passed as null are skipped while the one asked for is still filled.
  _splitpath("C:\\x\\only.name", nullptr, nullptr, fname, nullptr);
  EXPECT_STREQ(fname, "only");
}

TEST(FileApi, WellKnownFoldersAndDrives) {
  char buffer[MAX_PATH];
  EXPECT_EQ(GetWindowsDirectory(buffer, MAX_PATH), 10u);
  EXPECT_STREQ(buffer, "C:\\Windows");
  EXPECT_TRUE(fs::is_directory(dvr::SystemRoot() / "drives/c/windows"));
  // The text has 10 characters and needs 11 with its terminator, so a size of 10 is one short and
  // the needed size comes back.
  EXPECT_EQ(GetWindowsDirectory(buffer, 10), 11u);
  EXPECT_EQ(GetSystemDirectory(buffer, MAX_PATH), 19u);
  EXPECT_STREQ(buffer, "C:\\Windows\\System32");
  EXPECT_EQ(GetTempPath(MAX_PATH, buffer), 16u);
  EXPECT_STREQ(buffer, "C:\\Windows\\Temp\\");
  // The buffer holds the Temp path with its trailing separator; the lookup must accept that and
  // find the folder GetTempPath created.
  EXPECT_EQ(GetFileAttributes(buffer), FILE_ATTRIBUTE_DIRECTORY);

  fs::create_directories(dvr::SystemRoot() / "drives/e");
  const DWORD drives = GetLogicalDrives();
  // One bit per letter counted from A: C is bit 2 and E is bit 4, together 20.
  EXPECT_EQ(drives, (1u << 2) | (1u << 4));
  EXPECT_EQ(GetDriveType("C:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveType("e:"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveType("Q:\\"), DRIVE_NO_ROOT_DIR);
  // Only a drive root is accepted; a folder on an existing drive answers as if there were no root.
  EXPECT_EQ(GetDriveType("C:\\Windows"), DRIVE_NO_ROOT_DIR);
  ULARGE_INTEGER free{}, total{}, totalFree{};
  EXPECT_TRUE(GetDiskFreeSpaceEx("C:\\Windows", &free, &total, &totalFree));
  EXPECT_GT(total.QuadPart, 0u);
  EXPECT_LE(free.QuadPart, total.QuadPart);
  EXPECT_FALSE(GetDiskFreeSpaceEx("Q:\\", &free, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(FileApi, TheDriveTableGivesDrivesTheirTypes) {
  for (const char* letter : {"d", "e", "f", "g", "h", "i"}) fs::create_directories(dvr::SystemRoot() / "drives" / letter);
  std::ofstream(dvr::SystemRoot() / "drive_types.ini") << "D=cdrom\ne=Removable \nF=remote\ng=ramdisk\nH=fixed\n"
                                                        << "I=floppy\nQ=cdrom\n";
  const std::pair<const char*, UINT> cases[] = {{"C:\\", DRIVE_FIXED},     {"D:\\", DRIVE_CDROM},
                                                {"E:", DRIVE_REMOVABLE},     {"F:\\", DRIVE_REMOTE},
                                                {"g:/", DRIVE_RAMDISK},      {"H:\\", DRIVE_FIXED},
                                                {"I:\\", DRIVE_FIXED},      {"Q:\\", DRIVE_NO_ROOT_DIR}};
  for (const auto& [root, type] : cases) EXPECT_EQ(GetDriveType(root), type) << root;
}

}  // namespace
