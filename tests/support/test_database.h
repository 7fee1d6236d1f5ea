// support/test_database.h — real MariaDB for tests.
//
//   vq::test::CompanyDatabase company;          // a fresh company database, dropped at the end
//   company.connection().query("SELECT ...").all();
//
// The server is the one ./test.sh starts; its Control.ini is in $VQ_TEST_START_FOLDER.
#pragma once
#include <filesystem>
#include <string>

#include "db/connection.h"
#include "db/settings.h"

namespace vq::test {

std::filesystem::path startFolder();  // fails the test run with a clear text when unset
db::Settings serverSettings();        // no default database

class CompanyDatabase {
public:
  CompanyDatabase();  // created from the project's company scripts
  ~CompanyDatabase();
  CompanyDatabase(const CompanyDatabase&) = delete;
  CompanyDatabase& operator=(const CompanyDatabase&) = delete;

  const std::string& name() const { return name_; }
  db::Settings settings() const;     // with this database as default
  db::Connection& connection() { return connection_; }

private:
  std::string name_;
  db::Connection connection_;
};

}  // namespace vq::test
