// Test support for the tests against the real MariaDB server that the CTest
// fixture "mariadb" starts (scripts/test-db-server writes its info file,
// named after the CTest process that runs the fixture and these tests, so
// that two runs at once use servers of their own):
// a database of the test's own on it, made at the start of a test and
// dropped at its end, and the MySQL connection strings that reach it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/db/dialect.h"
#include "setup/pos/ado_connection.h"

namespace corvane::pos::testing {

class MariaDbTestDatabase {
 public:
  // `prefix` names the test binary's databases; `servers` is the fixture's
  // folder of info files.
  void Create(const char* servers, const char* prefix) {
    const std::string infoFile = std::string(servers) + "/mariadb-" + std::to_string(getppid()) + ".ini";
    std::ifstream in(infoFile);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("port=", 0) == 0) port_ = line.substr(5);
    }
    ASSERT_FALSE(port_.empty()) << "no server: " << infoFile
                                << " is written by the CTest fixture 'mariadb' (test pos_db_server_start) of the same ctest run";
    static int serial = 0;
    name_ = std::string(prefix) + std::to_string(getpid()) + "_" + std::to_string(++serial);
    CAdoConnection admin;
    ASSERT_EQ(admin.Open(String("").c_str()), 1);
    ASSERT_EQ(admin.Execute(dvr::db::CreateDatabaseStatement(dvr::db::Backend::kMariaDb, name_).c_str(), -1), 1);
  }
  void Drop() {
    CAdoConnection admin;
    if (!port_.empty() && !name_.empty() && admin.Open(String("").c_str())) {
      admin.Execute(("DROP DATABASE " + dvr::db::QuoteIdentifier(dvr::db::Backend::kMariaDb, name_)).c_str(), -1);
    }
  }

  const std::string& name() const { return name_; }
  const std::string& port() const { return port_; }
  // A MySQL ODBC string to `database` ("" for none) as the test account.
  std::string String(const std::string& database, const std::string& password = "dvr-test") const {
    return "DRIVER={MySQL ODBC 8.0 Driver};SERVER=127.0.0.1:" + port_ + ";DATABASE=" + database +
           ";UID=dvr_test;PWD={" + password + "};";
  }

 private:
  std::string port_;
  std::string name_;
};

}  // namespace corvane::pos::testing
