/*
 * Checks CWendrelExt from the outside: settings go in through one object, are kept in an INI file
 * per device, and are mostly read back through another. Some tests then overwrite single keys in
 * that file to see that damaged data is refused and not half loaded. The connection strings and
 * SQL statements the class builds are also handed to dvr::db, which shows that they work and not
 * only that their text matches. The fixture prepares the folder and the scripted message box
 * answers that the tests rely on.
 */
#include "outside/wendrel/wendrel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/db/ado.h"
#include "platform/db/dialect.h"
#include "platform/files/file_api.h"
#include "platform/profile/profile.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/dialog_codes.h"

namespace wendrel::testing {
namespace {

// The fixture makes this the current folder and DeviceFile builds full paths from it, so both must
// use the same one or the damaged keys would land in a file the library does not read.
constexpr const char* kFolder = "C:\\pos";

// DeviceFile(3) gives C:\pos\DV\devtype3.ini; tests write there directly to get values past the
// class's own setters.
std::string DeviceFile(int device) { return std::string(kFolder) + "\\DV\\devtype" + std::to_string(device) + ".ini"; }

class WendrelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on in the wrong
    // folder.
    ASSERT_TRUE(CreateDirectory(kFolder, nullptr));
    ASSERT_TRUE(SetCurrentDirectory(kFolder));
    // Forgets answers and questions of earlier tests; the check that exactly one question was
    // asked depends on it.
    dvr::script::Reset();
  }
};

// Calls a getter through a member pointer. Its returned length is dropped and the buffer starts
// unset, so the getter has to end its text with a null.
std::string Text(unsigned long (CWendrelExt::*get)(char*, unsigned long), CWendrelExt& w) {
  char buffer[512];
  (w.*get)(buffer, sizeof buffer);
  return buffer;
}

TEST_F(WendrelTest, SettingsOfTwoDevicesRoundTripThroughFreshObjects) {
  {
    // The writer is destroyed before the reader is made, so what the reader returns can only come
    // from storage.
    CWendrelExt writer;
    // After the device come an on flag, the type, the folder or server, then database name, user
    // and password. Type 1 needs just the folder.
    writer.SetUseDatabase(1, 1, 1, "C:\\posdb", nullptr, nullptr, nullptr);
    writer.SetUseDatabase(2, 1, 4, "db:3307", "pos", "clerk", "p;w}d");
    writer.SetXmlParserFile(2, "C:\\xml\\receipt.xsl");
  }
  CWendrelExt reader;
  ASSERT_EQ(reader.LoadData(1), 1);
  EXPECT_EQ(reader.GetDatabaseType(), 1);
  EXPECT_EQ(Text(&CWendrelExt::GetDatabasePath, reader), "C:\\posdb");
  // Type 1 was given no name: it is built from the folder and the device number, so device 1
  // yields PosDevice1.mdb.
  EXPECT_EQ(Text(&CWendrelExt::GetDatabaseName, reader), "C:\\posdb\\PosDevice1.mdb");
  EXPECT_EQ(Text(&CWendrelExt::GetConnectionString, reader),
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\posdb\\PosDevice1.mdb");
  EXPECT_EQ(reader.GetUseXmlParser(1), 0);

  ASSERT_EQ(reader.LoadData(2), 1);
  EXPECT_EQ(reader.GetDatabaseType(), 4);
  EXPECT_EQ(reader.GetDatabaseTypeEx(2), 4);
  EXPECT_EQ(Text(&CWendrelExt::GetDatabaseServer, reader), "db:3307");
  EXPECT_EQ(Text(&CWendrelExt::GetDatabaseName, reader), "pos");
  EXPECT_EQ(Text(&CWendrelExt::GetDatabaseUser, reader), "clerk");
  EXPECT_EQ(Text(&CWendrelExt::GetDatabasePassword, reader), "p;w}d");
  // The password stays one value of the connection string.
  const std::string connection = Text(&CWendrelExt::GetConnectionString, reader);
  // Inside an ODBC value in braces a semicolon is plain text and a closing brace is written twice,
  // so p;w}d becomes {p;w}}d}.
  EXPECT_EQ(connection, "DRIVER={MySQL ODBC 3.51 Driver};SERVER={db:3307};DATABASE={pos};UID={clerk};PWD={p;w}}d};");
  dvr::db::OdbcTarget target;
  ASSERT_TRUE(dvr::db::TranslateConnectionString(connection, {"s", "t", "m"}, &target, nullptr));
  // The semicolons on both sides make the search match the whole password entry, not a piece cut
  // off at its inner semicolon.
  EXPECT_NE(target.connectionString.find(";PWD={p;w}}d};"), std::string::npos) << target.connectionString;
  EXPECT_EQ(reader.GetUseXmlParser(2), 1);
  char path[260];
  EXPECT_EQ(reader.GetXmlParserFile(2, path, sizeof path), 1);
  EXPECT_STREQ(path, "C:\\xml\\receipt.xsl");

  // An answer that does not fit is no answer.
  char small[10] = "xxxxxxxxx";
  // Ten bytes cannot hold the string. The nine x's put there beforehand show that the getter
  // empties the buffer instead of leaving old or partial text.
  EXPECT_EQ(reader.GetConnectionString(small, sizeof small), 0u);
  EXPECT_STREQ(small, "");

  // Switching a device off keeps it loadable with type 0.
  reader.SetUseDatabase(2, 0, 4, nullptr, nullptr, nullptr, nullptr);
  // No LoadData comes between, so the change must also show in the object that already had device
  // 2 loaded.
  EXPECT_EQ(reader.GetDatabaseType(), 0);
  EXPECT_EQ(reader.GetConnectionString(path, sizeof path), 0u);
}

TEST_F(WendrelTest, DamagedSettingsAreNotLoaded) {
  CWendrelExt wendrel;
  wendrel.SetUseDatabase(1, 1, 2, "server", "pos", "sa", "pw");
  ASSERT_EQ(wendrel.LoadData(1), 1);
  // Two numbers out of range, and one with trailing text that a parser stopping at the first
  // non-digit would take for 2.
  for (const char* type : {"7", "-1", "2x"}) {
    ASSERT_TRUE(WritePrivateProfileString("DATABASE", "Type", type, DeviceFile(3).c_str()));
    EXPECT_EQ(wendrel.LoadData(3), 0) << type;
  }
  // Device 9 was never written, and 0 is not a device number.
  EXPECT_EQ(wendrel.LoadData(9), 0);
  EXPECT_EQ(wendrel.LoadData(0), 0);
  // Type 5 is refused as a whole, so device 4 still reports type 0.
  wendrel.SetUseDatabase(4, 1, 5, "x", "y", "z", "w");
  EXPECT_EQ(wendrel.GetDatabaseTypeEx(4), 0);
  // The device loaded before stays loaded.
  EXPECT_EQ(wendrel.GetDatabaseType(), 2);
  EXPECT_EQ(Text(&CWendrelExt::GetDatabaseServer, wendrel), "server");
}

TEST_F(WendrelTest, ItemSearchElementsKeepEveryByte) {
  _tagITEMSEARCHINFO elements[2];
  auto* bytes = reinterpret_cast<unsigned char*>(elements);
  // Multiplying by the odd number 7 runs through all 256 byte values before repeating (3, 10, 17,
  // ...), so a lost, moved or altered byte shows up in the memcmp.
  for (size_t i = 0; i < sizeof elements; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  CWendrelExt().SetItemSearchElement(5, elements, 2);

  CWendrelExt reader;
  ASSERT_EQ(reader.GetItemSearchElementsCount(5), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    _tagITEMSEARCHINFO back{};
    ASSERT_EQ(reader.GetItemSearchElementByIndex(5, i, &back), 1);
    EXPECT_EQ(std::memcmp(&back, &elements[i], sizeof back), 0) << i;
  }
  _tagITEMSEARCHINFO untouched{};
  // Indexes start at 0, so with two elements index 2 is the first one refused.
  EXPECT_EQ(reader.GetItemSearchElementByIndex(5, 2, &untouched), 0);

  // A count that promises more than is stored, and a damaged record.
  ASSERT_TRUE(WritePrivateProfileString("ITEMSEARCH", "Count", "3", DeviceFile(5).c_str()));
  // Index 2 is now below the stored count of 3, yet it still fails because no such record exists.
  EXPECT_EQ(reader.GetItemSearchElementByIndex(5, 2, &untouched), 0);
  ASSERT_TRUE(WritePrivateProfileString("ITEMSEARCH", "1", "00FF", DeviceFile(5).c_str()));
  EXPECT_EQ(reader.GetItemSearchElementByIndex(5, 1, &untouched), 0);
  // After three refused reads the caller's record still has its empty name.
  EXPECT_EQ(untouched.szName[0], 0);

  reader.SetItemSearchElement(5, &untouched, 0);
  EXPECT_EQ(reader.GetItemSearchElementsCount(5), 0u);
}

// The zeroed record leaves nSubCount 0 and pSubs null, which makes it an element without subs. The
// name must fit szName with its null.
_tagUSERTABLEINFO Element(const char* name, int length) {
  _tagUSERTABLEINFO e{};
  std::strcpy(e.szName, name);
  e.nLength = length;
  return e;
}

TEST_F(WendrelTest, UserTableElementsRoundTripWithTheirSubArrays) {
  _tagUSERTABLEINFO subs[2] = {Element("Store", 10), Element("Till \"1\"", 4)};
  _tagUSERTABLEINFO roots[2] = {Element("Header", 0), Element("Total", 12)};
  roots[0].nSubCount = 2;
  // The root only points at subs, so that array must live until the elements have been stored.
  roots[0].pSubs = subs;
  EXPECT_EQ(CWendrelExt().SetUserTableElements(0, roots, 2), 0);  // no such device
  ASSERT_EQ(CWendrelExt().SetUserTableElements(6, roots, 2), 1);

  CWendrelExt reader;
  ASSERT_EQ(reader.GetUserTableElementsCount(6), 2u);
  EXPECT_EQ(reader.GetUseUserTable(6), 1);
  _tagUSERTABLEINFO back[2] = {};
  ASSERT_EQ(reader.GetUserTableElements(6, back, 2), 2u);
  EXPECT_STREQ(back[0].szName, "Header");
  ASSERT_EQ(back[0].nSubCount, 2);
  ASSERT_NE(back[0].pSubs, nullptr);
  EXPECT_STREQ(back[0].pSubs[1].szName, "Till \"1\"");
  EXPECT_EQ(back[0].pSubs[1].nLength, 4);
  EXPECT_STREQ(back[1].szName, "Total");
  EXPECT_EQ(back[1].nLength, 12);
  EXPECT_EQ(back[1].pSubs, nullptr);
  // The root without subs has a null pSubs, which delete[] accepts.
  for (auto& element : back) delete[] element.pSubs;  // the caller frees what the library made

  char text[1024];
  EXPECT_GT(reader.GetUserTableNames(6, text, sizeof text), 0u);
  // A table name is UT, the device number, an underscore and the root's name; names are separated
  // by line feeds.
  EXPECT_STREQ(text, "UT6_Header\nUT6_Total");
  EXPECT_GT(reader.GetUserFieldsByTable(6, "UT6_Header", text, sizeof text), 0u);
  EXPECT_STREQ(text, "Store\nTill \"1\"");

  // A root whose sub count promises a row that is not there.
  ASSERT_TRUE(WritePrivateProfileString("USERTABLE", "0", "3,0,486561646572", DeviceFile(6).c_str()));
  // One bad root voids the whole list: the intact second root is not counted either.
  EXPECT_EQ(reader.GetUserTableElementsCount(6), 0u);
  _tagUSERTABLEINFO none[1] = {};
  EXPECT_EQ(reader.GetUserTableElements(6, none, 1), 0u);
  // A refused read leaves no sub array behind for the caller to free.
  EXPECT_EQ(none[0].pSubs, nullptr);

  reader.SetUserTableElements(6, nullptr, 0);
  EXPECT_EQ(reader.GetUseUserTable(6), 0);
}

// The statements Wendrel gives run on the database its connection string
// reaches: here a Jet file, that is an SQLite file.
TEST_F(WendrelTest, ItsStatementsRunOnTheDatabaseItNames) {
  ASSERT_TRUE(CreateDirectory("C:\\posdb", nullptr));
  CWendrelExt wendrel;
  wendrel.SetUseDatabase(3, 1, 1, "C:\\posdb", nullptr, nullptr, nullptr);
  // No file exists yet, so the question is not shown; the single entry in Asked() below confirms
  // it.
  ASSERT_EQ(wendrel.CreateDatabase(3, 1, "A database already exist. Are you sure to create a database newly?"), 1);
  // The answer has to be queued before the call that asks.
  dvr::script::AnswerMessageBox(IDNO);
  EXPECT_EQ(wendrel.CreateDatabase(3, 1, "Again?"), 0);
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, "Again?");

  ASSERT_EQ(wendrel.LoadData(3), 1);
  char text[2048];
  ASSERT_GT(wendrel.GetConnectionString(text, 512), 0u);
  auto connection = std::make_shared<dvr::db::Connection>();
  connection->Open(text, "", "", -1);
  ASSERT_GT(wendrel.GetCreateQuery(1, text, sizeof text), 0u);
  connection->Execute(text, nullptr, -1);
  // One buffer serves all these steps, so each text must be used before the next getter overwrites
  // it.
  ASSERT_GT(wendrel.GetTableName(text, 512), 0u);
  dvr::db::Recordset table;
  table.PutRefActiveConnection(connection);
  table.Open(text, 2, 3, -1);
  ASSERT_GT(wendrel.GetDropQuery(1, text, sizeof text), 0u);
  connection->Execute(text, nullptr, -1);

  // The name holds a double quote, a bracket, a space and a backtick, characters SQL dialects use
  // to delimit names, so it works only if the statements quote it properly.
  _tagUSERTABLEINFO roots[1] = {Element("Odd\"] name`", 20)};
  ASSERT_GT(wendrel.GetUserCreateQueryTest(3, roots, 1, text, sizeof text), 0u);
  connection->Execute(text, nullptr, -1);
  // The create query took its elements from the argument, but the drop query gets only a device
  // number and needs them stored first.
  wendrel.SetUserTableElements(3, roots, 1);
  ASSERT_GT(wendrel.GetUserDropQueryEx(3, text, sizeof text), 0u);
  connection->Execute(text, nullptr, -1);
  // No row means that the drop statement reached the very table the create statement made.
  table.Open(dvr::db::TableExistsQuery(dvr::db::Backend::kSqlite, "UT3_Odd\"] name`"), 2, 3, -1);
  EXPECT_TRUE(table.EOF_());
  char small[8];
  EXPECT_EQ(wendrel.GetUserCreateQueryTest(3, roots, 1, small, sizeof small), 0u);
}

}  // namespace
}  // namespace wendrel::testing
