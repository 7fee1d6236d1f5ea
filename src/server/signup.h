// server/signup.h — what a new account is made of: its database, its first company and
// branch, its copy of the report templates and its master user.
//
//   std::string base = server::companyDatabaseName("Café & Té S.A.S.");   // velquornet_CafeTeSAS
#pragma once
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "db/pool.h"

namespace server {

// A refusal to show the visitor as it is ("ERROR: ...").
class SignupRefused : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "velquornet_" and the company name without blanks and . - , & #, accented vowels made plain,
// then only letters, digits and "_" kept, at most 64 characters in all.
std::string companyDatabaseName(std::string_view razonSocial);

// Digits, optionally followed by "-" and one check digit.
bool validIdentification(std::string_view numero);

// The first `count` characters of UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count);

using Fields = std::map<std::string, std::string, std::less<>>;

// Creates the database with its company (the typed fields of empresas) and branch "Principal",
// and copies Reports/Originales to Reports/<NumeroIdentificacion>. Throws SignupRefused when the
// database or the template folder exists or the number is not acceptable; on any failure
// nothing is left behind. Returns the database name.
std::string createAccount(db::Pool& pool, const std::filesystem::path& startFolder, const Fields& empresa);

// The master user (every permission) of a new account. Throws SignupRefused when the e-mail or
// number is taken by any account.
void createMasterUser(db::Pool& pool, const std::string& database, const Fields& usuario, std::string_view clave);

}  // namespace server
