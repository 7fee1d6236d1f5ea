// masterdata/third_parties.h — customers, suppliers and other persons (terceros): which list a
// role sees, uniqueness of the identification number, and the writes with their audit rows.
//
//   db::Table filas = masterdata::thirdPartiesFor(ctx, "Cliente");   // no "Proveedor" rows
//   if (masterdata::thirdPartyNumberTaken(ctx, numero)) ...
//   std::int64_t id = masterdata::createThirdParty(ctx, fields, {"CREA NUEVO CLIENTE", "CLIENTES"});
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/search_targets.h"
#include "common/session_context.h"
#include "db/error.h"
#include "db/row.h"

namespace masterdata {

// Column name and value of a terceros row as the editor writes it; the names are the
// editor's own, never typed text.
using ThirdPartyFields = std::vector<std::pair<std::string, db::Value>>;

// Accion and Moduloafectado of the audit row an action writes.
struct ThirdPartyAudit {
  std::string accion;
  std::string modulo;
};

// "%Proveedor%" for the role "Cliente", "%Cliente%" for "Proveedor": a list shows every third
// party but those of the other role.
std::string otherRolePattern(std::string_view rol);
// The role's list as a statement, its bound pattern and its order, for the grid and its export.
common::SearchFilter thirdPartiesListing(std::string_view rol);
db::Table thirdPartiesFor(const common::SessionContext& ctx, std::string_view rol);

std::optional<db::Row> thirdParty(const common::SessionContext& ctx, const std::string& numero);
bool thirdPartyNumberTaken(const common::SessionContext& ctx, const std::string& numero);
bool thirdPartyEmailTaken(const common::SessionContext& ctx, const std::string& correo);

// The role word inside a sentence: "cliente" for "Cliente".
std::string roleInText(std::string_view rol);
// Its plural: "clientes", "proveedores".
std::string rolePlural(std::string_view rol);

// Audit texts of the editor's save: "CREA NUEVO <ROL>" or "EDITA <ROL>"; the module is
// "CLIENTES" or "PROVEEDORES" (empty for other roles), or the role's plural in upper case for
// a quick creation.
ThirdPartyAudit saveAudit(std::string_view rol, bool creando, bool rapido);

// Inserts the row with its audit row ("<Numero>-<Nombre>") in one transaction; its Id.
// A number taken meanwhile throws db::Error with db::isDuplicateKey() true.
std::int64_t createThirdParty(const common::SessionContext& ctx, const ThirdPartyFields& fields,
                              const ThirdPartyAudit& audit);
// False, with nothing written, when another session deleted the row meanwhile.
bool updateThirdParty(const common::SessionContext& ctx, std::int64_t id, const ThirdPartyFields& fields,
                      const ThirdPartyAudit& audit);
// Deletes the row with its audit row "ELIMINA <ROL>" in the module of the role's plural.
void deleteThirdParty(const common::SessionContext& ctx, std::int64_t id, std::string_view rol);

}  // namespace masterdata
