/*
 * Creates a new account. It validates the identification and the company name, derives the
 * database name, and creates the database. It then inserts the company with its main branch and
 * copies the report templates. createMasterUser runs afterwards, on the database name that
 * createAccount returned. Input and naming problems reach the visitor as SignupRefused, while
 * other errors propagate.
 */
#include "server/signup.h"

#include <algorithm>
#include <cctype>

#include "common/input_errors.h"
#include "common/password.h"
#include "common/user_binding.h"
#include "db/error.h"
#include "db/identifier.h"
#include "db/transaction.h"
#include "masterdata/branches.h"
#include "masterdata/template_folder.h"
#include "server/schema.h"

namespace server {

namespace {

constexpr std::string_view kPrefix = "velquornet_";
constexpr unsigned kDatabaseExists = 1007;

// Each accented vowel is matched as a UTF-8 byte sequence and replaced by its plain ASCII letter.
constexpr std::pair<std::string_view, char> kPlainVowels[] = {
    {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"Á", 'a'}, {"É", 'e'}, {"Í", 'i'}, {"Ó", 'o'}, {"Ú", 'u'}};

bool exists(db::Connection& c, const std::string& name) {
  return c.query("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = :Nombre")
             .bind("Nombre", name)
             .one()[0]
             .integer() > 0;
}

void insertCompany(db::Connection& c, const Fields& e) {
  // The company and its main branch go in one transaction, which is committed only after both
  // inserts.
  db::Transaction tx(c);
  // TipoIdentificacion keeps its first three characters, counted in UTF-8 so an accented letter is
  // not cut in half.
  tx.query("INSERT INTO empresas (TipoIdentificacion, NumeroIdentificacion, RazonSocial, NombreLegal, Direccion, "
           "Barrio, Ciudad, TelefonoFijo, TelefonoMovil, CorreoElectronico, SitioWeb) VALUES (:Tipo, :Numero, "
           ":Razon, :Legal, :Direccion, :Barrio, :Ciudad, :Fijo, :Movil, :Correo, :Web)")
      .bind("Tipo", firstCharacters(e.at("TipoIdentificacion"), 3))
      .bind("Numero", e.at("NumeroIdentificacion"))
      .bind("Razon", e.at("RazonSocial"))
      .bind("Legal", e.at("NombreLegal"))
      .bind("Direccion", e.at("Direccion"))
      .bind("Barrio", e.at("Barrio"))
      .bind("Ciudad", e.at("Ciudad"))
      .bind("Fijo", e.at("TelefonoFijo"))
      .bind("Movil", e.at("TelefonoMovil"))
      .bind("Correo", e.at("CorreoElectronico"))
      .bind("Web", e.at("SitioWeb"))
      .execute();
  masterdata::addMainBranch(tx, e.at("RazonSocial"),
                            {e.at("Direccion"), e.at("Barrio"), e.at("Ciudad"), e.at("TelefonoFijo"),
                             e.at("TelefonoMovil"), e.at("CorreoElectronico")});
  tx.commit();
}

}  // namespace

std::string companyDatabaseName(std::string_view razonSocial) {
  std::string name(kPrefix);
  // The cap is checked before each append, and each append adds one byte, so the name never
  // exceeds 64 characters, the MySQL limit for a database name.
  for (std::size_t i = 0; i < razonSocial.size() && name.size() < 64;) {
    auto vowel = std::find_if(std::begin(kPlainVowels), std::end(kPlainVowels),
                              [&](const auto& v) { return razonSocial.substr(i, v.first.size()) == v.first; });
    if (vowel != std::end(kPlainVowels)) {
      name += vowel->second;
      i += vowel->first.size();
      continue;
    }
    // Other bytes are kept only when std::isalnum accepts them or they are "_". For example, "Pan
    // & Sal, Ltda." gives "velquornet_PanSalLtda".
    unsigned char c = static_cast<unsigned char>(razonSocial[i++]);
    if (std::isalnum(c) || c == '_') name += static_cast<char>(c);
  }
  return name;
}

bool validIdentification(std::string_view numero) {
  auto dash = numero.find('-');
  std::string_view digits = numero.substr(0, dash);
  auto allDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
  };
  // The part before the first dash must be 1 to 18 digits. Without a dash that part is the whole
  // string, so "900123456" passes.
  if (digits.empty() || digits.size() > 18 || !allDigits(digits)) return false;
  if (dash == std::string_view::npos) return true;
  std::string_view check = numero.substr(dash + 1);
  // "900123456-7" passes, but "900123456-" and "900-12" fail.
  return check.size() == 1 && allDigits(check);
}

std::string firstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  // Each step takes a lead byte plus any continuation bytes (10xxxxxx) after it. For "Cédula" with
  // count 3, end goes to 1, then to 3 across the two bytes of "é", then to 4, giving "Céd".
  for (std::size_t n = 0; end < text.size() && n < count; ++n)
    do ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
  return std::string(text.substr(0, end));
}

std::string createAccount(db::Pool& pool, const std::filesystem::path& startFolder, const Fields& empresa) {
  const std::string& numero = empresa.at("NumeroIdentificacion");
  // Every check runs before anything is created, so a refusal leaves nothing to undo.
  if (!validIdentification(numero))
    throw SignupRefused("El número de identificación solo admite dígitos y, tras un guion, el dígito de verificación.");
  if (std::string refusal = common::reservedNameRefusal(empresa.at("RazonSocial")); !refusal.empty())
    throw SignupRefused(refusal);
  std::string name = companyDatabaseName(empresa.at("RazonSocial"));
  db::Lease manager = pool.borrow("manager");
  masterdata::TemplateFolders folders{startFolder, *manager};
  if (std::string refusal = masterdata::templateFolderRefusal(folders, numero, name); !refusal.empty())
    throw SignupRefused(refusal);
  db::Lease server = pool.borrow("");
  if (exists(*server, name))
    throw SignupRefused("Ya existe una cuenta con este nombre de empresa. Verifique e intente de nuevo.");
  db::Identifier database = db::Identifier::checked(name);
  try {
    createCompanyDatabase(*server, database);
  } catch (const db::Error& e) {
    // Another sign-up took the name since the check.
    if (e.code() == kDatabaseExists)
      throw SignupRefused("Ya existe una cuenta con este nombre de empresa. Verifique e intente de nuevo.");
    throw;
  }
  // undo runs for any exception once the database exists, then the exception goes on.
  auto undo = [&] {
    server->runScript("DROP DATABASE " + database.quoted());
    masterdata::removeTemplateFolder(folders, numero, name);
  };
  try {
    insertCompany(*pool.borrow(name), empresa);
    masterdata::createTemplateFolder(folders, numero, name);
  } catch (const db::Error& e) {
    undo();
    // A value too long for its column becomes a refusal carrying common::tooLong's text instead of
    // a raw database error.
    if (auto text = common::tooLong(e)) throw SignupRefused(*text);
    throw;
  } catch (...) {
    undo();
    throw;
  }
  return name;
}

void createMasterUser(db::Pool& pool, const std::string& database, const Fields& u, std::string_view clave) {
  db::Lease c = pool.borrow(database);
  // The user row and its permisos row are committed together.
  db::Transaction tx = c.begin();
  try {
    // Empresa and Sucursal get common::kUnbound, so the master user is not bound to one company or
    // branch.
    tx.query("INSERT INTO usuarios (Cargo, NumeroIdentificacion, Nombre, Direccion, Barrio, Ciudad, TelefonoFijo, "
             "TelefonoMovil, CorreoElectronico, Clave, BaseDeDatos, Alta, Empresa, Sucursal) VALUES (:Cargo, :Numero, "
             ":Nombre, :Direccion, :Barrio, :Ciudad, :Fijo, :Movil, :Correo, :Clave, :Base, CURDATE(), :Empresa, :Sucursal)")
        .bind("Cargo", u.at("Cargo"))
        .bind("Numero", u.at("NumeroIdentificacion"))
        .bind("Nombre", u.at("Nombre"))
        .bind("Direccion", u.at("Direccion"))
        .bind("Barrio", u.at("Barrio"))
        .bind("Ciudad", u.at("Ciudad"))
        .bind("Fijo", u.at("TelefonoFijo"))
        .bind("Movil", u.at("TelefonoMovil"))
        .bind("Correo", u.at("CorreoElectronico"))
        .bind("Clave", password::hash(clave))
        .bind("Base", database)
        .bind("Empresa", common::kUnbound)
        .bind("Sucursal", common::kUnbound)
        .execute();
  } catch (const db::Error& e) {
    // A duplicate key on identification or e-mail becomes a refusal; any other database error
    // propagates.
    if (auto text = common::tooLong(e)) throw SignupRefused(*text);
    if (!db::isDuplicateKey(e)) throw;
    throw SignupRefused("Ya existe un usuario registrado con este número de identificación y/o correo electrónico. "
                        "Verifique e intente de nuevo, o bién ingrese con sus datos de acceso.");
  }
  // The Maestro profile receives a string of 100 '1' characters.
  tx.query("INSERT INTO permisos (Usuario, Perfil, Permisos) VALUES (:Numero, 'Maestro', :Permisos)")
      .bind("Numero", u.at("NumeroIdentificacion"))
      .bind("Permisos", std::string(100, '1'))
      .execute();
  tx.commit();
}

}  // namespace server
