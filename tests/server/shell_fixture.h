// server/shell_fixture.h — an account of its own for each screen test: a fresh company
// database with company "Comercial Andina" and branch "Principal", the site the sessions
// share, and a driver whose sessions start as the browser's do.
//
//   TEST_F(ShellTest, ...) {
//     addUser({.numero = id("1"), .clave = "Clave-1", .permisos = std::string(100, '1')});
//     auto& s = login(correo("1"), "Clave-1");   // logged in, company and branch open
//   }
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/site.h"
#include "support/test_database.h"
#include "ui/test/driver.h"

struct TestUser {
  std::string numero;
  std::string nombre = "Ana Gómez";
  std::string correo;  // "" : derived from numero
  std::string clave = "Clave-1";
  std::string permisos = std::string(100, '1');
  std::string empresa = "Todas";
  std::string sucursal = "Todas";
};

class ShellTest : public ::testing::Test {
 protected:
  ShellTest();
  ~ShellTest() override;

  // Identification numbers and e-mails unique to this test's account, since the global
  // database is shared by every test.
  std::string id(std::string_view suffix) const;
  std::string correo(std::string_view suffix) const;
  // The identification number of "Comercial Andina", unique to this account too.
  std::string nit() const;

  void addCompany(const std::string& razonSocial, const std::string& nit);
  void addBranch(const std::string& empresa, const std::string& nombre);
  // Inserts the user (its password hashed) and, when permisos is not "-", its permission row.
  void addUser(TestUser user);

  ui::test::TestSession& open(std::map<std::string, std::string> cookies = {});
  // Opens a session, logs in and runs the deferred company opening.
  ui::test::TestSession& login(const std::string& correo, const std::string& clave,
                               std::map<std::string, std::string> cookies = {});
  // Logs in the user "1" with every permission.
  ui::test::TestSession& loginMaster(std::map<std::string, std::string> cookies = {});

  db::Connection& db() { return company.connection(); }
  std::int64_t count(const std::string& sql);
  // Live rows of manager's token table for this account's users.
  std::int64_t tokens(const std::string& table);

  vq::test::CompanyDatabase company;
  std::shared_ptr<common::Site> site;
  ui::test::Driver driver;
};
