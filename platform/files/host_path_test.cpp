/*
 * Checks the mapping between Windows and host paths against real folders under the system root and
 * the program folder. The tests cover the mapping itself, refused paths and their error codes,
 * lookup without regard to case, the ".exe" rule, relative paths and the way back. Expected host
 * paths are built from the same root functions the mapping uses, so the tests do not depend on
 * where those folders lie. The current directory is shared by the whole process, so the fixture
 * sets it before and after each test.
 */
#include "platform/files/host_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/base/errors.h"
#include "platform/files/file_api.h"
#include "platform/files/system_root.h"

namespace {

namespace fs = std::filesystem;

class HostPathTest : public testing::Test {
 protected:
  // Relative cases such as "x.txt" count on starting in the program folder; resetting on both
  // sides keeps a directory change in one test from reaching the next.
  void SetUp() override { dvr::SetCurrentWindowsDirectory(dvr::kProgramFolderWindows); }
  void TearDown() override { dvr::SetCurrentWindowsDirectory(dvr::kProgramFolderWindows); }
  static fs::path Root() { return dvr::SystemRoot(); }
  static fs::path Program() { return dvr::ProgramFolderHost(); }
};

TEST_F(HostPathTest, MapsDrivesWindowsDirectoryAndProgramFolder) {
  struct Case {
    const char* windows;
    fs::path host;
  };
  // "C:\Windows" is expected as "windows" because that folder is created in lower case and then
  // found by the case-blind search, while names not yet on disk keep their spelling. The program
  // folder lies two levels deep, so five ".." steps run into the drive root and stop there.
  // "E:x.txt" starts at the root of E: because the current drive is C:.
  const Case cases[] = {
      {"C:\\Windows\\Tobrin.dat", Root() / "drives/c/windows/Tobrin.dat"},
      {"c:/windows/x.ini", Root() / "drives/c/windows/x.ini"},
      {"D:\\Data\\a.txt", Root() / "drives/d/Data/a.txt"},
      {"C:\\a\\..\\..\\..\\b", Root() / "drives/c/b"},
      {"C:\\a\\.\\b\\", Root() / "drives/c/a/b"},
      {"C:\\", Root() / "drives/c"},
      {"C:\\name.  ", Root() / "drives/c/name"},
      {"\\rooted.txt", Root() / "drives/c/rooted.txt"},
      {"x.txt", Program() / "x.txt"},
      {"C:x.txt", Program() / "x.txt"},
      {"E:x.txt", Root() / "drives/e/x.txt"},
      {"..\\..\\..\\..\\..\\y", Root() / "drives/c/y"},
      {"C:\\Program Files\\DVR\\sub\\f", Program() / "sub/f"},
      {"c:\\program files\\dvr", Program()},
      {"C:\\Program Files\\Other", Root() / "drives/c/Program Files/Other"},
  };
  for (const auto& c : cases) {
    fs::path host;
    ASSERT_TRUE(dvr::HostPath(c.windows, &host)) << c.windows;
    EXPECT_EQ(host, c.host) << c.windows;
  }
}

TEST_F(HostPathTest, RefusesPathsWithoutAPlaceAndTouchesNothing) {
  struct Case {
    std::string windows;
    DWORD error;
  };
  // The last two cases both break the limit on the whole path: 3 + 300 characters, and 3 + 200 + 1
  // + 100 = 304, where each component alone would be short enough.
  const Case cases[] = {
      {"\\\\server\\share\\f", ERROR_INVALID_NAME},
      {"//server/share/f", ERROR_INVALID_NAME},
      {"\\\\.\\COM1", ERROR_INVALID_NAME},
      {"C:\\a<b", ERROR_INVALID_NAME},
      {"C:\\a|b", ERROR_INVALID_NAME},
      {"C:\\a*b", ERROR_INVALID_NAME},
      {"C:\\a:b", ERROR_INVALID_NAME},
      {"C:\\NUL", ERROR_INVALID_NAME},
      {"C:\\Windows\\com1.txt", ERROR_INVALID_NAME},
      {"con", ERROR_INVALID_NAME},
      {"", ERROR_PATH_NOT_FOUND},
      {"C:\\" + std::string(300, 'a'), ERROR_FILENAME_EXCED_RANGE},
      {"C:\\" + std::string(200, 'a') + "\\" + std::string(100, 'b'), ERROR_FILENAME_EXCED_RANGE},
  };
  for (const auto& c : cases) {
    fs::path host;
    // Clears the error so that a code left by the previous case cannot pass for this one.
    SetLastError(0);
    EXPECT_FALSE(dvr::HostPath(c.windows.c_str(), &host)) << c.windows;
    EXPECT_EQ(GetLastError(), c.error) << c.windows;
    // CREATE_ALWAYS would make the file if the name were accepted, so this shows that the refusal
    // also reaches file creation.
    EXPECT_EQ(CreateFile(c.windows.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
  }
  std::string out;
  // The explicit length of 6 carries the NUL into the view. HostPath takes a C string and would
  // see just "C:\a", so the normalizer is called directly.
  EXPECT_FALSE(dvr::NormalizeWindowsPath(std::string_view("C:\\a\0b", 6), &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  // Relies on a system root that has no drives folder when the test starts; earlier use of drive
  // C: in the same root would make it fail.
  EXPECT_FALSE(fs::exists(Root() / "drives")) << "a refused path created folders";
}

TEST_F(HostPathTest, FindsExistingComponentsWithoutRegardToCase) {
  fs::create_directories(Root() / "drives/c/windows/Settings");
  std::ofstream(Root() / "drives/c/windows/Settings/Tobrin.DAT") << "x";
  fs::path host;
  ASSERT_TRUE(dvr::HostPath("C:\\WINDOWS\\settings\\tobrin.dat", &host));
  EXPECT_EQ(host, Root() / "drives/c/windows/Settings/Tobrin.DAT");
  // "SETTINGS" takes the spelling on disk. "New" does not exist, so it and everything after it
  // keep the case they were given.
  ASSERT_TRUE(dvr::HostPath("c:\\windows\\SETTINGS\\New\\File.Txt", &host));
  EXPECT_EQ(host, Root() / "drives/c/windows/Settings/New/File.Txt");
  // An exact match wins over another spelling of the same name.
  std::ofstream(Root() / "drives/c/windows/Settings/tobrin.dat") << "y";
  // Both spellings now exist side by side, which takes a host file system that distinguishes case.
  ASSERT_TRUE(dvr::HostPath("C:\\Windows\\Settings\\tobrin.dat", &host));
  EXPECT_EQ(host, Root() / "drives/c/windows/Settings/tobrin.dat");
}

TEST_F(HostPathTest, ExeNameFindsTheHostExecutableInTheProgramFolder) {
  // The process id keeps test processes that share the program folder from using the same file
  // name.
  const std::string name = "DvrMapTool" + std::to_string(::getpid());
  const fs::path file = Program() / name;
  std::ofstream(file) << "#!";
  fs::path host;
  // The upper-case suffix shows that ".exe" is recognized in either case; the next call reaches
  // the same file through the current directory.
  EXPECT_TRUE(dvr::HostPath(("C:\\Program Files\\DVR\\" + name + ".EXE").c_str(), &host));
  EXPECT_EQ(host, file);
  EXPECT_TRUE(dvr::HostPath((name + ".exe").c_str(), &host));
  EXPECT_EQ(host, file);
  fs::remove(file);
  // Elsewhere the name is taken as written.
  EXPECT_TRUE(dvr::HostPath(("C:\\" + name + ".exe").c_str(), &host));
  EXPECT_EQ(host.filename(), name + ".exe");
}

TEST_F(HostPathTest, RelativePathsFollowTheCurrentDirectory) {
  fs::create_directories(Root() / "drives/d/Work/Sub");
  ASSERT_TRUE(SetCurrentDirectory("d:\\work\\sub"));
  char buffer[MAX_PATH];
  // The length excludes the terminator: "D:\work\sub" has 11 characters. The text keeps the
  // spelling passed in, though the folders on disk are "Work" and "Sub".
  EXPECT_EQ(GetCurrentDirectory(MAX_PATH, buffer), 11u);
  EXPECT_STREQ(buffer, "D:\\work\\sub");
  EXPECT_EQ(GetCurrentDirectory(5, buffer), 12u) << "too small: the size needed with the terminator";
  fs::path host;
  // ".." is resolved on the text to "D:\work\f.txt", and the lookup then finds "Work" on disk.
  ASSERT_TRUE(dvr::HostPath("..\\f.txt", &host));
  EXPECT_EQ(host, Root() / "drives/d/Work/f.txt");
  ASSERT_TRUE(dvr::HostPath("\\top.txt", &host));
  EXPECT_EQ(host, Root() / "drives/d/top.txt");
  EXPECT_FALSE(SetCurrentDirectory("D:\\missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(HostPathTest, WindowsPathIsTheInverseInsideTheRoot) {
  EXPECT_EQ(dvr::WindowsPath(Root() / "drives/d/Data/x.txt"), "D:\\Data\\x.txt");
  EXPECT_EQ(dvr::WindowsPath(Root() / "drives/c"), "C:\\");
  EXPECT_EQ(dvr::WindowsPath(Program() / "Corvane"), "C:\\Program Files\\DVR\\Corvane");
  // Being under the system root is not enough; the path must lie in a drive folder.
  EXPECT_EQ(dvr::WindowsPath(Root() / "registry.db"), "");
  EXPECT_EQ(dvr::WindowsPath("/etc/passwd"), "");
  // "cd" begins with a valid drive letter but is two characters long, so it names no drive.
  EXPECT_EQ(dvr::WindowsPath(Root() / "drives/cd/x"), "");
}

}  // namespace
