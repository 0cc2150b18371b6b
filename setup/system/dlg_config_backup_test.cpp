// The configuration backup popup with the default skin, driven through its
// buttons with scripted folder, file and message answers, on a system root
// holding a known Tobrin.dat and a registry store of two users: the bytes
// of a backup, the cipher against OpenSSL, a round trip, files of another
// pass-phrase digit, the refusals, a backup that cannot be written, and the
// camera types reset with and without the IP camera library.
#include "setup/system/dlg_config_backup.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <spawn.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/testing/openssl_rc2.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/testing/child_process.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/crypto/base64_decoder.h"
#include "setup/core/crypto/key_set_generator.h"
#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/users/registry_access.h"
#include "setup/system/backup_file.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

// POSIX leaves this declaration to the program; RunResetFrom copies the environment from it.
extern char** environ;

namespace corvane::system::testing {
namespace {
namespace dlg_config_backup_test_local {

namespace fs = std::filesystem;
using corvane::testing::ReadOnly;
using dvr::script::Kind;
using Popup = Scripted<CDlgConfigBackup>;
using Step = std::function<void(Popup&)>;

// Seven characters; the backup's header pads them with 41 zero bytes to a field of 48.
constexpr const char* kVersion = "DVR-4.2";
constexpr const char* kSettingsPath = "C:\\Windows\\Tobrin.dat";
constexpr const char* kLongId = "abcdefghijklmnopqrstuvwxyz012";  // 29 characters
constexpr int kChannels = 16;

fs::path Host(const std::string& windowsPath) {
  fs::path host;
  // A path that cannot be mapped is recorded as a failure, but the test goes on with an empty
  // path, since a fatal assertion cannot be used in a function that returns a value.
  EXPECT_TRUE(dvr::HostPath(windowsPath.c_str(), &host)) << windowsPath;
  return host;
}

// A file that is missing reads as an empty string, so callers compare contents and need no
// separate check for existence.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  // Binary mode and the string's own length keep line ends and zero bytes exactly as given; an
  // older, longer file is cut first.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads four bytes with the lowest first: 50 00 00 00 in hex gives 80. The cast to unsigned char
// keeps a byte of 0x80 or more from spreading its sign over the higher bits.
uint32_t U32(const std::string& bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The reverse of U32: 100 is stored as 64 00 00 00 in hex.
void SetU32(std::string* bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}

// Builds a record from zeros. The rights text must have at least 7 digits, one for each of the
// first seven rights; the level becomes the eighth. Channels 1, 4, 7, 10, 13 and 16 are set, a
// pattern with gaps in which a shifted channel would show.
USERREC User(const char* id, const char* password, const char* rights, int level, int carried1, int carried2) {
  USERREC rec{};
  std::strcpy(rec.id, id);
  std::strcpy(rec.password, password);
  for (int i = 0; i < 7; ++i) rec.rights[i] = rights[i] - '0';
  rec.rights[7] = level;
  for (int c = 0; c < kChannels; c += 3) rec.channels[c] = 1;
  rec.carried1 = carried1;
  rec.carried2 = carried2;
  return rec;
}

// The store as text: every user's stored value and whether it is the
// default one.
std::string Store() {
  // A fresh object reads what has really been stored, independent of any popup's own list. An
  // empty store gives "0;", and a failed load gives a negative count with no users behind it.
  CRegistryAccess store;
  const int count = store.LoadUserList(kChannels);
  std::string text = std::to_string(count) + ";";
  for (int i = 0; i < count; ++i) {
    const USERREC& rec = store.GetUserList()[i];
    text += FormatStoredUser(rec, kChannels) + "," + std::to_string(rec.isDefault) + ";";
  }
  return text;
}

// Takes the list by value because it may have to reserve room in it. The assertion leaves only
// this function, so a calling test would run on after the failure.
void SaveStore(std::vector<USERREC> users) {
  CRegistryAccess store;
  users.reserve(1);  // the store refuses a null list, also an empty one
  ASSERT_TRUE(store.SaveUserList(users.data(), static_cast<int>(users.size()), kChannels));
}

std::string Base64Decode(const std::string& text) {
  Base64Decoder decoder;
  decoder.Put(reinterpret_cast<const BYTE*>(text.data()), static_cast<unsigned>(text.size()));
  decoder.Flush();
  std::string out(decoder.Size(), '\0');
  if (!out.empty()) decoder.Get(reinterpret_cast<BYTE*>(out.data()));
  return out;
}

// The texts of the message boxes asked since the last Reset, in order; the folder and file dialogs
// are left out.
std::vector<std::string> Messages() {
  std::vector<std::string> texts;
  for (const auto& q : dvr::script::Asked())
    if (q.kind == Kind::kMessageBox) texts.push_back(q.text);
  return texts;
}

// Steps that press the popup's buttons as the operator would.
Step ChooseFolder(const std::string& folder) {
  return [folder](Popup& p) {
    // The answer is queued before the click, since the click opens the dialog that needs it.
    dvr::script::AnswerFile(Kind::kFolder, folder);
    ClickOn(p.GetControl(kBackupBrowseId));
  };
}
Step BackUp(const std::string& name) {
  return [name](Popup& p) {
    p.GetControl(kBackupNameId)->SetWindowText(name.c_str());
    // One answer is enough for each outcome of a backup except a cipher exception, which shows a
    // second box; the test of that case queues the other answer itself.
    dvr::script::AnswerMessageBox(IDOK);
    ClickOn(p.GetControl(kBackupRunId));
  };
}
Step ChooseRestoreFile(const std::string& path) {
  return [path](Popup& p) {
    dvr::script::AnswerFile(Kind::kOpenFile, path);
    ClickOn(p.GetControl(kRestoreBrowseId));
  };
}
Step Restore() {
  return [](Popup& p) {
    // Each way through the popup's restore shows exactly one box, so a single answer serves
    // success and refusal alike.
    dvr::script::AnswerMessageBox(IDOK);
    ClickOn(p.GetControl(kRestoreRunId));
  };
}
Step Close() {
  return [](Popup& p) { ClickOn(p.GetControl(kBackupCloseId)); };
}

class ConfigBackupTest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // The popup writes this version into a backup and compares it on restore, so both must run
    // under the same value unless a test wants a refusal.
    std::strcpy(theApp.m_szVersionType, kVersion);
    theApp.m_nChannelCount = kChannels;
    theApp.m_nAllUser = 0;
    // The only camera entry has TYPE 0, so the camera reset after a restore has nothing to change
    // and the file can be compared byte for byte.
    settings_ = "[SYSTEM]\r\nVersion_type=DVR-4.2\r\nBD_CHANNEL=4\r\n[Camera1]\r\nTYPE=0\r\n";
    // Adds a zero byte and 0xff, which would show up any step that treats the settings as text.
    // The zero is built separately because a plain literal would end there.
    settings_ += std::string(1, '\0') + "\xff binary tail";
    WriteBytes(Host(kSettingsPath), settings_);
    // The two users differ where the format could go wrong: a long id against a short one, a
    // password against an empty one, level 0 against 2, and a positive against a negative carried
    // value.
    admin_ = User(kLongId, "pw-Secret1", "1111111", 0, 7, 1);
    guest_ = User("guest", "", "0000000", 2, -3, 0);
    guest_.isDefault = 1;
    SaveStore({admin_, guest_});
    // Created here because the popup does not create a folder that is missing.
    fs::create_directories(Host("C:\\backup"));
  }
  void TearDown() override {
    // theApp is shared by the tests of this program, so the version is taken back.
    theApp.m_szVersionType[0] = '\0';
    PopupTest::TearDown();
  }

  // Closes the popup after the given steps, so the result is that of OnClose: IDOK if the last
  // restore succeeded, else IDCANCEL.
  int Run(std::vector<Step> steps) {
    Popup popup;
    for (Step& step : steps) popup.steps.push_back(std::move(step));
    popup.steps.push_back(Close());
    return static_cast<int>(popup.DoModal());
  }

  // A backup of the fixture made through the popup.
  std::string MakeBackup() {
    // IDCANCEL although the backup succeeded, since only a restore makes the popup end with IDOK.
    EXPECT_EQ(Run({ChooseFolder("C:\\backup"), BackUp("set")}), IDCANCEL);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Finish"});
    EXPECT_EQ(dvr::script::Asked().front().title, "Select a backup folder ");
    // Clears the record of questions, so the calling test sees only its own messages.
    dvr::script::Reset();
    return ReadBytes(Host("C:\\backup\\set.bak"));
  }

  std::string settings_;
  USERREC admin_{};
  USERREC guest_{};
};

TEST_F(ConfigBackupTest, BackupHoldsHeaderSettingsAndEncryptedUsers) {
  const std::string file = MakeBackup();
  const std::size_t s = settings_.size();
  // A header of 80 bytes, the settings as they are, then 636 bytes for each user: two text slots
  // of 200 and a record of 236.
  ASSERT_EQ(file.size(), 80 + s + 2 * 636);
  EXPECT_EQ(std::string(file.data(), 12), std::string("SET_BU") + std::string(6, '\0'));
  // The four numbers from offset 12 on are where the settings begin, where the users begin, the
  // size of the settings and the number of users.
  EXPECT_EQ(U32(file, 12), 80u);
  EXPECT_EQ(U32(file, 16), 80 + s);
  EXPECT_EQ(U32(file, 20), s);
  EXPECT_EQ(U32(file, 24), 2u);
  EXPECT_EQ(std::string(file.data() + 28, 48), std::string(kVersion) + std::string(48 - 7, '\0'));
  EXPECT_EQ(U32(file, 76), 0u);
  EXPECT_EQ(file.substr(80, s), settings_);

  const USERREC* users[2] = {&admin_, &guest_};
  // id 29 characters: 32 bytes of cipher, 44 Base64 characters; an empty
  // password: 8 bytes, 12 characters; "guest" and "pw-Secret1": 8 and 16.
  const std::size_t textLengths[2][2] = {{44, 24}, {12, 12}};
  for (int u = 0; u < 2; ++u) {
    SCOPED_TRACE(u);
    const std::size_t entry = 80 + s + u * 636;
    for (int f = 0; f < 2; ++f) {
      const std::string slot = file.substr(entry + f * 200, 200);
      const std::size_t length = textLengths[u][f];
      // The first character outside the Base64 alphabet must be the line end at the expected
      // length. The check after it makes sure that nothing but zeros fills the rest of the slot.
      EXPECT_EQ(slot.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), length);
      EXPECT_EQ(slot[length], '\n');
      EXPECT_EQ(slot.substr(length + 1), std::string(200 - length - 1, '\0'));
    }
    const std::size_t rec = entry + 400;
    // The record's first 60 bytes are blank, as the id and password travel only in the two slots
    // before it.
    EXPECT_EQ(file.substr(rec, 60), std::string(60, '\0'));
    for (int r = 0; r < 8; ++r) EXPECT_EQ(static_cast<int32_t>(U32(file, rec + 60 + 4 * r)), users[u]->rights[r]);
    // The administrator (level 0) holds every channel; the guest every third.
    EXPECT_EQ(U32(file, rec + 92), 1u);                     // channel 1
    // The administrator's own record has channel 2 unset, as User sets only every third one. The 1
    // found here therefore comes from level 0 and not from the record.
    EXPECT_EQ(U32(file, rec + 96), static_cast<uint32_t>(u == 0));  // channel 2
    EXPECT_EQ(U32(file, rec + 104), 1u);                    // channel 4
    EXPECT_EQ(static_cast<int32_t>(U32(file, rec + 220)), users[u]->carried1);
    // Only the guest was marked as the default user in SetUp.
    EXPECT_EQ(U32(file, rec + 224), static_cast<uint32_t>(u == 1));
    EXPECT_EQ(static_cast<int32_t>(U32(file, rec + 228)), users[u]->carried2);
  }
  // The search starts behind the settings, which the backup carries unencrypted.
  for (const char* plain : {kLongId, "pw-Secret1", "guest"})
    EXPECT_EQ(file.find(plain, 80 + s), std::string::npos) << plain;
}

TEST_F(ConfigBackupTest, OpensAtItsSizeWithItsControlsAndBacksUpAnEmptyStore) {
  SaveStore({});
  Popup popup;
  popup.steps.push_back([](Popup& p) {
    EXPECT_EQ(WindowSize(&p), CRect(0, 0, 434, 330));
    for (UINT id : {kBackupCloseId, kBackupBrowseId, kBackupRunId, kRestoreBrowseId, kRestoreRunId, kBackupNameId,
                    kBackupFolderId, kRestoreFolderId, kRestoreTitleId, kBackupPanelId, kRestorePanelId})
      EXPECT_NE(p.GetControl(id), nullptr) << id;
    EXPECT_TRUE(p.GetControl(kBackupFolderId)->GetStyle() & WS_BORDER);
  });
  // This popup is run directly and not through Run, so the closing step has to be added by hand.
  popup.steps.push_back(Close());
  EXPECT_EQ(popup.DoModal(), IDCANCEL);
  const std::string file = MakeBackup();
  EXPECT_EQ(file.size(), 80 + settings_.size());
  EXPECT_EQ(U32(file, 24), 0u);

  // A user is stored first, so that restoring the empty backup has something to remove; the store
  // must end with no users at all.
  SaveStore({admin_});
  EXPECT_EQ(Run({ChooseRestoreFile("C:\\backup\\set.bak"), Restore()}), IDOK);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Finish"});
  EXPECT_EQ(Store(), "0;");
}

// Key bytes: SHA-1 of the digit cut to the provider's 40 bits, zero salt.
TEST_F(ConfigBackupTest, SlotIsRc2UnderTheDigitThreeKey) {
  const std::string file = MakeBackup();
  const std::string slot = file.substr(80 + settings_.size(), 200);
  // The text up to the first zero byte includes the line end, which the decoder has to pass over.
  const std::string cipher = Base64Decode(slot.substr(0, slot.find('\0')));
  ASSERT_EQ(cipher.size(), 32u);

  BYTE digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const BYTE*>("3"), 1, digest);
  // Five bytes of the digest are the 40 bits; the eleven zeros behind them bring the key to 16
  // bytes, while 40 is still given to OpenSSL as its effective length.
  std::vector<BYTE> key(digest, digest + 5);
  key.resize(16, 0);
  // The 29 characters without a final zero, as the popup must have encrypted them for the two
  // results to agree.
  const std::vector<BYTE> plain(kLongId, kLongId + std::strlen(kLongId));
  const auto reference = dvr::testing::OpenSslRc2CbcEncrypt(key, 40, plain);
  // RC2 belongs to OpenSSL's legacy provider, which an installation may lack. The check of the
  // cipher's length above has run by then in any case.
  if (!reference) GTEST_SKIP() << dvr::testing::kNoLegacyProvider;
  EXPECT_EQ(std::vector<BYTE>(cipher.begin(), cipher.end()), *reference);
}

TEST_F(ConfigBackupTest, RestoreBringsBackUsersAndSettings) {
  MakeBackup();
  const std::string before = Store();
  // Both the store and the settings are changed after the backup. The settings are made 5000 bytes
  // longer, so a restore that wrote over them without cutting the file would leave a tail.
  SaveStore({User("other", "x", "0000000", 1, 0, 0)});
  WriteBytes(Host(kSettingsPath), settings_ + std::string(5000, 'z'));

  // Through the "All files" filter: the file of the same title and ".bak" is read.
  EXPECT_EQ(Run({ChooseRestoreFile("C:\\backup\\set.txt"), Restore()}), IDOK);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Finish"});
  EXPECT_EQ(dvr::script::Asked().front().title, "select restore file");
  EXPECT_EQ(Store(), before);
  EXPECT_EQ(ReadBytes(Host(kSettingsPath)), settings_);
  // Store() compares formatted text; here the id and passwords are checked in plain, as a page
  // would get them.
  CRegistryAccess store;
  ASSERT_EQ(store.LoadUserList(kChannels), 2);
  EXPECT_STREQ(store.GetUserList()[0].id, kLongId);
  EXPECT_STREQ(store.GetUserList()[0].password, "pw-Secret1");
  EXPECT_STREQ(store.GetUserList()[1].password, "");
}

TEST_F(ConfigBackupTest, FileOfAnotherPassPhraseDigitRestores) {
  KeySetGenerator keys;  // as the popup makes sure, before any cipher
  // The file is built directly, because the popup offers no choice of digit. Nothing tells the
  // popup about the 7 either, so reading has to find it out. BD_CHANNEL=0 leaves the camera reset
  // no camera to visit.
  WriteBytes(Host("C:\\backup\\seven.bak"), BuildBackupFile(kVersion, "[SYSTEM]\r\nBD_CHANNEL=0\r\n", {admin_}, '7'));
  EXPECT_EQ(Run({ChooseRestoreFile("C:\\backup\\seven.bak"), Restore()}), IDOK);
  CRegistryAccess store;
  ASSERT_EQ(store.LoadUserList(kChannels), 1);
  EXPECT_STREQ(store.GetUserList()[0].id, kLongId);
  EXPECT_STREQ(store.GetUserList()[0].password, "pw-Secret1");
}

TEST_F(ConfigBackupTest, DamagedOrForeignFilesAreRefusedAndChangeNothing) {
  const std::string good = MakeBackup();
  const std::size_t firstSlot = 80 + settings_.size();
  struct Case {
    const char* what;
    std::function<void(std::string*)> damage;
    std::string message;
    // False only in the last row, where Restore is pressed with empty path fields.
    bool chooseFile = true;
  };
  // Each row spoils one thing. The offsets are those of the header: 20 the size of the settings,
  // 24 the number of users, 28 the version. The row of 100 users also adds 98 entries to the 2
  // that are there, so the length fits and only the number can be at fault; the row of 101 leaves
  // the length wrong, yet the number must be what is reported.
  const Case cases[] = {
      {"other version", [](std::string* f) { (*f)[28] = 'X'; }, SkinText(kTextOtherVersion)},
      {"empty version", [](std::string* f) { std::memset(f->data() + 28, 0, 48); }, SkinText(kTextOtherVersion)},
      {"bad magic", [](std::string* f) { (*f)[0] = 'X'; }, "the xx.bak file is not the DVR of information"},
      {"one byte short", [](std::string* f) { f->pop_back(); }, SkinText(kTextBackupDamaged)},
      {"100 users", [](std::string* f) { SetU32(f, 24, 100); f->resize(f->size() + 98 * 636); },
       SkinText(kTextBackupTooMany)},
      {"101 users", [](std::string* f) { SetU32(f, 24, 101); }, SkinText(kTextBackupTooMany)},
      {"settings beyond the file", [](std::string* f) { SetU32(f, 20, static_cast<uint32_t>(f->size())); },
       SkinText(kTextBackupDamaged)},
      // Seven bytes of cipher: no key of any digit decrypts them.
      {"corrupted slot", [&](std::string* f) { std::memcpy(f->data() + firstSlot, "AAAAAAAAAA==\n", 13); },
       SkinText(kTextBackupBadUser)},
      {"no file chosen", [](std::string*) {}, "Select the Restore File", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dvr::script::Reset();
    std::string damaged = good;
    c.damage(&damaged);
    WriteBytes(Host("C:\\backup\\bad.bak"), damaged);
    // Taken just before the attempt, to show afterwards that the refusal left the users alone.
    const std::string store = Store();
    std::vector<Step> steps;
    if (c.chooseFile) steps.push_back(ChooseRestoreFile("C:\\backup\\bad.bak"));
    steps.push_back(Restore());
    EXPECT_EQ(Run(std::move(steps)), IDCANCEL);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(Store(), store);
    EXPECT_EQ(ReadBytes(Host(kSettingsPath)), settings_);
  }
}

TEST_F(ConfigBackupTest, FailedRestoreAfterAGoodOneClosesWithCancel) {
  std::string file = MakeBackup();
  file.pop_back();
  WriteBytes(Host("C:\\backup\\short.bak"), file);
  // The first restore alone would end in IDOK. The refused second one takes that back, although
  // the first has really replaced the data.
  EXPECT_EQ(Run({ChooseRestoreFile("C:\\backup\\set.bak"), Restore(), ChooseRestoreFile("C:\\backup\\short.bak"),
                 Restore()}),
            IDCANCEL);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Finish", SkinText(kTextBackupDamaged)}));
}

TEST_F(ConfigBackupTest, BackupThatCannotBeWrittenSaysSoAndLeavesNoFile) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string message;
  };
  // Not const, since the steps of each case are moved into Run.
  Case cases[] = {
      {"missing folder", {ChooseFolder("C:\\nowhere"), BackUp("set")}, SkinText(kTextBackupFailed)},
      {"no name", {ChooseFolder("C:\\backup"), BackUp("")}, "Select a backup file"},
      {"no folder", {BackUp("set")}, "Select a backup file"},
      // A path cut at 260 characters would name another file.
      {"path too long", {ChooseFolder("C:\\backup"), BackUp(std::string(250, 'n'))}, SkinText(kTextBackupFailed)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    dvr::script::Reset();
    EXPECT_EQ(Run(std::move(c.steps)), IDCANCEL);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
  }
  // The failed attempt must not have created the missing folder. The folder that does exist must
  // be quite empty, which also rules out a leftover temporary file.
  EXPECT_FALSE(fs::exists(Host("C:\\nowhere")));
  EXPECT_TRUE(fs::is_empty(Host("C:\\backup")));
}

// Without the key container the cipher cannot start: its exception is
// shown with its caption, then the failure; no file, never "Finish".
TEST_F(ConfigBackupTest, CipherFailureEndsTheBackupWithoutAFile) {
  // Removes the keys as a step, with the popup already open, because opening it would create the
  // container again. Its answer is queued for the first box; the one for the closing failure
  // message comes from BackUp.
  const auto dropKeys = [](Popup&) {
    fs::remove_all(dvr::SystemRoot() / "crypto" / "keys");
    dvr::script::AnswerMessageBox(IDOK);  // the exception's box
  };
  EXPECT_EQ(Run({ChooseFolder("C:\\backup"), dropKeys, BackUp("set")}), IDCANCEL);
  std::vector<std::string> captions;
  for (const auto& q : dvr::script::Asked())
    if (q.kind == Kind::kMessageBox) captions.push_back(q.title);
  // Fatal, since the lines below index both messages.
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[0], "Crypto Exception");
  EXPECT_NE(Messages()[0].find("CryptAcquireContext"), std::string::npos);
  EXPECT_EQ(Messages()[1], SkinText(kTextBackupFailed));
  EXPECT_TRUE(fs::is_empty(Host("C:\\backup")));
}

// A settings file that cannot be replaced (a read-only file, or a folder
// standing in its place): the failure is named, the popup stays open with
// the chosen file, and the users are not written either.
TEST_F(ConfigBackupTest, RestoreWhoseSettingsCannotBeWrittenWritesNoUsers) {
  MakeBackup();
  struct Case {
    const char* what;
    // What refuses the write, for as long as the answer lives.
    std::function<std::unique_ptr<ReadOnly>()> refuse;
  };
  // The order counts: the second case puts a folder in the place of the settings file for good, so
  // no case that needs the file may follow it.
  const Case cases[] = {
      {"read-only file", [] { return std::make_unique<ReadOnly>(Host(kSettingsPath)); }},
      {"folder",
       [] {
         fs::remove(Host(kSettingsPath));
         // The file inside keeps the folder from being empty, so a rename cannot simply take its
         // place.
         WriteBytes(Host(kSettingsPath) / "keep", "x");
         return std::unique_ptr<ReadOnly>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dvr::script::Reset();
    // A user that is not in the backup, so a restore that wrote the users after all would show in
    // the store.
    SaveStore({User("other", "x", "0000000", 1, 0, 0)});
    const std::string store = Store();
    const std::string settings = ReadBytes(Host(kSettingsPath));
    // Made only after the store and settings have been noted, and held while the popup runs, as
    // the write is refused only for as long as it lives.
    std::unique_ptr<ReadOnly> refused = c.refuse();
    std::string shown;
    // The added step runs after the failed restore and reads the title from the popup, which shows
    // that it is still open with the file chosen.
    EXPECT_EQ(Run({ChooseRestoreFile("C:\\backup\\set.bak"), Restore(),
                   [&shown](Popup& p) { shown = TextOf(p.GetControl(kRestoreTitleId)); }}),
              IDCANCEL);
    // Lifts the read-only state before the checks and before the next case removes the file.
    refused.reset();
    EXPECT_EQ(Messages(), std::vector<std::string>{SkinText(kTextSettingsNotWritten)});
    EXPECT_EQ(shown, "set");
    EXPECT_EQ(Store(), store);
    // Skipped in the folder case, where there is no file left to compare.
    if (fs::is_regular_file(Host(kSettingsPath))) {
      EXPECT_EQ(ReadBytes(Host(kSettingsPath)), settings);
    }
  }
  EXPECT_TRUE(fs::is_directory(Host(kSettingsPath)));
}

// The reset runs in a copy of this test program started from a program
// folder of its own, which holds the IP camera library or not.
DVR_TEST_CHILD(ResetIpCameraTypes) {
  // The settings path arrives through the environment variable that RunResetFrom sets. The 0
  // returned is the exit code the test expects.
  CDlgConfigBackup::ResetIpCameraTypes(args.at(0).c_str());
  return 0;
}

// Starts this program again from the given folder, because the IP camera library is looked for
// where the program lies. Returns -2 when the program could not be put there and -3 when it could
// not be started, else what WaitChildFor gives, so a failure to start is not taken for a result of
// the reset.
int RunResetFrom(const fs::path& folder, const std::string& settingsPath) {
  fs::create_directories(folder);
  const fs::path program = folder / "corvane_system_test";
  std::error_code ec;
  // A link saves copying the program but can be refused, for instance across file systems; a copy
  // is made then, and ec afterwards tells how the copy went.
  fs::create_hard_link("/proc/self/exe", program, ec);
  if (ec) fs::copy_file(fs::read_symlink("/proc/self/exe"), program, ec);
  if (ec) return -2;
  std::vector<std::string> env;
  // The 14 characters compared also begin DVR_TEST_CHILD_ARGS, so inherited values of both
  // variables are dropped and the child sees only those added below.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DVR_TEST_CHILD", 14) != 0) env.emplace_back(*e);
  env.push_back("DVR_TEST_CHILD=ResetIpCameraTypes");
  env.push_back("DVR_TEST_CHILD_ARGS=" + settingsPath + "\x1f");
  // Collected only once env is complete, since adding a string could move the others and leave
  // these pointers dangling. The null at the end closes the list, as posix_spawn expects.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  char* argv[] = {path.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -3;
  return dvr::testing::WaitChildFor(pid, 120);
}

TEST(ConfigBackupCameras, IpTypesGoBackToZeroOnlyWithoutTheLibrary) {
  // BD_CHANNEL is 3, so Camera4 keeps TYPE 2 in both cases. Camera2 has TYPE 0 and must keep its
  // resolution of 4 even where the other two are reset to 0.
  const std::string settings =
      "[SYSTEM]\r\nBD_CHANNEL=3\r\n[Camera1]\r\nTYPE=2\r\nImage_Resolution=5\r\n[Camera2]\r\nTYPE=0\r\n"
      "Image_Resolution=4\r\n[Camera3]\r\nTYPE=1\r\nImage_Resolution=3\r\n[Camera4]\r\nTYPE=2\r\n";
  const std::string path = "C:\\Windows\\Tobrin.dat";
  const fs::path host = Host(path);
  struct Case {
    const char* what;
    bool library;
    int types[4];
    int resolutions[3];
  };
  const Case cases[] = {
      {"library absent", false, {0, 0, 0, 2}, {0, 4, 0}},
      {"library present", true, {2, 0, 1, 2}, {5, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, since the run without the library changes the file.
    WriteBytes(host, settings);
    // Each case has its own folder, so the library copied for one cannot be found by the other.
    const fs::path folder = dvr::SystemRoot() / (c.library ? "with" : "without");
    if (c.library) {
      fs::create_directories(folder);
      const fs::path library = CORVANE_SYSTEM_PLOVERIN;
      fs::copy_file(library, folder / library.filename(), fs::copy_options::overwrite_existing);
    }
    ASSERT_EQ(RunResetFrom(folder, path), 0);
    for (int i = 0; i < 4; ++i) {
      const std::string section = "Camera" + std::to_string(i + 1);
      // The default of -1 tells a key that has gone from one set to 0; the cast turns the unsigned
      // result back into -1.
      EXPECT_EQ(static_cast<int>(GetPrivateProfileInt(section.c_str(), "TYPE", -1, path.c_str())), c.types[i]) << i;
      // Camera4 has no Image_Resolution in the settings, so only the first three are compared.
      if (i < 3) {
        EXPECT_EQ(static_cast<int>(GetPrivateProfileInt(section.c_str(), "Image_Resolution", -1, path.c_str())),
                  c.resolutions[i])
            << i;
      }
    }
  }
}

}  // namespace dlg_config_backup_test_local
}  // namespace
}  // namespace corvane::system::testing
