/*
 * Exercises the profile functions against real files, comparing exact bytes after writes and
 * returned values, lengths and last errors after reads. Most tests first put a known text in
 * place, then act through the public functions and look at the file directly or through Read. The
 * child bodies run in separate processes started by the tests, so locking, crash behaviour and
 * change detection are tried across processes as well as threads. Nearly all tests share one file
 * name, and some need that file to be absent when they begin, so state must not carry over from
 * one test to the next.
 */
#include "platform/profile/profile.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/errors.h"
#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/testing/child_process.h"
#include "platform/testing/eventually.h"
#include "platform/profile/profile_test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
constexpr const char* kFile = "C:\\Settings\\Tobrin.dat";

using profile_testing::FileText;
using profile_testing::Host;
using profile_testing::PutFile;

// Also checks on each call that the returned length leaves out the closing zero. That holds for
// single values only; lists contain zeros and go through List instead.
std::string Read(const char* section, const char* key, const char* def = "", const char* file = kFile) {
  char buffer[256];
  const DWORD n = GetPrivateProfileString(section, key, def, buffer, sizeof buffer, file);
  EXPECT_EQ(n, std::strlen(buffer));
  return buffer;
}

// Nearly every line sets a trap: blanks around names, mismatched quotes, a line without "=", one
// without a key, a repeated key, a second [SYSTEM] and a header that is never closed. The tests
// below name these entries and count their lengths, so changing a line here changes their expected
// results.
const char* const kReadFixture[] = {
    "; settings of the recorder",
    "[System]",
    "BD_CHANNEL = 8",
    "Name =  \"Quoted Name\"  ",
    "Single='x'",
    "Mismatch=\"abc'",
    "Empty=",
    "Negative=-5",
    "Mixed=12abc",
    "Letters=abc",
    "Big=99999999999",
    "\t Indented = yes ",
    "NoEquals line",
    "=novalue",
    "Dup=first",
    "Dup=second",
    "[ Camera1 ]",
    "PT_USE=1",
    "[SYSTEM]",
    "BD_CHANNEL=16",
    "Other=from the second copy",
    "[Broken",
    "Hidden=1",
    "[Last]",
    "k=v",
};

class ProfileRead : public testing::TestWithParam<const char*> {
 protected:
  // Joins the lines with the ending under test, so each TEST_P runs once on a "\r\n" file and once
  // on a "\n" file.
  void SetUp() override {
    std::string text;
    for (const char* line : kReadFixture) text += std::string(line) + GetParam();
    PutFile(kFile, text);
  }
};

TEST_P(ProfileRead, StringsFollowTheWindowsRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    std::string expected;
  };
  // The default "-" shows that "Empty" is found and empty, not missing. Where a section or key
  // occurs twice the first one counts, so "Other", present only in the second [SYSTEM], gives its
  // default. "Hidden" follows the unclosed header and can be reached neither through "Broken" nor
  // through "Last". A default loses its trailing blanks but keeps its leading ones.
  const Case cases[] = {
      {"system", "bd_channel", "-", "8"},
      {"SYSTEM", "NAME", "-", "Quoted Name"},
      {"System", "Single", "-", "x"},
      {"System", "Mismatch", "-", "\"abc'"},
      {"System", "Empty", "-", ""},
      {"System", "Indented", "-", "yes"},
      {" System ", " Dup ", "-", "first"},
      {"System", "Other", "none", "none"},
      {"camera1", "PT_USE", "-", "1"},
      {"System", "NoEquals line", "d", "d"},
      {"Broken", "Hidden", "d", "d"},
      {"Last", "Hidden", "d", "d"},
      {"Last", "k", "-", "v"},
      {"System", "Missing", "dflt \t ", "dflt"},
      {"Nowhere", "k", "  spaced default  ", "  spaced default"},
      {"Nowhere", "k", nullptr, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.section, c.key, c.def), c.expected) << c.section << "/" << c.key;

  // Six bytes hold five characters and the zero: "Quoted Name" becomes "Quote" and the result is
  // 5. A default is cut in the same way.
  char small[6];
  EXPECT_EQ(GetPrivateProfileString("System", "Name", "", small, sizeof small, kFile), 5u);
  EXPECT_STREQ(small, "Quote");
  EXPECT_EQ(GetPrivateProfileString("System", "Missing", "default", small, sizeof small, kFile), 5u);
  EXPECT_STREQ(small, "defau");
  EXPECT_EQ(GetPrivateProfileString("System", "Name", "", nullptr, 10, kFile), 0u);
  EXPECT_EQ(GetPrivateProfileString("System", "Name", "", small, 0, kFile), 0u);
}

TEST_P(ProfileRead, NumbersAreSignedDecimal) {
  struct Case {
    const char* key;
    INT def;
    INT expected;
  };
  // "Letters" has a value without digits and gives 0, not its default 9, whereas "Empty" gives its
  // default 7. "Big" does not fit an INT and stops at INT_MAX. Negative results come back as UINT,
  // hence the cast in the comparison.
  const Case cases[] = {
      {"BD_CHANNEL", 0, 8},  {"Negative", 0, -5},       {"Mixed", 0, 12}, {"Letters", 9, 0},
      {"Empty", 7, 7},       {"Missing", -3, -3},       {"Name", 4, 0},   {"Big", 0, INT_MAX},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<INT>(GetPrivateProfileInt("System", c.key, c.def, kFile)), c.expected) << c.key;
  EXPECT_EQ(GetPrivateProfileInt("Camera1", "pt_use", 0, kFile), 1u);
}

// Takes the length explicitly because the lists contain zeros. Callers pass n + 1 since the result
// counts the zero after each name but not the final one: "System", "Camera1" and "Last" give 7 + 8
// + 5 = 20, and the 21st byte closes the list.
std::string List(const char* buffer, DWORD length) { return std::string(buffer, length); }

TEST_P(ProfileRead, ListsAreDoubleZeroTerminatedAndCutAsOnWindows) {
  char buffer[256];
  DWORD n = GetPrivateProfileSectionNames(buffer, sizeof buffer, kFile);
  EXPECT_EQ(List(buffer, n + 1), "System\0Camera1\0Last\0\0"s);
  // A null section asks for the section names, so the length must be the same 20 as above.
  n = GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, sizeof buffer, kFile);
  EXPECT_EQ(n, 20u);
  // A null key lists the key names. "Dup" appears once although the file has it twice, and the
  // line without "=", the one without a key and the second [SYSTEM] add nothing.
  n = GetPrivateProfileString("SYSTEM", nullptr, nullptr, buffer, sizeof buffer, kFile);
  EXPECT_EQ(List(buffer, n + 1),
            "BD_CHANNEL\0Name\0Single\0Mismatch\0Empty\0Negative\0Mixed\0Letters\0Big\0Indented\0Dup\0\0"s);
  n = GetPrivateProfileSection("camera1", buffer, sizeof buffer, kFile);
  EXPECT_EQ(List(buffer, n + 1), "PT_USE=1\0\0"s);

  // A cut list keeps two bytes for its closing zeros: of ten bytes, eight carry data, "System",
  // its zero and the "C" of "Camera1". The result is therefore 8, size minus 2.
  char small[10];
  EXPECT_EQ(GetPrivateProfileSectionNames(small, sizeof small, kFile), 8u);
  EXPECT_EQ(List(small, sizeof small), "System\0C\0\0"s);
  EXPECT_EQ(GetPrivateProfileSection("System", small, sizeof small, kFile), 8u);
  EXPECT_EQ(List(small, sizeof small), "BD_CHANN\0\0"s);
  // The default "x" plays no part when keys are listed; a missing section gives an empty list.
  EXPECT_EQ(GetPrivateProfileString("Nowhere", nullptr, "x", small, sizeof small, kFile), 0u);
  EXPECT_EQ(List(small, 2), "\0\0"s);
  // One byte has room for a single zero only, and the call must not write a second one behind it.
  EXPECT_EQ(GetPrivateProfileSectionNames(small, 1, kFile), 0u);
  EXPECT_EQ(small[0], '\0');
}

// The second character of "\r\n" is "\n", while that of "\n" is the string's closing zero, which
// picks the suffix.
INSTANTIATE_TEST_SUITE_P(LineEndings, ProfileRead, testing::Values("\r\n", "\n"),
                         [](const auto& info) { return std::string(info.param[1] ? "CRLF" : "LF"); });

TEST(Profile, MissingFilesAndBadNamesGiveTheDefault) {
  EXPECT_EQ(Read("S", "k", "def", "C:\\None\\none.ini"), "def");
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 42, "none.ini"), 42u);
  // Filled beforehand so that the two zeros checked below can only come from the call.
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, "none.ini"), 0u);
  EXPECT_EQ(List(buffer, 2), "\0\0"s);
  // A name with no place on the machine also gives the default, and the last error tells the
  // reason: a network path is an invalid name, and 400 characters in a row are too long.
  EXPECT_EQ(Read("S", "k", "def", "\\\\server\\share\\x.ini"), "def");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(Read("S", "k", "def", ("C:\\" + std::string(400, 'n')).c_str()), "def");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

TEST(Profile, BareFileNamesLiveInTheWindowsDirectory) {
  ASSERT_TRUE(WritePrivateProfileString("System", "Key", "1", "Bare.ini"));
  EXPECT_EQ(FileText("C:\\Windows\\Bare.ini"), "[System]\r\nKey=1\r\n");
  // The full path in another case must lead to the file that the bare name created.
  EXPECT_EQ(Read("system", "key", "", "C:\\WINDOWS\\bare.INI"), "1");
  ASSERT_TRUE(WriteProfileString("Ports", "COM1", "9600"));
  EXPECT_EQ(FileText("C:\\Windows\\win.ini"), "[Ports]\r\nCOM1=9600\r\n");
  EXPECT_EQ(GetProfileInt("ports", "com1", 0), 9600u);
}

// Comments, a blank line and uneven spacing sit between the keys, so that an edit which disturbs
// its neighbours shows up in the byte comparison.
constexpr const char* kWriteBase =
    "; top comment\r\n"
    "[A]\r\n"
    "one=1\r\n"
    "; note\r\n"
    "two = 2\r\n"
    "\r\n"
    "[B]\r\n"
    "x=y\r\n";

TEST(Profile, WritesChangeOnlyTheLinesConcerned) {
  struct Case {
    const char* what;
    std::function<BOOL()> write;
    std::string after;
  };
  // A new key goes after the last key of its section, ahead of the blank line. Deleting a section
  // takes its comments and blank lines along, but the comment above the first header stays.
  // Replacing a section swaps only its keys: "p" and "q" follow the header, while "; note" and the
  // blank line remain.
  const Case cases[] = {
      {"new key", [] { return WritePrivateProfileString("a", "Three", "3", kFile); },
       "; top comment\r\n[A]\r\none=1\r\n; note\r\ntwo = 2\r\nThree=3\r\n\r\n[B]\r\nx=y\r\n"},
      {"changed key keeps its case and spacing", [] { return WritePrivateProfileString("A", "TWO", "22", kFile); },
       "; top comment\r\n[A]\r\none=1\r\n; note\r\ntwo = 22\r\n\r\n[B]\r\nx=y\r\n"},
      {"new section", [] { return WritePrivateProfileString("C", "k", "v", kFile); },
       std::string(kWriteBase) + "[C]\r\nk=v\r\n"},
      {"deleted key", [] { return WritePrivateProfileString("A", "ONE", nullptr, kFile); },
       "; top comment\r\n[A]\r\n; note\r\ntwo = 2\r\n\r\n[B]\r\nx=y\r\n"},
      {"deleted section", [] { return WritePrivateProfileString("a", nullptr, nullptr, kFile); },
       "; top comment\r\n[B]\r\nx=y\r\n"},
      {"same value", [] { return WritePrivateProfileString("b", "X", "y", kFile); }, kWriteBase},
      {"deleting what is not there", [] { return WritePrivateProfileString("A", "none", nullptr, kFile); },
       kWriteBase},
      {"flush", [] { return WritePrivateProfileString(nullptr, nullptr, nullptr, kFile); }, kWriteBase},
      {"replaced section", [] { return WritePrivateProfileSection("A", "p=1\0q=2\0", kFile); },
       "; top comment\r\n[A]\r\np=1\r\nq=2\r\n; note\r\n\r\n[B]\r\nx=y\r\n"},
      {"section deleted by a null list", [] { return WritePrivateProfileSection("B", nullptr, kFile); },
       "; top comment\r\n[A]\r\none=1\r\n; note\r\ntwo = 2\r\n\r\n"},
  };
  for (const auto& c : cases) {
    // Each case starts from the base text again, so none depends on the one before. The writes are
    // wrapped in lambdas to run only after this.
    PutFile(kFile, kWriteBase);
    EXPECT_TRUE(c.write()) << c.what;
    EXPECT_EQ(FileText(kFile), c.after) << c.what;
  }
}

// An existing file keeps its own line ending, here "\n", even for a section that is added; a file
// made by the write gets "\r\n".
TEST(Profile, WritesFollowTheFileStyleAndCreateFiles) {
  PutFile(kFile, "[A]\nk=1\n");
  ASSERT_TRUE(WritePrivateProfileString("A", "j", "2", kFile));
  ASSERT_TRUE(WritePrivateProfileString("B", "i", "3", kFile));
  EXPECT_EQ(FileText(kFile), "[A]\nk=1\nj=2\n[B]\ni=3\n");
  ASSERT_TRUE(WritePrivateProfileString("New", "Key", "-5", "C:\\Settings\\new.ini"));
  EXPECT_EQ(FileText("C:\\Settings\\new.ini"), "[New]\r\nKey=-5\r\n");
  EXPECT_EQ(static_cast<INT>(GetPrivateProfileInt("new", "key", 0, "C:\\Settings\\new.ini")), -5);
}

TEST(Profile, RefusesWritesThatWouldDamageOtherEntries) {
  PutFile(kFile, kWriteBase);
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    const char* file;
    DWORD error;
  };
  // Each of the first seven entries would break the structure of the file: a line break in a value
  // or section name would start a line of its own, "; k" would read as a comment, "[k]" as a
  // header, and " " is empty once its blanks are dropped. A key without a section has nowhere to
  // go. The last two fail because of the file name.
  const Case cases[] = {
      {"A]", "k", "v", kFile, ERROR_INVALID_PARAMETER},
      {"A\r\n[B", "k", "v", kFile, ERROR_INVALID_PARAMETER},
      {"A", "k=x", "v", kFile, ERROR_INVALID_PARAMETER},
      {"A", "k", "a\r\nx=evil", kFile, ERROR_INVALID_PARAMETER},
      {"A", "; k", "v", kFile, ERROR_INVALID_PARAMETER},
      {"A", "[k]", "v", kFile, ERROR_INVALID_PARAMETER},
      {"A", " ", "v", kFile, ERROR_INVALID_PARAMETER},
      {nullptr, "k", "v", kFile, ERROR_INVALID_PARAMETER},
      {"A", "k", "v", "\\\\server\\share\\x.ini", ERROR_INVALID_NAME},
      {"A", "k", "v", "C:\\No\\Folder\\x.ini", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // Cleared so that a code left by the previous case cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, c.file)) << (c.key ? c.key : "");
    EXPECT_EQ(GetLastError(), c.error) << (c.key ? c.key : "");
  }
  // One bad line refuses the whole list, so the valid "ok=1" before it must not reach the file
  // either.
  EXPECT_FALSE(WritePrivateProfileSection("A", "ok=1\0no equals\0", kFile));
  EXPECT_EQ(FileText(kFile), kWriteBase);
  // A refused write must not create the folders it was missing.
  EXPECT_FALSE(fs::exists(dvr::SystemRoot() / "drives/c/No"));
}

TEST(Profile, ThreadsWritingOneFileLoseNothing) {
  // Only the folder is made, so the threads also compete to create the file.
  fs::create_directories(Host(kFile).parent_path());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) {
        const std::string key = "T" + std::to_string(t) + "_" + std::to_string(i);
        // All threads write to the same three sections, S0 to S2, under keys of their own. The key
        // doubles as the value, so a mixed-up entry would be noticed.
        EXPECT_TRUE(WritePrivateProfileString(("S" + std::to_string(i % 3)).c_str(), key.c_str(), key.c_str(), kFile));
        // A thread must see its own write at once, even while the others keep replacing the file.
        EXPECT_EQ(Read(("S" + std::to_string(i % 3)).c_str(), key.c_str()), key);
      }
    });
  }
  for (auto& t : threads) t.join();
  // The second pass runs after all writers are done and finds keys that a later replacement would
  // have dropped, 200 in all.
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 50; ++i) {
      const std::string key = "T" + std::to_string(t) + "_" + std::to_string(i);
      EXPECT_EQ(Read(("S" + std::to_string(i % 3)).c_str(), key.c_str()), key);
    }
  }
}

// Expects a key prefix and a count. A failed write ends the child with 1, which the parent sees as
// its exit code.
DVR_TEST_CHILD(WriteKeys) {
  const std::string prefix = args.at(0);
  const int count = std::stoi(args.at(1));
  for (int i = 0; i < count; ++i) {
    const std::string key = prefix + std::to_string(i);
    if (!WritePrivateProfileString(i % 2 ? "Odd" : "Even", key.c_str(), std::to_string(i).c_str(), kFile)) return 1;
  }
  return 0;
}

TEST(Profile, TwoProcessesWritingOneFileLoseNothing) {
  constexpr int kKeys = 1000;
  fs::create_directories(Host(kFile).parent_path());
  // The prefixes keep the keys apart while both children write to the same two sections, so 2000
  // entries must survive.
  const pid_t first = dvr::testing::SpawnChild("WriteKeys", {"P", std::to_string(kKeys)});
  const pid_t second = dvr::testing::SpawnChild("WriteKeys", {"Q", std::to_string(kKeys)});
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(dvr::testing::WaitChild(first), 0);
  EXPECT_EQ(dvr::testing::WaitChild(second), 0);
  int missing = 0;
  for (const char* prefix : {"P", "Q"}) {
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = prefix + std::to_string(i);
      // The default -1 equals no i, so a lost key counts as missing just as a wrong value does.
      // Key "P7", for example, must hold 7 in section "Odd".
      missing += static_cast<INT>(GetPrivateProfileInt(i % 2 ? "odd" : "even", key.c_str(), -1, kFile)) != i;
    }
  }
  EXPECT_EQ(missing, 0);
}

// Never returns; the parent has to kill it.
DVR_TEST_CHILD(RewriteForever) {
  for (int i = 0;; ++i) WritePrivateProfileString("State", "Counter", std::to_string(i).c_str(), kFile);
}

TEST(Profile, AWriterKilledMidwayLeavesACompleteFile) {
  std::string text = "[State]\r\nCounter=start\r\n";
  // The padding brings the file to about 96,000 bytes, so that each replacement takes long enough
  // for the kill to land in the middle of one.
  for (int s = 0; s < 100; ++s) {
    text += "[Pad" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < 20; ++k) text += "Key" + std::to_string(k) + "=" + std::string(40, 'x') + "\r\n";
  }
  PutFile(kFile, text);
  for (int round = 0; round < 3; ++round) {
    const pid_t child = dvr::testing::SpawnChild("RewriteForever");
    ASSERT_GT(child, 0);
    // Waits of 150, 220 and 290 ms let the kill strike at different moments.
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + 70 * round));
    ::kill(child, SIGKILL);
    // 128 plus the signal number shows that the child was still running when it was killed and had
    // not ended by itself.
    EXPECT_EQ(dvr::testing::WaitChild(child), 128 + SIGKILL);
    const std::string after = FileText(kFile);
    // The counter's digits change the total size, so only the part from [Pad0] to the end can be
    // compared in length.
    EXPECT_EQ(after.size() - after.find("[Pad0]"), text.size() - text.find("[Pad0]")) << "the tail was cut";
    EXPECT_EQ(Read("Pad99", "Key19"), std::string(40, 'x'));
    EXPECT_NE(Read("State", "Counter"), "");
  }
  // The dead writer's lock went with it.
  EXPECT_TRUE(WritePrivateProfileString("State", "Counter", "done", kFile));
  EXPECT_EQ(Read("State", "Counter"), "done");
}

// Turns the BOOL into an exit code, where 0 means success.
DVR_TEST_CHILD(WriteOneKey) { return WritePrivateProfileString("S", "k", args.at(0).c_str(), kFile) ? 0 : 1; }

// Polls for up to one second: the promise made to readers.
bool SeenWithinASecond(const char* section, const char* key, const std::string& expected) {
  // With "<missing>" as the default the same helper can also wait for a file to disappear.
  return dvr::testing::Eventually([&] { return Read(section, key, "<missing>") == expected; }, 1);
}

TEST(Profile, ACachedReaderSeesOtherWritersWithinASecond) {
  // The folder has to exist for a watch to be set on it; without one the entry would be checked by
  // signature, and notifications would go untested.
  fs::create_directories(Host(kFile).parent_path());
  EXPECT_EQ(Read("S", "k", "<missing>"), "<missing>");  // the missing file is cached too
  ASSERT_EQ(dvr::testing::WaitChild(dvr::testing::SpawnChild("WriteOneKey", {"from child"})), 0);
  EXPECT_TRUE(SeenWithinASecond("S", "k", "from child"));

  PutFile(kFile, "[S]\nk=renamed over\n");  // replaced by rename
  EXPECT_TRUE(SeenWithinASecond("S", "k", "renamed over"));

  // Goes around the file layer, so this process does not count it as a change of its own and the
  // reader learns of it as it would of another process's write. Polling also tolerates the moment
  // when the file is empty.
  std::ofstream(Host(kFile), std::ios::trunc) << "[S]\nk=edited in place\n";
  EXPECT_TRUE(SeenWithinASecond("S", "k", "edited in place"));

  fs::rename(Host(kFile), Host(kFile).parent_path() / "TOBRIN.DAT");  // another spelling
  EXPECT_TRUE(SeenWithinASecond("S", "k", "edited in place"));
  // Host resolves the name afresh and has to find the file under its new spelling, otherwise
  // nothing is removed and the value stays.
  fs::remove(Host(kFile));
  EXPECT_TRUE(SeenWithinASecond("S", "k", "<missing>"));
}

TEST(Profile, AFileInAFolderMadeLaterIsSeenToo) {
  // No folder, no notification: this entry is checked by its signature.
  EXPECT_EQ(Read("S", "k", "<missing>", "C:\\Later\\x.ini"), "<missing>");
  // The entry was cached with the signature of a file that does not exist. The next read finds a
  // different one and loads the file, so no polling is needed.
  PutFile("C:\\Later\\x.ini", "[S]\nk=arrived\n");
  EXPECT_EQ(Read("S", "k", "<missing>", "C:\\Later\\x.ini"), "arrived");
}

}  // namespace
