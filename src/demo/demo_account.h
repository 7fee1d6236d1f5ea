// demo/demo_account.h — the demonstration account: one company with two branches, three
// warehouses, a product catalogue whose stock came in through one opening entry per warehouse
// (dated before everything else, see demo/history.h), customers and suppliers, and three users
// with their own permission profiles. Made once; asked again, it gives its users new passwords
// instead.
//
//   auto outcome = demo::prepareDemo(site, demo::standardIdentity(), progress);
//   for (const demo::Credential& c : outcome.credentials) std::cout << c.correo << " " << c.clave;
//
// Passwords are generated for every run and stored only as hashes: nothing is built in.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/site.h"
#include "demo/catalogue.h"

namespace demo {

struct DemoUser {
  std::string correo, numero, nombre, cargo;
  std::string perfil;    // a predefined permission profile ("Maestro" for the first user)
  std::string sucursal;  // the branch the user is bound to, or "Todas"
};

struct Identity {
  std::string razonSocial;
  std::string nit;                // with its check digit
  std::vector<DemoUser> usuarios; // the first is the master user whose e-mail finds the demo
  std::size_t products = 2000, customers = 300, suppliers = 50;
  std::uint64_t seed = 20261214;
};

// demo@velquor.test with a seller and a warehouse keeper, 2,000 products, 300 customers and
// 50 suppliers.
Identity standardIdentity();

inline constexpr std::string_view kMainBranch = "Principal";  // every new company starts with it
inline constexpr std::string_view kSecondBranch = "Norte";
inline constexpr std::string_view kWarehouses[] = {"BodegaPrincipal", "BodegaNorte", "Mostrador"};

struct Credential {
  std::string correo, perfil, clave;
};

struct Outcome {
  bool created = false;  // false: the demo existed and its users got new passwords
  std::string database;
  std::vector<Credential> credentials;
  ProductsAdded products;  // empty when not created
};

using Progress = std::function<void(std::string_view)>;

// Creates the demo, or gives its users new passwords when the master user's e-mail is already
// registered. A failure while creating removes what was made and rethrows. Throws
// server::SignupRefused when the company's database or template folder belongs to another
// account, db::Error for database failures.
Outcome prepareDemo(std::shared_ptr<const common::Site> site, const Identity& identity, const Progress& progress);

// Removes the demo's database, its users' login rows and its template folder; nothing unless
// the database named after the demo's company holds a company with the demo's NIT.
void removeDemo(const common::Site& site, const Identity& identity);

// Removes the account in database: its users' login rows, the database and the template folder
// it claimed under nit, whatever its company rows say now (a test may have edited them).
void removeAccount(const common::Site& site, const std::string& database, const std::string& nit);

}  // namespace demo
