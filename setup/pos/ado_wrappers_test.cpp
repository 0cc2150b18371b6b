/*
 * Checks the connection and recordset wrappers without a database server: the exact text of the
 * error report, the results of wrappers that never opened, failed opens, and a whole run of
 * statements on a Jet file. A scripted dialog layer answers the message boxes and records them.
 * Through it the tests tell failures that show a report, those of the connection's Open, from
 * failures that only return a value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/files/host_path.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/dialog_codes.h"
#include "setup/pos/ado_connection.h"
#include "setup/pos/ado_recordset.h"
#include "setup/pos/dump_com_error.h"

namespace corvane::pos::testing {
namespace {

constexpr const char* kJetString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\PosDevice1.mdb";

// Every file below `folder`, to see that nothing was made there.
std::set<std::string> FilesUnder(const std::filesystem::path& folder) {
  // A set, so that two listings compare equal whatever order the directory is walked in.
  std::set<std::string> files;
  // With an error code the iterator does not throw: a folder that cannot be read gives an empty
  // set, and an error on the way ends the walk.
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    files.insert(it->path().string());
  }
  return files;
}

class AdoWrappers : public ::testing::Test {
 protected:
  void SetUp() override { dvr::script::Reset(); }
};

TEST_F(AdoWrappers, TheReportIsTheFixedText) {
  EXPECT_EQ(std::string(BuildComErrorReport(_com_error(E_FAIL, "MariaDB ODBC driver", "[28000] Access denied"))),
            "Error\n\tCode = 80004005\n\tCode meaning = Unspecified error\n\tSource = MariaDB ODBC driver\n"
            "\tDescription = [28000] Access denied\n");
  // The meaning is worked out from the code: 0x80040205 lies 5 above 0x80040200, where the
  // IDispatch range begins. Without a source and description the two lines stay, but empty.
  EXPECT_EQ(std::string(BuildComErrorReport(_com_error(static_cast<HRESULT>(0x80040205u)))),
            "Error\n\tCode = 80040205\n\tCode meaning = IDispatch error #5\n\tSource = \n\tDescription = \n");
}

TEST_F(AdoWrappers, WrappersThatNeverOpenedFailQuietly) {
  CAdoConnection connection;
  CAdoRecordset recordset;
  EXPECT_EQ(connection.IsOpen(), 0);
  EXPECT_EQ(connection.Execute("CREATE TABLE t (a INTEGER)", -1), 0);
  EXPECT_EQ(connection.Close(), 0);
  EXPECT_EQ(recordset.IsEOF(), 1);
  EXPECT_EQ(recordset.Close(), 0);
  // The connection never opened, so it has nothing to bind to and Open fails before the query is
  // sent. The null connection in the next check fails the same way.
  EXPECT_EQ(recordset.Open(&connection, "SELECT 1", 2, 3, -1), 0);
  EXPECT_EQ(recordset.Open(nullptr, "SELECT 1", 2, 3, -1), 0);
  EXPECT_EQ(recordset.IsEOF(), 1);
  EXPECT_TRUE(dvr::script::Asked().empty());
}

TEST_F(AdoWrappers, AFailedOpenShowsTheReportOnce) {
  dvr::script::AnswerMessageBox(IDOK);
  CAdoConnection connection;
  EXPECT_EQ(connection.Open("Provider=SQLOLEDB;User ID=sa;Password=x;Initial Catalog=pos;Data Source=127.0.0.1,1"), 0);
  EXPECT_EQ(connection.IsOpen(), 0);
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  // rfind with position 0 matches only at the start, so this is a prefix test. It stops at the
  // bracket because the driver's own words follow.
  EXPECT_EQ(asked[0].text.rfind("Error\n\tCode = 80004005\n\tCode meaning = Unspecified error\n"
                                "\tSource = FreeTDS ODBC driver\n\tDescription = [",
                                0),
            0u)
      << asked[0].text;
}

TEST_F(AdoWrappers, AMalformedJetStringShowsTheReportAndOpensNoFile) {
  std::filesystem::path drive;
  ASSERT_TRUE(dvr::HostPath("C:\\", &drive));
  for (const char* malformed : {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\a'b;c.mdb",
                                "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={C:\\a'b}c.mdb",
                                "Provider=Microsoft.Jet.OLEDB.4.0;Data Source={C:\\a'b;c.mdb}"}) {
    SCOPED_TRACE(malformed);
    // Reset on each pass, so that the count of one box holds for each string by itself.
    dvr::script::Reset();
    dvr::script::AnswerMessageBox(IDOK);
    // Listed before Open, so that a file made under a wrongly cut path, such as one ending at the
    // semicolon, shows up as a difference afterwards.
    const auto before = FilesUnder(drive);
    CAdoConnection connection;
    EXPECT_EQ(connection.Open(malformed), 0);
    EXPECT_EQ(connection.IsOpen(), 0);
    const auto asked = dvr::script::Asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text.rfind("Error\n\tCode = 80004005\n", 0), 0u) << asked[0].text;
    EXPECT_NE(asked[0].text.find("\tSource = ADO\n"), std::string::npos) << asked[0].text;
    EXPECT_EQ(FilesUnder(drive), before);
  }
}

TEST_F(AdoWrappers, StatementsAndExistenceTestsOnAJetFile) {
  CAdoConnection connection;
  ASSERT_EQ(connection.Open(kJetString), 1);
  EXPECT_EQ(connection.IsOpen(), 1);
  EXPECT_EQ(connection.Execute("CREATE TABLE t (a INTEGER)", -1), 1);
  CAdoRecordset recordset;
  ASSERT_EQ(recordset.Open(&connection, "SELECT * FROM t", 2, 3, -1), 1);
  // Any value but 0 passes: -1 means no rows, and the 1 of a failure is ruled out by the ASSERT on
  // Open.
  EXPECT_NE(recordset.IsEOF(), 0);
  EXPECT_EQ(recordset.Close(), S_OK);
  EXPECT_EQ(connection.Execute("INSERT INTO t VALUES (7)", -1), 1);
  // Opened again without a close: the previous recordset goes.
  ASSERT_EQ(recordset.Open(&connection, "SELECT * FROM t", 2, 3, -1), 1);
  ASSERT_EQ(recordset.Open(&connection, "SELECT * FROM t", 2, 3, -1), 1);
  EXPECT_EQ(recordset.IsEOF(), 0);
  EXPECT_EQ(connection.Execute("DROP TABLE t", -1), 1);
  EXPECT_EQ(recordset.Open(&connection, "SELECT * FROM t", 2, 3, -1), 0);
  // The failed Open has already let go of the earlier recordset, so its row is no longer seen and
  // the answer is that of a failure, 1.
  EXPECT_EQ(recordset.IsEOF(), 1);
  EXPECT_EQ(connection.Execute("NOT SQL AT ALL", -1), 0);
  EXPECT_EQ(connection.Close(), S_OK);
  EXPECT_EQ(connection.IsOpen(), 0);
  // S_OK is 0 as well, so the result of Close cannot tell a close from a call on a closed
  // connection; IsOpen can.
  EXPECT_EQ(connection.Close(), 0);
  // The Open on the dropped table and the text that is not SQL both failed, yet neither showed a
  // box.
  EXPECT_TRUE(dvr::script::Asked().empty());
}

}  // namespace
}  // namespace corvane::pos::testing
