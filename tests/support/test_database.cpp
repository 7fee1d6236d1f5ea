/*
 * Connects tests to a real MariaDB server whose settings come from the configuration in the folder
 * named by VQ_TEST_START_FOLDER. Each CompanyDatabase creates its own company database on that
 * server through the server's schema code and drops it when destroyed. settings() hands out the
 * same server settings with that database as the default.
 */
#include "support/test_database.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "db/identifier.h"
#include "server/configuration.h"
#include "server/schema.h"

namespace vq::test {

std::filesystem::path startFolder() {
  const char* folder = std::getenv("VQ_TEST_START_FOLDER");
  if (!folder || !*folder)
    throw std::runtime_error("VQ_TEST_START_FOLDER is not set: run the tests through ./test.sh");
  return folder;
}

db::Settings serverSettings() {
  return server::Configuration::load(startFolder(), {}).mysql();
}

namespace {
std::string uniqueName() {
  static std::atomic<int> counter{0};
  // Combining the process id with a per-process atomic counter keeps names distinct across
  // parallel test processes and across databases within one process, e.g. vqt_4242_0 then
  // vqt_4242_1.
  return "vqt_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
}
}  // namespace

CompanyDatabase::CompanyDatabase() : name_(uniqueName()), connection_(serverSettings()) {
  // Dropping any leftover database of the same name first means schema creation always starts from
  // an empty database.
  connection_.runScript("DROP DATABASE IF EXISTS " + db::Identifier::checked(name_).quoted());
  server::ensureManager(connection_);
  server::createCompanyDatabase(connection_, db::Identifier::checked(name_));
}

CompanyDatabase::~CompanyDatabase() {
  // Errors are swallowed because an exception escaping a destructor would terminate the test run.
  try {
    connection_.runScript("DROP DATABASE IF EXISTS " + db::Identifier::checked(name_).quoted());
  } catch (const std::exception&) {
    // Left for the throw-away server to take with it.
  }
}

db::Settings CompanyDatabase::settings() const {
  db::Settings settings = serverSettings();
  settings.database = name_;
  return settings;
}

}  // namespace vq::test
