#include "fuzz_account.h"

#include <iostream>
#include <stdexcept>

#include "db/connection.h"
#include "demo/nit.h"
#include "server/schema.h"
#include "server/signup.h"
#include "support/test_database.h"

namespace fuzz {

namespace {

demo::Identity identityFor(std::uint32_t seed) {
  const std::string tag = std::to_string(1000000 + seed % 9000000);
  demo::Identity identity;
  identity.razonSocial = "Exploradora " + tag + " S.A.S.";
  identity.nit = demo::withCheckDigit("91" + tag);
  identity.usuarios = {{"fuzz." + tag + "@velquor.test", "8" + tag, "Prueba Automática de Carga", "Gerente",
                        "Maestro", "Todas"}};
  identity.products = 40;
  identity.customers = 12;
  identity.suppliers = 6;
  return identity;
}

}  // namespace

Account::Account(const std::filesystem::path& startFolder, std::uint32_t seed) : identity_(identityFor(seed)) {
  site_ = std::make_shared<common::Site>();
  site_->startFolder = startFolder;
  site_->pool = std::make_shared<db::Pool>(vq::test::serverSettings());
  db::Connection connection(vq::test::serverSettings());
  server::ensureManager(connection);
  remove();
  make();
}

void Account::make() {
  auto outcome = demo::prepareDemo(site_, identity_, [](std::string_view) {});
  if (outcome.credentials.empty()) throw std::runtime_error("the fuzz account has no master user");
  clave_ = outcome.credentials.front().clave;
}

// The master user's e-mail no longer finding the account reads as a sign-up of a company that
// exists: the account is then made again.
void Account::renew() {
  try {
    auto outcome = demo::prepareDemo(site_, identity_, [](std::string_view) {});
    if (!outcome.credentials.empty()) {
      clave_ = outcome.credentials.front().clave;
      return;
    }
  } catch (const server::SignupRefused& e) {
    std::cerr << "app_http_fuzz: " << e.what() << '\n';
  }
  std::cerr << "app_http_fuzz: the run changed or removed the master user; the account is made again\n";
  remove();
  make();
}

// By the database's name: the run may have changed the company's NIT or name in its editor.
void Account::remove() {
  demo::removeAccount(*site_, server::companyDatabaseName(identity_.razonSocial), identity_.nit);
}

}  // namespace fuzz
